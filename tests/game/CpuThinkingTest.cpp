#include "GameTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/CShogiEngine.h"
#include "engine/USI.h"
#include "game/AITurnState.h"
#include "platform/backend/headless/Headless.h"
#include "rules/AI.h"
#include "rules/Shogi.h"
#include "save/SaveDataManager.h"
#include "support/LogCapture.h"
#include "support/SceneQuery.h"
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

// Puts back the timing of the CPU's turns that a test changes.
class TimingScope {
public:
    TimingScope() : m_saved(AITurnState::Timing()) {}
    ~TimingScope() { AITurnState::Timing() = m_saved; }

private:
    PirotanShogi::CpuTurnTiming m_saved;
};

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

} // namespace
} // namespace GameTest
