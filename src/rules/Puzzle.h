#pragma once

#include <string>
#include <vector>

#include "engine/Kyokumen.h"
#include "engine/Te.h"
#include "engine/USI.h"

namespace PirotanShogi {

// A one-move puzzle: a set-up position and the one move that wins it. Kept one a line in the
// puzzle file as "SFEN ANSWER": the four SFEN fields as the USI tool takes them (the board's
// size names the board) and the answer as a USI move.
struct Puzzle {
    std::string sfen; // the four fields, single spaces between them
    std::string answer;
    ShogiEngine::SfenPosition position;
    ShogiEngine::Te answerTe;
};

// Reads one line "BOARD SIDE HANDS PLY ANSWER". False with `why` naming the fault when the
// line has other than five words, the position does not read, or the answer is not a move
// of the side to move that the position carries. `out` is written only on success.
[[nodiscard]] bool ReadPuzzleLine(const std::string& line, Puzzle& out, std::string& why);

// Reads every puzzle of a file's text; blank lines and lines starting with '#' are skipped.
// A line that does not read is left out and named in `faults` ("line N: why").
std::vector<Puzzle> ReadPuzzles(const std::string& text, std::vector<std::string>& faults);

// Every move of `side` on `pos` by the game's rules (board moves and drops, kings may be
// left attacked: taking a king decides the game).
std::vector<ShogiEngine::Te> MovesOf(const ShogiEngine::Kyokumen& pos, int side);

// Whether `side` can take the other side's king with a board move now.
bool CanTakeKing(const ShogiEngine::Kyokumen& pos, int side);

// Whether `te` by `side` wins at once: after it the other side cannot take `side`'s king,
// and every reply of the other side leaves its own king to be taken.
bool WinsAtOnce(const ShogiEngine::Kyokumen& pos, int side, const ShogiEngine::Te& te);

// The moves of MovesOf that win at once, in its order.
std::vector<ShogiEngine::Te> WinningMoves(const ShogiEngine::Kyokumen& pos, int side);

// What makes a good puzzle of `puzzle`, beyond a line that reads: neither king can be taken
// in the position, the answer is the only move that wins at once, it is no pawn drop (that
// mate is forbidden in standard shogi), and it has one form only (a move whose piece may
// promote or not on the same squares would need the promotion question). Empty when all
// holds, else the first fault.
std::string PuzzleFault(const Puzzle& puzzle);

} // namespace PirotanShogi
