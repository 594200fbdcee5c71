#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "engine/CShogiEngineKomaType.h"
#include "engine/Kyokumen.h"
#include "engine/Te.h"

namespace ShogiEngine {

struct SearchOutcome;
class StrongSearch;

// What a search that gives no move says about the side to move. The numbers are kept by the
// stored game's engine fields.
enum SearchResult : int32_t {
    NoResult = 0,        // a move was found, or there was no depth to search
    SideToMoveLoses = 1, // every move loses
    SideToMoveWins = 2,  // the side to move takes the king now or by force
};

// The pieces a handicap takes off the start layout (a removal list for Kyokumen::InitBoard).
// Values 1..9 weaken the side that moves first and 10..18 the other side, so the table's
// side is mirrored when side 0 does not move first. Empty for 0 and for values out of range.
std::vector<CShogiEngineKomaType> HandicapRemovals(int handicap, bool sideZeroFirst);

// Whether the handicap `handicap` (1..9, the side that moves first gives) takes off pieces that
// all stand in the start layout of `type`: a board without lances offers no lance handicap.
// False for 0, values out of range and boards without a layout.
bool HandicapFitsBoard(int handicap, BoardType type);

// One completed iteration of CommandGo, reported to an optional listener.
struct SearchIteration {
    int depth = 0;
    int score = 0;
    uint64_t nodes = 0; // AlphaBeta calls since the start of this CommandGo, all iterations
    double timeMs = 0;  // wall-clock time since the start of this CommandGo
    // The root's move of this iteration; meaningful only when the score is above a loss and
    // the root did not simply take the king (then no move was searched).
    Te best;
    // The line the search found, `best` first, when the search keeps one (the strong
    // levels); empty otherwise.
    std::vector<Te> pv;
};

// Told what a search does, on the thread that runs it. What reaches the user (a protocol line,
// a log) is the listener's choice: the engine itself writes nothing.
class SearchListener {
public:
    virtual ~SearchListener() = default;
    virtual void OnIteration(const SearchIteration& iteration) = 0;
    // The search used more than its processor time limit and stops after the iteration just
    // reported; `cpuSec` is the time used.
    virtual void OnTimeOver(double cpuSec) { (void)cpuSec; }
};

// A position to start from instead of a board type's start layout (a set-up position), and
// the side to move in it.
struct StartPosition {
    Kyokumen position;
    int side = 0;
};

// A game as the engine replays it: the board type, the handicap, the side that makes the
// first move (1 only in a CPU game whose CPU moved first) and the moves played since. With
// `start`, the game starts from that position instead (handicap and first side unused).
struct EngineGame {
    BoardType boardType = BOARD_9;
    int handicap = 0;
    int firstSide = 0;
    std::vector<std::string> moves;
    std::optional<StartPosition> start;
};

// The search engine's one door. Keeps the game as a list of USI move texts, rebuilds the
// engine position from the board type, the handicap and that list, and runs the
// iterative-deepening search for the CPU's move. Reads the level, the handicap, the mode and
// the turn from PirotanShogi::GameSettings. One process-wide instance.
class CShogiEngine {
public:
    static CShogiEngine& GetInstance();

    // Prepares a game: clears the move list unless `keepHistory` (a resumed game), takes the
    // first side from the settings and the level when it lies in 1..LEVEL_MAX, and goes back
    // to the board type's start layout. A board type outside BOARD_4..BOARD_9 is not taken:
    // the previous one stays.
    void Initialize(bool keepHistory, BoardType type);

    // Sets the facade up for `game`: the settings it reads (board type, handicap, and mode
    // and turn where they disagree with the first side; the level is left alone), a new game
    // of that board and start, `moveHistory` = the moves, then rebuilds the position. False,
    // as CommandPosition, when not every move replays.
    [[nodiscard]] bool SetUp(const EngineGame& game);

    // The side that moves first by the settings: 1 in a CPU game whose CPU moves first.
    static int FirstSideFromSettings();

    // Appends the board move `from` `to` (square texts), "+" when `promote`. A square that is
    // not a square text appends nothing.
    void Move(std::string from, std::string to, bool promote);
    // Appends a drop of the board model's KomaType 1..7 (1 P, 2 L, 3 N, 4 B, 5 R, 6 S, 7 G)
    // onto `square`. Any other kind or square has no move text and appends nothing.
    void PutHaveKoma(int komaType, std::string square);

    // Rebuilds the position and replays `moveHistory`; see CommandPositionByUSIString.
    [[nodiscard]] bool CommandPosition();
    // Rebuilds the position for the current board type and handicap (or from the set-up start
    // position) and replays `moves`;
    // sets `sideToMove` and `movesApplied`. False when the board type has no layout (nothing
    // changes) or when the list could not be read to its end (the moves before the first
    // bad one stay applied).
    [[nodiscard]] bool CommandPositionByUSIString(std::vector<std::string>& moves);

    // Searches the position for `sideToMove` at depths 1..maxDepth. True with `bestTe` set
    // and `result` NoResult; false with `result` SideToMoveLoses or SideToMoveWins. With no
    // depth to search (maxDepth 0) it answers false, NoResult and no move. When the stop flag rises
    // (or, while it is set, the search's node limit is reached) during an iteration after the
    // first, that iteration is abandoned and the answer is that of the last completed one
    // (`stopped` true).
    // At a strong level (6..8) the strong search plays instead, for `strongTimeMs`, with the
    // node limit `strongNodes` (0: none) and the stop flag; see StrongSearch::Run.
    bool CommandGo();

    // A flag that stops CommandGo (see there); null for none. Not owned: it must outlive
    // every CommandGo that runs while it is set.
    void SetStopFlag(const std::atomic<bool>* flag) { m_stop = flag; }

    // The game as the facade rebuilds it (board type, the settings' handicap and first side,
    // the move list, a set-up start), as a copy that a GameSearch can take to another thread.
    EngineGame Game() const;
    // Takes what a search of the current position found as if CommandGo had found it.
    void TakeOutcome(const SearchOutcome& outcome);

    void SetMoveHistory(std::vector<std::string>& moves);
    // Appends the removal list of the settings' handicap; values 1..9 weaken the side that
    // moves first, so they are mirrored when side 0 does not.
    void GetHandicapKoma(std::vector<CShogiEngineKomaType>& out, bool sideZeroFirst);
    std::string CreatePositionCommandString(std::vector<std::string>& moves);

    // Receives each completed iteration of CommandGo; null for none. Not owned: it must
    // outlive every CommandGo that runs while it is set.
    void SetSearchListener(SearchListener* listener) { m_listener = listener; }

    int32_t firstSide = 0;
    int32_t sideToMove = 0;
    int32_t startPly = 0;
    int32_t depth = 0;
    int32_t maxDepth = 0;
    // The CPU level taken by Initialize: 1..5 search maxDepth plies, 6..8 the strong search.
    int32_t level = 1;
    // The strong levels' think time in ms: unset for the level's own, 0 for none (until the
    // stop flag rises).
    std::optional<int64_t> strongTimeMs;
    uint64_t strongNodes = 0;
    // The nodes of the last CommandGo at a strong level.
    uint64_t nodes = 0;
    // The strong search may mate by a pawn drop (the game's rule; standard shogi forbids it).
    bool pawnDropMateAllowed = true;
    int32_t alpha = 0;
    int32_t beta = 0;
    int32_t score = 0;
    SearchResult result = NoResult;
    std::vector<std::string> moveHistory;
    Te bestTe;
    BoardType boardType = BOARD_4;
    // Moves applied by the last rebuild of the position.
    int32_t movesApplied = 0;
    // The last CommandGo was cut short by the stop flag.
    bool stopped = false;

    ~CShogiEngine();
    CShogiEngine(const CShogiEngine&) = delete;
    CShogiEngine& operator=(const CShogiEngine&) = delete;

private:
    CShogiEngine();

    std::unique_ptr<StrongSearch> m_strong; // made on first use
    SearchListener* m_listener = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
    std::optional<StartPosition> m_start;
};

} // namespace ShogiEngine
