#pragma once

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

struct SearchLimits;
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
// iterative-deepening search for the CPU's move. It is handed everything it works with (the
// game by SetUp, the limits of a search by CommandGo) and reads no settings. One
// process-wide instance, whose position is the process-wide Kyokumen.
class CShogiEngine {
public:
    static CShogiEngine& GetInstance();

    // Prepares a game of board `type` with the handicap, first side and depth the last SetUp
    // gave: clears the move list unless `keepHistory` (a resumed game) and goes back to the
    // board type's start layout. A board type outside BOARD_4..BOARD_9 is not taken: the
    // previous one stays.
    void Initialize(bool keepHistory, BoardType type);

    // Sets the facade up for `game` searched `depth` plies deep: a new game of that board,
    // handicap and start, `moveHistory` = the moves, then rebuilds the position. False, as
    // CommandPosition, when not every move replays.
    [[nodiscard]] bool SetUp(const EngineGame& game, int depth);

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
    // depth to search (maxDepth 0) it answers false, NoResult and no move. A maxDepth of a
    // strong level (6..8) plays that level's strong search (LimitsOfLevel).
    bool CommandGo();
    // The same within `limits` (its depth in place of maxDepth): when its stop flag rises (or,
    // while it is set, its node limit is reached) during an iteration after the first, that
    // iteration is abandoned and the answer is that of the last completed one (`stopped`
    // true). `listener` (may be null) is told of every completed iteration. With
    // `limits.strong` the strong search plays the game instead (StrongSearch::Run).
    bool CommandGo(const SearchLimits& limits, SearchListener* listener = nullptr);

    // The position the facade rebuilds and searches.
    const Kyokumen& Position() const;

    // The game as the facade rebuilds it (board type, handicap, first side, the move list, a
    // set-up start), as a copy that a GameSearch can take to another thread.
    EngineGame Game() const;
    // Takes what a search of the current position found as if CommandGo had found it.
    void TakeOutcome(const SearchOutcome& outcome);

    void SetMoveHistory(std::vector<std::string>& moves);
    std::string CreatePositionCommandString(std::vector<std::string>& moves);

    int32_t firstSide = 0;
    int32_t sideToMove = 0;
    int32_t startPly = 0;
    int32_t depth = 0;
    int32_t maxDepth = 0;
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
    // The nodes the last search taken searched.
    uint64_t nodes = 0;

    ~CShogiEngine();
    CShogiEngine(const CShogiEngine&) = delete;
    CShogiEngine& operator=(const CShogiEngine&) = delete;

private:
    CShogiEngine();

    std::unique_ptr<StrongSearch> m_strong; // made on first use

    // The game of the last SetUp: its handicap and the side that moves first.
    int32_t m_handicap = 0;
    int32_t m_gameFirstSide = 0;
    std::optional<StartPosition> m_start;
};

} // namespace ShogiEngine
