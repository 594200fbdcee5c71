#include "engine/CShogiEngine.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/MoveText.h"
#include "core/ShogiUtil.h"
#include "engine/Kyokumen.h"
#include "engine/Search.h"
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

// Processor time limit of one search, tested between iterations.
constexpr double kTimeLimitSec = 180.0;

} // namespace

CShogiEngine& CShogiEngine::GetInstance() {
    static CShogiEngine instance;
    return instance;
}

int CShogiEngine::FirstSideFromSettings() {
    const GameSettings& s = GameSettings::GetInstance();
    return (s.mode == GameSettings::VS_CPU && s.turn == GameSettings::GOTE) ? 1 : 0;
}

void CShogiEngine::Initialize(bool keepHistory, BoardType type) {
    result = 0;
    if (IsValidBoardType(type)) {
        boardType = type;
    }
    startPly = 0;
    depth = 1;
    if (!keepHistory) {
        moveHistory.clear();
    }
    firstSide = FirstSideFromSettings();
    m_start.reset();
    const int level = GameSettings::GetInstance().level;
    if (level >= 1 && level <= GameSettings::LEVEL_MAX) {
        maxDepth = level;
    }
}

bool CShogiEngine::SetUp(const EngineGame& game) {
    GameSettings& settings = GameSettings::GetInstance();
    settings.boardType = game.boardType;
    settings.handicap = static_cast<GameSettings::Handicap>(game.handicap);
    if (FirstSideFromSettings() != game.firstSide) {
        if (game.firstSide == 1) {
            settings.mode = GameSettings::VS_CPU;
            settings.turn = GameSettings::GOTE;
        } else {
            settings.turn = GameSettings::SENTE;
        }
    }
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
    Kyokumen& pos = Kyokumen::GetInstance();
    if (m_start) {
        firstSide = m_start->side;
        const int32_t evalCount = pos.evalCount;
        pos = m_start->position;
        pos.evalCount = evalCount;
    } else {
        firstSide = FirstSideFromSettings();
        std::vector<CShogiEngineKomaType> removals;
        GetHandicapKoma(removals, firstSide == 0);
        if (!pos.InitBoard(removals, boardType)) {
            return false;
        }
    }
    const std::string command = CreatePositionCommandString(moves);
    const UsiReadResult read =
        USI::MakeMovesFromUsi(command.c_str(), static_cast<int>(command.size()), firstSide);
    sideToMove = read.side;
    movesApplied = read.movesRead;
    return read.complete && read.movesRead == static_cast<int>(moves.size());
}

bool CShogiEngine::CommandGo() {
    // The root window and the clocks.
    alpha = Search::ROOT_ALPHA;
    beta = Search::ROOT_BETA;
    startPly = 0;
    depth = 1;
    stopped = false;
    if (maxDepth < 1) {
        result = 0;
        return false;
    }
    const std::clock_t cpuStart = std::clock();
    const auto wallStart = std::chrono::steady_clock::now();
    Search::ResetNodeCount();
    Kyokumen& pos = Kyokumen::GetInstance();
    Te best;
    Te completed;
    // Iterative deepening; the time limit is tested between iterations only. The first
    // iteration always completes; a later one is abandoned when the stop flag rises.
    while (depth <= maxDepth) {
        pos.evalCount = 0;
        Search::SetStopFlag(depth > 1 ? m_stop : nullptr);
        const int iterationScore =
            Search::AlphaBeta(sideToMove, startPly, depth, alpha, beta, best);
        // The flag, or the node limit that counts while a flag is set.
        const bool cut = depth > 1 && Search::StopRaised();
        Search::SetStopFlag(nullptr);
        if (cut) {
            stopped = true;
            best = completed;
            break;
        }
        score = iterationScore;
        completed = best;
        if (m_listener != nullptr) {
            SearchIteration it;
            it.depth = depth;
            it.score = score;
            it.best = best;
            it.nodes = Search::NodeCount();
            it.timeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  wallStart)
                            .count();
            m_listener->OnIteration(it);
        }
        ++depth;
        if (static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC > kTimeLimitSec) {
            std::printf("time over\n");
            std::fflush(stdout);
            break;
        }
    }
    // A won or lost position has no move to give.
    if (score == Search::SCORE_WIN) {
        result = 2;
        return false;
    }
    if (score == Search::SCORE_LOSS) {
        result = 1;
        return false;
    }
    // Otherwise the move of the last iteration is the answer.
    bestTe = best;
    result = 0;
    return true;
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
        handicap = handicap <= 9 ? handicap + 9 : handicap - 9;
    }
    return kHandicapKoma[handicap];
}

void CShogiEngine::GetHandicapKoma(std::vector<CShogiEngineKomaType>& out, bool sideZeroFirst) {
    const std::vector<CShogiEngineKomaType> removals =
        HandicapRemovals(GameSettings::GetInstance().handicap, sideZeroFirst);
    out.insert(out.end(), removals.begin(), removals.end());
}

std::string CShogiEngine::CreatePositionCommandString(std::vector<std::string>& moves) {
    std::string command = "position startpos moves ";
    for (const std::string& m : moves) {
        command += m;
        command += ' ';
    }
    return command;
}

} // namespace ShogiEngine
