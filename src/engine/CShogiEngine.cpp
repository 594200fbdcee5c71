/*
 * Keeps one game as move texts and settings, rebuilds a board from them and passes it to a search.
 * SetUp or the move methods change the record, and CommandPosition replays it into the
 * process-wide Kyokumen; this has to happen after moves are added, because the ordinary CommandGo
 * searches that board for sideToMove without replaying. The strong search instead sets itself up
 * from a copy of the game. Either way TakeOutcome copies the answer into the public fields. Two
 * free functions work out which pieces a handicap removes and whether a board has them.
 */
#include "engine/CShogiEngine.h"

#include "core/MoveText.h"
#include "core/ShogiUtil.h"
#include "engine/GameSearch.h"
#include "engine/Kyokumen.h"
#include "engine/Search.h"
#include "engine/StrongSearch.h"
#include "engine/USI.h"

namespace ShogiEngine {

namespace {

using PirotanShogi::GameSettings;
using PirotanShogi::UsiSquare;
namespace MoveText = PirotanShogi::MoveText;

// The pieces each handicap leaves out, by handicap value (1..9 side 0, 10..18 side 1).
const std::vector<CShogiEngineKomaType> kHandicapKoma[GameSettings::HANDICAP_COUNT] = {
    {},
    {SKY_OCHI},
    {SKA},
    {SHI},
    {SHI, SKY_OCHI},
    {SHI, SKA},
    {SHI, SKA, SKY},
    {SHI, SKA, SKY, SKE},
    {SHI, SKA, SKY, SKE, SGI},
    {SHI, SKA, SKY, SKE, SGI, SKI},
    {EKY_OCHI},
    {EKA},
    {EHI},
    {EHI, EKY_OCHI},
    {EHI, EKA},
    {EHI, EKA, EKY},
    {EHI, EKA, EKY, EKE},
    {EHI, EKA, EKY, EKE, EGI},
    {EHI, EKA, EKY, EKE, EGI, EKI},
};

} // namespace

CShogiEngine& CShogiEngine::GetInstance() {
    static CShogiEngine instance;
    return instance;
}

void CShogiEngine::Initialize(bool keepHistory, BoardType type) {
    result = NoResult;
    if (IsValidBoardType(type)) {
        boardType = type;
    }
    startPly = 0;
    depth = 1;
    if (!keepHistory) {
        moveHistory.clear();
    }
    firstSide = m_gameFirstSide;
    m_start.reset();
}

bool CShogiEngine::SetUp(const EngineGame& game, int depth) {
    m_handicap = game.handicap;
    m_gameFirstSide = game.firstSide;
    maxDepth = depth;
    // Reads the first side stored above and clears the move list and the start, so those two can
    // be filled in only afterwards.
    Initialize(false, game.boardType);
    m_start = game.start;
    moveHistory = game.moves;
    return CommandPosition();
}

void CShogiEngine::Move(std::string from, std::string to, bool promote) {
    const std::optional<UsiSquare> a = MoveText::ParseSquare(from);
    const std::optional<UsiSquare> b = MoveText::ParseSquare(to);
    if (a && b) {
        moveHistory.push_back(MoveText::BoardMove(*a, *b, promote));
    }
}

void CShogiEngine::PutHaveKoma(int komaType, std::string square) {
    const std::optional<UsiSquare> to = MoveText::ParseSquare(square);
    const int kind =
        PirotanShogi::ShogiUtil::ToEngineHandKind(static_cast<PirotanShogi::KomaType>(komaType));
    if (kind != 0 && to) {
        moveHistory.push_back(MoveText::Drop(kind, *to));
    }
}

bool CShogiEngine::CommandPosition() {
    return CommandPositionByUSIString(moveHistory);
}

bool CShogiEngine::CommandPositionByUSIString(std::vector<std::string>& moves) {
    EngineGame game = Game();
    game.moves = moves;
    UsiReadResult read;
    if (!ReplayGame(Kyokumen::GetInstance(), game, read)) {
        return false;
    }
    // A set-up start brings its own side to move, which overrides the game's first side.
    firstSide = game.start ? game.start->side : game.firstSide;
    sideToMove = read.side;
    movesApplied = read.movesRead;
    return read.complete && read.movesRead == static_cast<int>(moves.size());
}

EngineGame CShogiEngine::Game() const {
    EngineGame game;
    game.boardType = boardType;
    game.handicap = m_handicap;
    game.firstSide = m_gameFirstSide;
    game.moves = moveHistory;
    game.start = m_start;
    return game;
}

void CShogiEngine::TakeOutcome(const SearchOutcome& outcome) {
    alpha = Search::ROOT_ALPHA;
    beta = Search::ROOT_BETA;
    startPly = 0;
    // One past the last finished depth: 4 completed gives 5.
    depth = outcome.depthCompleted + 1;
    stopped = outcome.stopped;
    nodes = outcome.nodes;
    result = outcome.result;
    // Without a completed depth or a found move, score and bestTe keep the values of an earlier
    // search, so check the answer of CommandGo before reading them.
    if (outcome.depthCompleted > 0) {
        score = outcome.score;
    }
    if (outcome.found) {
        bestTe = outcome.best;
    }
}

bool CShogiEngine::CommandGo() {
    return CommandGo(LimitsOfLevel(maxDepth));
}

CShogiEngine::CShogiEngine() = default;
CShogiEngine::~CShogiEngine() = default;

bool CShogiEngine::CommandGo(const SearchLimits& limits, SearchListener* listener) {
    if (limits.strong) {
        if (!m_strong) {
            m_strong = std::make_unique<StrongSearch>();
        }
        // Set up anew for each search, since the game may have changed since the last one.
        if (!m_strong->SetUp(Game())) {
            TakeOutcome(SearchOutcome());
            return false;
        }
        const SearchOutcome outcome = m_strong->Run(limits, listener);
        TakeOutcome(outcome);
        return outcome.found;
    }
    const SearchOutcome outcome = Deepen(Kyokumen::GetInstance(), sideToMove, limits, listener);
    TakeOutcome(outcome);
    return outcome.found;
}

const Kyokumen& CShogiEngine::Position() const {
    return Kyokumen::GetInstance();
}

void CShogiEngine::SetMoveHistory(std::vector<std::string>& moves) {
    if (&moves != &moveHistory) {
        moveHistory = moves;
    }
}

std::vector<CShogiEngineKomaType> HandicapRemovals(int handicap, bool sideZeroFirst) {
    if (handicap < 0 || handicap >= GameSettings::HANDICAP_COUNT) {
        return {};
    }
    if (handicap != 0 && !sideZeroFirst) {
        // Swaps the two halves of the table: handicap 5 (SHI, SKA) becomes 14 (EHI, EKA) when side
        // 1 moves first, and 14 becomes 5.
        handicap = handicap <= 9 ? handicap + 9 : handicap - 9;
    }
    return kHandicapKoma[handicap];
}

bool HandicapFitsBoard(int handicap, BoardType type) {
    if (handicap < 1 || handicap > 9) {
        return false;
    }
    // A board of its own, so the question leaves the process-wide game untouched.
    Kyokumen start;
    if (!start.InitBoard({}, type)) {
        return false;
    }
    for (CShogiEngineKomaType removal : HandicapRemovals(handicap, true)) {
        bool stands = false;
        for (int cell = 0; cell < kCellCount; ++cell) {
            const int code = start.board[cell];
            // SKY_OCHI stands for a single SKY, the one on cell 91; a SKY elsewhere does not
            // satisfy it.
            stands =
                stands || code == removal || (removal == SKY_OCHI && code == SKY && cell == 91);
        }
        if (!stands) {
            return false;
        }
    }
    return true;
}

// Names the moves alone, with no board type or handicap, and leaves a space at the end: 7g7f and
// 3c3d give "position startpos moves 7g7f 3c3d ".
std::string CShogiEngine::CreatePositionCommandString(std::vector<std::string>& moves) {
    std::string command = "position startpos moves ";
    for (const std::string& m : moves) {
        command += m;
        command += ' ';
    }
    return command;
}

} // namespace ShogiEngine
