/*
 * Reads puzzles, each a position with its one winning move, and checks that the answer holds up.
 * ReadPuzzles passes each line that is neither blank nor a comment to ReadPuzzleLine, which parses
 * it and accepts the answer only if the move generator produces it. PuzzleFault is a separate
 * check that reading does not run: it tries the side's moves through WinningMoves and WinsAtOnce,
 * looking one reply deep, and returns an empty string when it finds nothing wrong.
 */
#include "rules/Puzzle.h"

#include <sstream>

#include "core/PieceCode.h"
#include "engine/CShogiEngineKomaType.h"
#include "engine/MoveGenerator.h"

namespace PirotanShogi {

namespace {

using ShogiEngine::Kyokumen;
using ShogiEngine::MoveGenerator;
using ShogiEngine::Te;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// The cell of `side`'s king; -1 when it has none.
int KingCell(const Kyokumen& pos, int side) {
    const int king = PieceCode::CodeOf(side, PieceCode::kKing);
    for (int cell = 0; cell < ShogiEngine::kCellCount; ++cell) {
        if (pos.board[cell] == king) {
            return cell;
        }
    }
    return -1;
}

// A drop has no origin square, so its piece kind is compared instead; the captured piece is left
// out, as position and squares settle it.
bool SameMove(const Te& a, const Te& b) {
    return a.to == b.to && a.utu == b.utu && a.nari == b.nari &&
           (a.utu ? a.koma == b.koma : a.from == b.from);
}

} // namespace

bool ReadPuzzleLine(const std::string& line, Puzzle& out, std::string& why) {
    const std::vector<std::string> words = Words(line);
    if (words.size() != 5) {
        why =
            "a puzzle line has five words (SFEN ANSWER), this one " + std::to_string(words.size());
        return false;
    }
    Puzzle puzzle;
    if (!ShogiEngine::USI::ReadSfen(words[0], words[1], words[2], words[3], puzzle.position, why)) {
        return false;
    }
    puzzle.sfen = words[0] + " " + words[1] + " " + words[2] + " " + words[3];
    puzzle.answer = words[4];
    Te te;
    if (!ShogiEngine::USI::CreateTeFromUsi(puzzle.position.position, words[4].c_str(), te)) {
        why = "the answer '" + words[4] + "' is not a move of this position";
        return false;
    }
    // Parsing alone does not prove the move can be played, so it must also match a generated one.
    bool found = false;
    for (const Te& move : MovesOf(puzzle.position.position, puzzle.position.side)) {
        found = found || SameMove(move, te);
    }
    if (!found) {
        why = "the answer '" + words[4] + "' is not a move of the side to move";
        return false;
    }
    puzzle.answerTe = te;
    // `out` is written only here, so a failed read leaves it as it was.
    out = puzzle;
    return true;
}

std::vector<Puzzle> ReadPuzzles(const std::string& text, std::vector<std::string>& faults) {
    std::vector<Puzzle> puzzles;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in a fault matches the text.
        ++number;
        const std::vector<std::string> words = Words(line);
        // The empty test must come first: words[0] does not exist on a blank line.
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        Puzzle puzzle;
        std::string why;
        if (ReadPuzzleLine(line, puzzle, why)) {
            puzzles.push_back(puzzle);
        } else {
            faults.push_back("line " + std::to_string(number) + ": " + why);
        }
    }
    return puzzles;
}

std::vector<Te> MovesOf(const Kyokumen& pos, int side) {
    std::vector<Te> moves(MoveGenerator::kMaxMoves);
    int count = 0;
    MoveGenerator::GenerateMove(pos.board, side, count, moves.data());
    MoveGenerator::GenerateUtu(pos, side, count, moves.data());
    moves.resize(count);
    return moves;
}

bool CanTakeKing(const Kyokumen& pos, int side) {
    const int king = KingCell(pos, 1 - side);
    return king >= 0 && MoveGenerator::IsAttacked(pos.board, king, side);
}

bool WinsAtOnce(const Kyokumen& start, int side, const Te& te) {
    Kyokumen pos = start;
    if (!te.utu && PieceCode::OwnCode(te.capture) == PieceCode::kKing) {
        return true;
    }
    MoveGenerator::Make(pos, side, te);
    // A move that leaves the mover's own king open to capture does not win, whatever it threatens.
    if (CanTakeKing(pos, 1 - side)) {
        return false;
    }
    // Every reply leaves the replier's king to be taken.
    for (const Te& reply : MovesOf(pos, 1 - side)) {
        MoveGenerator::Make(pos, 1 - side, reply);
        const bool taken = CanTakeKing(pos, side);
        // The replies share one position, so each is undone before the next is made.
        MoveGenerator::TakeBack(pos, 1 - side, reply);
        if (!taken) {
            return false;
        }
    }
    // Reached also when the other side has no reply at all, which counts as a win.
    return true;
}

std::vector<Te> WinningMoves(const Kyokumen& pos, int side) {
    std::vector<Te> wins;
    for (const Te& te : MovesOf(pos, side)) {
        if (WinsAtOnce(pos, side, te)) {
            wins.push_back(te);
        }
    }
    return wins;
}

std::string PuzzleFault(const Puzzle& puzzle) {
    const Kyokumen& pos = puzzle.position.position;
    const int side = puzzle.position.side;
    // This must come before the search for wins, since WinsAtOnce counts taking a king as a win.
    if (CanTakeKing(pos, side) || CanTakeKing(pos, 1 - side)) {
        return "a king can be taken at once";
    }
    const std::vector<Te> wins = WinningMoves(pos, side);
    if (wins.size() != 1 || !SameMove(wins[0], puzzle.answerTe)) {
        std::string found;
        for (const Te& te : wins) {
            found += " " + ShogiEngine::USI::TeToUsi(te);
        }
        return "the moves that win are" + (found.empty() ? std::string(" none") : found) +
               ", not only " + puzzle.answer;
    }
    const Te& answer = wins[0];
    if (answer.utu && answer.koma == ShogiEngine::SFU) {
        return "the answer is a pawn drop";
    }
    if (!answer.utu) {
        // The other form of the move did not win, or `wins` would hold two, yet its mere existence
        // rules the puzzle out.
        for (const Te& te : MovesOf(pos, side)) {
            if (!te.utu && te.from == answer.from && te.to == answer.to && te.nari != answer.nari) {
                return "the answer's piece may also " +
                       std::string(answer.nari ? "stay unpromoted" : "promote");
            }
        }
    }
    return std::string();
}

} // namespace PirotanShogi
