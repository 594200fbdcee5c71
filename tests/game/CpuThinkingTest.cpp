#include "GameTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/BenchPositions.h"
#include "engine/CShogiEngine.h"
#include "engine/USI.h"
#include "game/AITurnState.h"
#include "platform/backend/headless/Headless.h"
#include "rules/AI.h"
#include "rules/RecordCheck.h"
#include "rules/Shogi.h"
#include "save/SaveDataManager.h"
#include "support/LogCapture.h"
#include "support/SceneQuery.h"
#include "support/board/BoardText.h"
#include "view/ShogiView.h"
#include "view/ThinkingView.h"

namespace GameTest {
namespace {

using PirotanShogi::AITurnState;
using PirotanShogi::Shogi;
using Platform::Headless::step;

ShogiEngine::CShogiEngine& Engine() {
    return ShogiEngine::CShogiEngine::GetInstance();
}

constexpr int kMaxPlies = 400;

// A 9x9 middlegame after the CPU moved first (the bench's fourth position), the CPU to move:
// level 5 searches it in a fifth of a second here.
const GameChoice kMiddlegame{BOARD_9, GameSettings::VS_CPU, GameSettings::GOTE, 5};
const char* const kMiddlegameMoves = ShogiEngine::BenchPositions()[3].moves;

// A self-played 9x9 game, the CPU to move: level 5 searches it for about three seconds here.
const GameChoice kSlowGame{BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE, 5};
const char* const kSlowGameMoves =
    "7i6h 6a5b 9g9f 3c3d 9f9e 2b4d 8h9g 8c8d 5g5f 2a3c 5f5e 4d5e 2h5h 5e4d 5h5f 7c7d "
    "6g6f 8a7c 7g7f 7c8e 9g8f 3c2e 2g2f 7d7e 2f2e 7e7f N*7d 8b8c 9e9d 9c9d 5f4f 4d3c "
    "1g1f 8c7c 2e2d 2c2d 8i9g 7c7d 9g8e 8d8e N*4e 7d5d 6i5h 3c5e 4e5c+ 5b5c 8f5c "
    "5d5c P*5d 5e4f 5d5c+ 4f6h 5h6h ";

class CpuThinkingTest : public GameSceneTest {
protected:
    bool Over() const { return Board().result != Shogi::RESULT_NONE; }
    bool PlayerToMove() const { return State() == InGame && Board().Is1PTurn(); }

    // The record of a game as one line: its result, then its moves.
    std::string Record() const {
        std::ostringstream out;
        out << (Board().result == Shogi::RESULT_1P_WIN ? "1P" : "2P");
        for (const std::string& move : Engine().moveHistory) {
            out << ' ' << move;
        }
        return out.str();
    }

    // The move the CPU's level plays in the game as it stands, searched on this thread.
    std::string LevelMove() {
        EXPECT_TRUE(Engine().CommandPosition());
        EXPECT_TRUE(Engine().CommandGo());
        std::string text = ShogiEngine::USI::TeToUsi(Engine().bestTe);
        return text;
    }

    // The CPU's last move, and the move the level plays where it was made (searched on this
    // thread; the move stays in the record).
    std::pair<std::string, std::string> PlayedAndLevelMove() {
        std::vector<std::string>& moves = Engine().moveHistory;
        const std::string played = moves.back();
        moves.pop_back();
        const std::string level = LevelMove();
        moves.push_back(played);
        EXPECT_TRUE(Engine().CommandPosition());
        return {played, level};
    }

    bool ThinkingShown() const {
        const PirotanShogi::ThinkingView* sign = Scene().GetShogiView().GetThinkingView();
        return sign != nullptr && sign->IsShown() &&
               TestSupport::SceneQuery::isShownOnScreen(sign->GetLayer());
    }
};

// Whole games through the game scene, the player's moves the engine's at the CPU's level made
// by touches: each record is the one the game made when its CPU searched inside the frame.
TEST_F(CpuThinkingTest, WholeGamesKeepTheirRecords) {
    struct Case {
        const char* name;
        GameChoice choice;
    };
    const Case cases[] = {
        {"4x4-level3", {BOARD_4, GameSettings::VS_CPU, GameSettings::SENTE, 3}},
        {"5x5-level4-cpu-first", {BOARD_5, GameSettings::VS_CPU, GameSettings::GOTE, 4}},
        {"5x6-level2", {BOARD_56, GameSettings::VS_CPU, GameSettings::SENTE, 2}},
        {"9x9-level3", {BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE, 3}},
    };
    std::map<std::string, std::string> expected;
    {
        std::ifstream in(SHOGI_CPU_RECORDS);
        std::string line;
        while (std::getline(in, line)) {
            const size_t space = line.find(' ');
            if (!line.empty() && line[0] != '#' && space != std::string::npos) {
                expected[line.substr(0, space)] = line.substr(space + 1);
            }
        }
    }
    // SHOGI_WRITE_CPU_RECORDS=FILE writes the records instead of comparing them.
    const char* writeTo = std::getenv("SHOGI_WRITE_CPU_RECORDS");
    std::ostringstream written;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAndStart(c.choice);
        for (int ply = 0; !Over() && ply < kMaxPlies; ++ply) {
            if (PlayerToMove()) {
                ASSERT_TRUE(PlayEngineMoveByTouch()) << "ply " << Board().turn;
            }
            ASSERT_TRUE(AdvanceUntil([&] { return PlayerToMove() || Over(); }, 12.0f))
                << "stuck in state " << State();
        }
        ASSERT_TRUE(Over()) << "no result after " << kMaxPlies << " plies";
        if (writeTo != nullptr) {
            written << c.name << ' ' << Record() << '\n';
        } else {
            EXPECT_EQ(Record(), expected[c.name]);
        }
    }
    if (writeTo != nullptr) {
        std::ofstream(writeTo) << written.str();
    }
}

// On the wall clock the frames go on while the CPU thinks: the board stays as it is, the
// thinking sign shows once the pause is over and the answer is still out, and the move, the
// level's own, is made as soon as it is in; the sign then goes.
TEST_F(CpuThinkingTest, FramesGoOnWhileTheCpuThinks) {
    m_timing = {0.0, false};
    StoreGame(kMiddlegame, SplitMoves(kMiddlegameMoves));
    Reopen();
    ASSERT_TRUE(AdvanceUntilState(AITurn, 7.0f));
    ASSERT_TRUE(CpuTurn().IsThinking());
    const std::string board = PirotanShogi::Testing::BoardToText(Board());
    const int turn = Board().turn;
    bool signShown = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    auto waited = [&] {
        return static_cast<AITurnState*>(Scene().GetStateManager().GetCurrentState())
                   ->GetWaitedTime() > AITurnState::kWaitSec;
    };
    while (Board().turn == turn && std::chrono::steady_clock::now() < giveUp) {
        step(kFrame);
        if (Board().turn != turn || State() != AITurn) {
            break;
        }
        ASSERT_EQ(PirotanShogi::Testing::BoardToText(Board()), board);
        // Still here after the pause: the answer was not in when the frame looked.
        if (waited()) {
            ASSERT_TRUE(ThinkingShown());
            signShown = true;
        } else {
            ASSERT_FALSE(ThinkingShown());
        }
    }
    ASSERT_NE(Board().turn, turn) << "no move within five minutes";
    EXPECT_TRUE(signShown);
    EXPECT_FALSE(ThinkingShown());
    EXPECT_EQ(Engine().moveHistory.back(), PlayedAndLevelMove().second);
}

// A search that outlasts the limit is stopped: the CPU plays the move of the deepest
// completed depth, and the log says so once.
TEST_F(CpuThinkingTest, TheLimitCutsALongSearch) {
    m_timing = {0.3, true};
    StoreGame(kSlowGame, SplitMoves(kSlowGameMoves));
    TestSupport::LogCapture log;
    Reopen();
    ASSERT_TRUE(AdvanceUntilState(AITurn, 7.0f));
    const int turn = Board().turn;
    ASSERT_TRUE(AdvanceUntil([&] { return Board().turn != turn; }, 4.0f));
    const ShogiEngine::SearchOutcome cut = CpuTurn().LastOutcome();
    ASSERT_TRUE(cut.stopped);
    ASSERT_GE(cut.depthCompleted, 1);
    ASSERT_LT(cut.depthCompleted, 5);
    EXPECT_EQ(log.count("the CPU's search was cut at the 0.3 s limit: level 5, the "
                        "move of depth " +
                        std::to_string(cut.depthCompleted)),
              1u);
    // That depth's move, searched again in full.
    Engine().maxDepth = cut.depthCompleted;
    const auto [played, levelMove] = PlayedAndLevelMove();
    EXPECT_EQ(played, levelMove);
    Engine().maxDepth = 5;
}

// A strong level thinks on the same worker and the limit cuts it the same way; its move is one
// the game records.
TEST_F(CpuThinkingTest, TheLimitCutsAStrongLevelToo) {
    m_timing = {0.5, true};
    GameChoice strong = kSlowGame;
    strong.level = 8;
    StoreGame(strong, SplitMoves(kSlowGameMoves));
    TestSupport::LogCapture log;
    Reopen();
    ASSERT_TRUE(AdvanceUntilState(AITurn, 7.0f));
    const int turn = Board().turn;
    ASSERT_TRUE(AdvanceUntil([&] { return Board().turn != turn; }, 4.0f));
    const ShogiEngine::SearchOutcome cut = CpuTurn().LastOutcome();
    EXPECT_TRUE(cut.stopped);
    EXPECT_GE(cut.depthCompleted, 1);
    EXPECT_EQ(log.count("the CPU's search was cut at the 0.5 s limit: level 8, the move of depth " +
                        std::to_string(cut.depthCompleted)),
              1u);
    std::string why;
    EXPECT_TRUE(PirotanShogi::CheckRecord(Engine().Game(), &why)) << why;
}

// Leaving the game while the CPU thinks stops the search and throws its answer away; the
// stored game is the game as it stands, the CPU to move. Coming back searches again and makes
// the same move; a game scene torn down during a search takes its worker with it.
TEST_F(CpuThinkingTest, LeavingTheGameStopsTheSearch) {
    m_timing = {0.0, false};
    const std::vector<std::string> moves = SplitMoves(kMiddlegameMoves);
    StoreGame(kMiddlegame, moves);
    Reopen();
    ASSERT_TRUE(AdvanceUntilState(AITurn, 7.0f));
    const std::string expected = LevelMove();
    ASSERT_TRUE(CpuTurn().IsThinking());
    Platform::Headless::enterBackground();
    EXPECT_FALSE(CpuTurn().IsThinking());
    step(kFrame);
    EXPECT_EQ(Board().turn, 1 + static_cast<int>(moves.size()));
    ASSERT_TRUE(SaveDataManager::getInstance()->existsSuspendGame());
    EXPECT_EQ(Engine().moveHistory, moves);
    Platform::Headless::enterForeground();
    EXPECT_TRUE(CpuTurn().IsThinking());
    const int turn = Board().turn;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (Board().turn == turn && std::chrono::steady_clock::now() < giveUp) {
        step(kFrame);
    }
    ASSERT_EQ(Engine().moveHistory.size(), moves.size() + 1);
    EXPECT_EQ(Engine().moveHistory.back(), expected);

    // Quitting: the scene goes while its CPU thinks.
    StoreGame(kMiddlegame, moves);
    Reopen();
    ASSERT_TRUE(AdvanceUntilState(AITurn, 7.0f));
    ASSERT_TRUE(CpuTurn().IsThinking());
    Reopen(); // the old scene and its worker go; the stored game resumes once more
    ASSERT_TRUE(AdvanceUntilState(AITurn, 7.0f));
    while (State() == AITurn && std::chrono::steady_clock::now() < giveUp) {
        step(kFrame);
    }
    ASSERT_EQ(Engine().moveHistory.size(), moves.size() + 1);
    EXPECT_EQ(Engine().moveHistory.back(), expected);
}

} // namespace
} // namespace GameTest
