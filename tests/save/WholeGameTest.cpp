#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CShogiEngine.h"
#include "platform/services/KeyValueStore.h"
#include "rules/AI.h"
#include "rules/KifuPlayer.h"
#include "rules/Shogi.h"
#include "save/SaveDataManager.h"
#include "support/SettingsSetup.h"
#include "support/board/BoardFromMoves.h"
#include "support/board/BoardText.h"
#include "support/board/SelfPlay.h"
#include "tests/save/SaveTestSupport.h"

namespace PirotanShogi {
namespace {

using Platform::KeyValueStore;
using Testing::BoardToText;
using Testing::CountingKifuView;
using Testing::GameSetup;
using Testing::PlyOutcome;

ShogiEngine::CShogiEngine& Engine() {
    return ShogiEngine::CShogiEngine::GetInstance();
}

// What a player sees of a position: the squares, the pieces in hand per kind (a captured
// king aside, which the engine does not keep), the side to move and the last-move mark.
struct Seen {
    std::string board;
    std::map<KomaType, int> hands[2];
    int turn = 0;
    Point lastMove;

    bool operator==(const Seen& o) const {
        return board == o.board && hands[0] == o.hands[0] && hands[1] == o.hands[1] &&
               turn == o.turn && lastMove == o.lastMove;
    }
};

Seen SeenOf(Shogi& shogi) {
    Seen seen;
    seen.board = BoardToText(shogi);
    for (int side = 0; side < 2; ++side) {
        seen.hands[side] = shogi.GetPlayer(side).GetHaveKomaMap();
        seen.hands[side].erase(Ou);
    }
    seen.turn = shogi.turn;
    seen.lastMove = shogi.lastMovePoint;
    return seen;
}

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    out << "turn " << seen.turn << " last " << seen.lastMove.x << "," << seen.lastMove.y << "\n"
        << seen.board;
    for (int side = 0; side < 2; ++side) {
        out << (side == 0 ? "1P:" : " 2P:");
        for (const auto& [kind, count] : seen.hands[side]) {
            out << " " << kind << "x" << count;
        }
    }
    return out;
}

struct GameCase {
    const char* name;
    GameSetup setup;
    int playerDepth;  // the engine's depth for 1P's moves
    int retractAtPly; // take back two plies when the player is to move at this ply
};

using Testing::MakeSetup;

// One game as the game scene, the flow states and the stored game play it, the moves chosen
// by the engine for both sides. After every ply the game is "killed": the settings and the
// engine are scrambled, a fresh store object reads the stored game back, and a fresh board
// model resumes from it as the initial state does. The resumed objects must show exactly
// what the running game showed, and the game goes on with them.
class WholeGame {
public:
    explicit WholeGame(const GameCase& c) : m_case(c) {}

    void Play() {
        // The game scene sets up a new game: settings, engine, board, record, first store.
        Testing::ApplySetup(m_case.setup);
        TestSupport::NewEngineGame();
        m_store = std::make_unique<KeyValueStore>(m_dir.StoreFile());
        m_saver = std::make_unique<SaveDataManager>(m_store.get());
        m_shogi = std::make_unique<Shogi>();
        m_shogi->Initialize(
            PirotanShogi::GameSetup::FromSettings(PirotanShogi::GameSettings::GetInstance()),
            false);
        SetUpGame();
        m_saver->suspendGame(TestSupport::SettingsSetup(), m_shogi->turn);
        m_seen.push_back(SeenOf(*m_shogi));

        const bool vsCpu = m_case.setup.mode == GameSettings::VS_CPU;
        bool retracted = false;
        for (int ply = 0; ply < 400; ++ply) {
            SCOPED_TRACE(::testing::Message() << "ply " << ply);
            ASSERT_NO_FATAL_FAILURE(KillAndResume());
            if (!retracted && ply >= m_case.retractAtPly && m_shogi->IsPlayerTurn() &&
                m_record.moves.size() >= 2) {
                ASSERT_NO_FATAL_FAILURE(RetractAsTheMenuDoes());
                retracted = true;
            }
            const bool cpuToMove = vsCpu && !m_shogi->IsPlayerTurn();
            Testing::Ply played;
            if (cpuToMove) {
                Engine().maxDepth = m_case.setup.level;
                played = Testing::PlayCpuPly(*m_shogi, *m_ai, m_flow);
            } else {
                // In a two-player game the top player plays at the CPU level's depth.
                Engine().maxDepth =
                    m_shogi->IsSenteTurn() ? m_case.playerDepth : m_case.setup.level;
                played = Testing::PlayPlayerPly(*m_shogi, m_flow);
            }
            ASSERT_FALSE(::testing::Test::HasFailure());
            std::string why;
            ASSERT_TRUE(m_shogi->IsConsistent(&why)) << why;
            if (played.outcome != PlyOutcome::Played) {
                EXPECT_NE(m_shogi->result, Shogi::RESULT_NONE);
                EXPECT_EQ(m_flow.last, "GameOver");
                if (!played.text.empty()) {
                    m_seen.push_back(SeenOf(*m_shogi)); // the player's capture is recorded
                }
                m_outcome = played.outcome;
                break;
            }
            EXPECT_EQ(m_flow.last, !vsCpu ? "InGame" : cpuToMove ? "InGame" : "AITurn");
            m_seen.push_back(SeenOf(*m_shogi));
        }
        ASSERT_NE(m_shogi->result, Shogi::RESULT_NONE) << "the game did not end";
        EXPECT_TRUE(retracted);

        // The game-over state: the stored game is gone, its entries stay.
        m_saver->deleteSuspendGame();
        KeyValueStore fresh(m_dir.StoreFile());
        EXPECT_FALSE(SaveDataManager(&fresh).existsSuspendGame());
        EXPECT_GT(fresh.getIntegerForKey("kifu_num", 0), 0);

        ASSERT_NO_FATAL_FAILURE(ReplayTheRecord());
    }

    PlyOutcome outcome() const { return m_outcome; }
    size_t plies() const { return m_seen.size() - 1; }

private:
    // The game scene's set-up of a game: the CPU player and the refill from the engine.
    void SetUpGame() {
        m_shogi->SetSuspendStore(m_saver.get());
        m_ai = std::make_unique<AI>();
        m_ai->Initialize(GameSettings::GetInstance().level);
        m_record.Initialize(*m_shogi, m_view);
        m_record.Sync();
    }

    void KillAndResume() {
        const Seen before = SeenOf(*m_shogi);
        const std::vector<std::string> history = Engine().moveHistory;

        // A new process knows nothing of the game.
        Testing::ApplySetup(
            MakeSetup(BOARD_4, GameSettings::VS_2PLAYER, GameSettings::SENTE, 3, 7));
        TestSupport::NewEngineGame();

        auto store = std::make_unique<KeyValueStore>(m_dir.StoreFile());
        auto saver = std::make_unique<SaveDataManager>(store.get());
        ASSERT_TRUE(saver->existsSuspendGame());
        int turn = -1;
        ASSERT_TRUE(saver->resumeGame(turn, TestSupport::ResumedSetup()));
        EXPECT_EQ(Engine().moveHistory, history);
        const GameSettings& settings = GameSettings::GetInstance();
        EXPECT_EQ(settings.boardType, m_case.setup.boardType);
        EXPECT_EQ(settings.mode, m_case.setup.mode);
        EXPECT_EQ(settings.turn, m_case.setup.turn);
        EXPECT_EQ(settings.handicap, m_case.setup.handicap);
        EXPECT_EQ(settings.level, m_case.setup.level);

        // The initial state of the resumed game.
        auto resumed = std::make_unique<Shogi>();
        resumed->turn = turn;
        resumed->Initialize(
            PirotanShogi::GameSetup::FromSettings(PirotanShogi::GameSettings::GetInstance()), true);
        Engine().Initialize(true, settings.boardType);
        m_store.reset();
        m_store = std::move(store);
        m_saver = std::move(saver);
        m_shogi = std::move(resumed);
        SetUpGame();
        ASSERT_EQ(SeenOf(*m_shogi), before);
        std::string why;
        ASSERT_TRUE(m_shogi->IsConsistent(&why)) << why;
    }

    // The retract command of the game menu: the record takes back the player's move and the
    // reply, and the game goes on from there.
    void RetractAsTheMenuDoes() {
        m_record.Initialize(*m_shogi, m_view);
        ASSERT_TRUE(m_record.CanRetract());
        const size_t count = m_record.moves.size();
        ASSERT_TRUE(m_record.Retract());
        EXPECT_EQ(Engine().moveHistory.size(), count - 2);
        m_seen.resize(m_seen.size() - 2);
        EXPECT_EQ(SeenOf(*m_shogi), m_seen.back());
        std::string why;
        EXPECT_TRUE(m_shogi->IsConsistent(&why)) << why;
    }

    // The replay after the game: back to the start and forward again, every position as the
    // running game showed it.
    void ReplayTheRecord() {
        m_record.Initialize(*m_shogi, m_view);
        ASSERT_EQ(m_record.moves.size() + 1, m_seen.size());
        const int removalsBefore = m_view.lastMarkRemovals;
        while (m_record.Prev()) {
            const size_t shown = static_cast<size_t>(m_record.currentIndex + 1);
            Seen expected = m_seen[shown];
            ASSERT_EQ(SeenOf(*m_shogi), expected) << "back at " << shown;
            std::string why;
            ASSERT_TRUE(m_shogi->IsConsistent(&why)) << why;
        }
        EXPECT_EQ(m_record.currentIndex, -1);
        EXPECT_EQ(m_shogi->lastMovePoint, Point::None());
        EXPECT_EQ(m_view.lastMarkRemovals, removalsBefore + 1);
        while (m_record.Next()) {
            ASSERT_EQ(SeenOf(*m_shogi), m_seen[m_record.currentIndex + 1]);
        }
        EXPECT_TRUE(m_record.IsLastIndex());
        EXPECT_EQ(Engine().moveHistory, m_record.moves);
    }

    GameCase m_case;
    Testing::StoreDir m_dir;
    std::unique_ptr<KeyValueStore> m_store;
    std::unique_ptr<SaveDataManager> m_saver;
    std::unique_ptr<Shogi> m_shogi;
    std::unique_ptr<AI> m_ai;
    KifuPlayer m_record;
    CountingKifuView m_view;
    Testing::RecordingTurnFlow m_flow;
    std::vector<Seen> m_seen; // after 0, 1, 2 ... recorded plies
    PlyOutcome m_outcome = PlyOutcome::Played;
};

TEST(WholeGameTest, CpuGamesOnEveryBoardSurviveAKillAfterEveryPly) {
    using GS = GameSettings;
    const GameCase cases[] = {
        {"4 x 4", MakeSetup(BOARD_4, GS::VS_CPU, GS::SENTE, 2), 1, 2},
        {"5 x 5", MakeSetup(BOARD_5, GS::VS_CPU, GS::SENTE, 2), 1, 4},
        {"5 x 6", MakeSetup(BOARD_56, GS::VS_CPU, GS::SENTE, 2), 1, 6},
        {"9 x 9", MakeSetup(BOARD_9, GS::VS_CPU, GS::SENTE, 2), 1, 10},
        {"5 x 5, CPU first", MakeSetup(BOARD_5, GS::VS_CPU, GS::GOTE, 1), 2, 4},
        {"9 x 9, CPU gives a bishop", MakeSetup(BOARD_9, GS::VS_CPU, GS::SENTE, 2, 11), 1, 6},
        {"9 x 9, two players", MakeSetup(BOARD_9, GS::VS_2PLAYER, GS::SENTE, 2), 1, 6},
    };
    for (const GameCase& c : cases) {
        SCOPED_TRACE(c.name);
        WholeGame game(c);
        game.Play();
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        RecordProperty(c.name, std::to_string(game.plies()) + " plies");
    }
}

} // namespace
} // namespace PirotanShogi
