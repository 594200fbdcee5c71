/*
 * Checks that a game put into the store by SaveDataManager comes back whole in a later run, and
 * that a stored game with a fault is refused without changing anything. Most tests go the same
 * way: Store puts settings and moves into the process-wide singletons and calls suspendGame,
 * Restart overwrites those singletons and opens a second KeyValueStore on the same file, and
 * existsSuspendGame and resumeGame are judged on that. Since the singletons are shared, Restart
 * has to come before the resume, or the old values would still be there to be found. Direct edits
 * of the store need a flush before Restart. The last test kills a writing child process instead of
 * restarting.
 */
#include "save/SaveDataManager.h"
#include "support/SettingsSetup.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/CShogiEngine.h"
#include "engine/Kyokumen.h"
#include "engine/USI.h"
#include "platform/services/KeyValueStore.h"
#include "rules/AI.h"
#include "rules/RecordCheck.h"
#include "rules/Shogi.h"
#include "support/KilledChild.h"
#include "support/board/BoardFromMoves.h"
#include "support/board/SelfPlay.h"
#include "tests/save/SaveTestSupport.h"

namespace PirotanShogi {
namespace {

using Platform::KeyValueStore;
using Moves = std::vector<std::string>;

// One engine object serves the whole process, so its record carries over from step to step until
// NewEngineGame or a new move history replaces it.
ShogiEngine::CShogiEngine& Engine() {
    return ShogiEngine::CShogiEngine::GetInstance();
}

using Testing::MakeSetup;

// Every entry a stored game may have, as text, to see that nothing was changed.
std::vector<std::string> Entries(KeyValueStore& store) {
    std::vector<std::string> entries;
    for (const char* key : {"suspend_data_exists", "game_settings_game_mode",
                            "game_settings_cpu_level", "game_settings_handicap",
                            "game_settings_turn", "game_settings_board_type", "kifu_num", "turn"}) {
        entries.push_back(std::string(key) + "=" +
                          std::to_string(store.getIntegerForKey(key, -12345)));
    }
    // Twelve slots reach past the longest record compared this way, which has five moves with
    // kifu_num at most raised to ask for a sixth, so a move written beyond the record would show
    // too.
    for (int i = 0; i < 12; ++i) {
        const std::string key = "kifu:" + std::to_string(i);
        entries.push_back(key + "=" + store.getStringForKey(key, "<none>"));
    }
    return entries;
}

class StoredGameTest : public ::testing::Test {
protected:
    // Stores a game as the game does: settings and engine record in place, then suspendGame.
    void Store(const Testing::GameSetup& setup, const Moves& moves, int turn) {
        Testing::ApplySetup(setup);
        TestSupport::NewEngineGame();
        // SetMoveHistory gets a named, mutable copy because the caller's list is const and may be
        // used again.
        Moves copy = moves;
        Engine().SetMoveHistory(copy);
        // The turn is passed on as given, without a check against the number of moves; the "turn
        // off by one" case depends on that to store 6 with five moves.
        SaveDataManager(store.get()).suspendGame(TestSupport::SettingsSetup(), turn);
    }
    // A fresh process: other settings, an empty engine record, a fresh store object.
    std::unique_ptr<KeyValueStore> Restart() {
        // These values are the mark of a game that was not resumed: the refusal tests expect to
        // find BOARD_4, VS_2PLAYER and level 3 still in place, and the tests of a good resume
        // expect them replaced.
        Testing::ApplySetup(MakeSetup(BOARD_4, GameSettings::VS_2PLAYER, GameSettings::SENTE, 3));
        TestSupport::NewEngineGame();
        // The fixture's own store object may still be open at this point, so the new one sees only
        // what has reached the file.
        return std::make_unique<KeyValueStore>(dir.StoreFile());
    }

    // The folder has to be declared before the store: the store's initializer asks it for the
    // path, and destruction in reverse order closes the store before the folder is removed.
    Testing::StoreDir dir;
    std::unique_ptr<KeyValueStore> store = std::make_unique<KeyValueStore>(dir.StoreFile());
};

TEST_F(StoredGameTest, AFreshGameWithTheCpuToMoveFirstResumesAtTurnOne) {
    // The last two numbers are level 4 and handicap 3, which is SENTE_HISYA below. This is the one
    // resumable game here whose turn differs from its number of moves: no moves, yet turn 1, as
    // the player is Gote and the CPU opens.
    Store(MakeSetup(BOARD_5, GameSettings::VS_CPU, GameSettings::GOTE, 4, 3), {}, 1);
    // An empty record is stored as an explicit count of 0, with no move entry beside it.
    EXPECT_EQ(store->getIntegerForKey("kifu_num", -1), 0);
    EXPECT_EQ(store->getStringForKey("kifu:0", "<none>"), "<none>");

    auto fresh = Restart();
    SaveDataManager saver(fresh.get());
    ASSERT_TRUE(saver.existsSuspendGame());
    int turn = -1;
    ASSERT_TRUE(saver.resumeGame(turn, TestSupport::ResumedSetup()));
    EXPECT_EQ(turn, 1);
    EXPECT_TRUE(Engine().moveHistory.empty());
    // All five settings come back, whatever was chosen since.
    const GameSettings& settings = GameSettings::GetInstance();
    EXPECT_EQ(settings.mode, GameSettings::VS_CPU);
    EXPECT_EQ(settings.level, 4);
    EXPECT_EQ(settings.handicap, GameSettings::SENTE_HISYA);
    EXPECT_EQ(settings.turn, GameSettings::GOTE);
    EXPECT_EQ(settings.boardType, BOARD_5);
}

// A game at a strong level comes back at that level, and the CPU goes on with the strong
// search: its move is one the game records.
TEST_F(StoredGameTest, AGameAtAStrongLevelResumesAtIt) {
    // None of these equals the level 3 that Restart sets, so the level found afterwards must have
    // come from the store.
    for (int level : {6, 7, 8}) {
        SCOPED_TRACE(level);
        Store(MakeSetup(BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE, level), {"7g7f"}, 1);
        auto fresh = Restart();
        SaveDataManager saver(fresh.get());
        int turn = -1;
        // Held by reference, so that what resumeGame writes into the setup can be read here
        // afterwards; the level has to arrive both in it and in the GameSettings singleton.
        PirotanShogi::GameSetup& setup = TestSupport::ResumedSetup();
        ASSERT_TRUE(saver.resumeGame(turn, setup));
        EXPECT_EQ(turn, 1);
        EXPECT_EQ(setup.level, level);
        EXPECT_EQ(GameSettings::GetInstance().level, level);
        AI ai;
        ai.Initialize(setup.level);
        EXPECT_TRUE(ai.Limits().strong);
        std::vector<Point> points;
        ASSERT_TRUE(ai.Think(points));
        // Think leaves its choice in bestTe. The move is appended to a copy of the game, and the
        // whole record is then checked, so an illegal choice fails as the last move of an
        // otherwise good record.
        ShogiEngine::EngineGame game = Engine().Game();
        game.moves.push_back(ShogiEngine::USI::TeToUsi(Engine().bestTe));
        std::string why;
        EXPECT_TRUE(CheckRecord(game, &why)) << why;
    }
}

TEST_F(StoredGameTest, AShorterRecordLeavesStaleEntriesThatAreNeverRead) {
    const auto setup = MakeSetup(BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE);
    Store(setup, {"7g7f", "3c3d", "8h2b+", "3a2b"}, 4);
    // Storing two moves over four rewrites kifu:0 and kifu:1 and sets kifu_num to 2, while kifu:2
    // and kifu:3 keep the old texts.
    Store(setup, {"7g7f", "3c3d"}, 2); // after a retraction
    EXPECT_EQ(store->getIntegerForKey("kifu_num", -1), 2);
    EXPECT_EQ(store->getStringForKey("kifu:3", ""), "3a2b");

    auto fresh = Restart();
    int turn = 0;
    ASSERT_TRUE(SaveDataManager(fresh.get()).resumeGame(turn, TestSupport::ResumedSetup()));
    // Only kifu_num bounds the reading. Going on for as long as entries exist would bring "8h2b+"
    // and "3a2b" back into a game that had retracted them.
    EXPECT_EQ(Engine().moveHistory, (Moves{"7g7f", "3c3d"}));
    EXPECT_EQ(turn, 2);
}

TEST_F(StoredGameTest, ADeletedGameIsGoneButItsEntriesStay) {
    Store(MakeSetup(BOARD_9, GameSettings::VS_2PLAYER, GameSettings::SENTE), {"7g7f"}, 1);
    SaveDataManager saver(store.get());
    EXPECT_TRUE(saver.existsSuspendGame());
    // Deleting takes back only the mark "suspend_data_exists"; the count, the moves and the
    // settings (VS_2PLAYER is stored as 1) can still be read below, so no code may take their
    // presence for a stored game.
    saver.deleteSuspendGame();
    auto fresh = Restart();
    SaveDataManager after(fresh.get());
    EXPECT_FALSE(after.existsSuspendGame());
    EXPECT_EQ(fresh->getIntegerForKey("kifu_num", -1), 1);
    EXPECT_EQ(fresh->getStringForKey("kifu:0", ""), "7g7f");
    EXPECT_EQ(fresh->getIntegerForKey("game_settings_game_mode", -1), 1);
}

TEST_F(StoredGameTest, DamagedStoredGamesAreNotResumed) {
    struct Case {
        const char* name;
        Testing::GameSetup setup;
        Moves moves;
        int turn;
        std::function<void(KeyValueStore&)> damage; // applied after storing, may be empty
        const char* reason;                         // part of the log line
    };
    using GS = GameSettings;
    const auto full = MakeSetup(BOARD_9, GS::VS_CPU, GS::SENTE);
    // The record holds a capture with promotion, a recapture and a drop of the bishop won, so one
    // game serves many kinds of damage. Indexes start at 0 with Sente, so kifu:1 is Gote's move:
    // "2g2f" there moves a Sente pawn on the wrong turn.
    const Moves game = {"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e"};
    auto setInt = [](const char* key, int value) {
        // Only the pointers are captured, so key and value must outlive the case table; the string
        // literals passed in do.
        return [=](KeyValueStore& s) { s.setIntegerForKey(key, value); };
    };
    auto setText = [](const char* key, const char* value) {
        return [=](KeyValueStore& s) { s.setStringForKey(key, value); };
    };
    // Each case breaks one thing in a game that is otherwise consistent, so the logged reason can
    // be tied to it. Cases with a null damage function are wrong as stored: on BOARD_5 the pawn
    // walks 5d, 5c, 5b and enters 5a without the "+", and on BOARD_4 the pawn from 1d ends by
    // capturing on 1a.
    const Case cases[] = {
        {"board type 4", full, game, 5, setInt("game_settings_board_type", 4), "board type 4"},
        {"board type -1", full, game, 5, setInt("game_settings_board_type", -1), "board type"},
        {"mode 5", full, game, 5, setInt("game_settings_game_mode", 5), "game mode 5"},
        {"handicap 19", full, game, 5, setInt("game_settings_handicap", 19), "handicap 19"},
        {"handicap -3", full, game, 5, setInt("game_settings_handicap", -3), "handicap -3"},
        {"turn setting 2", full, game, 5, setInt("game_settings_turn", 2), "turn setting 2"},
        {"negative kifu_num", full, game, 5, setInt("kifu_num", -1), "kifu_num -1"},
        {"absurd kifu_num", full, game, 5, setInt("kifu_num", 1 << 30), "kifu_num"},
        {"kifu_num as text", full, game, 5, setText("kifu_num", "five"),
         "\"kifu_num\" is not an integer"},
        {"mode as text", full, game, 5, setText("game_settings_game_mode", "one"),
         "\"game_settings_game_mode\" is not an integer"},
        {"move as a number", full, game, 5, setInt("kifu:1", 5), "\"kifu:1\" is not a string"},
        {"turn off by one", full, game, 6, nullptr, "turn 6 does not match 5 moves"},
        {"more moves than entries", full, game, 5,
         [](KeyValueStore& s) {
             // Count and turn are raised together. With the count alone at 6, the turn would no
             // longer match it and could be the reason for the refusal, instead of the absent
             // kifu:5, which reads as an empty text.
             s.setIntegerForKey("kifu_num", 6);
             s.setIntegerForKey("turn", 6);
         },
         "move 5 \"\" is not a move text"},
        {"garbled move text", full, game, 5, setText("kifu:2", "8h2b*"), "is not a move text"},
        {"trailing text", full, game, 5, setText("kifu:0", "7g7fx"), "is not a move text"},
        {"control characters", full, game, 5, setText("kifu:1", "3c\n3d"),
         "move 1 \"3c?3d\" is not a move text"},
        {"move from an empty square", full, game, 5, setText("kifu:1", "5e5d"),
         "does not start on a piece of the side to move"},
        {"move of the wrong side", full, game, 5, setText("kifu:1", "2g2f"),
         "does not start on a piece"},
        {"impossible promotion", full, game, 5, setText("kifu:0", "7g7f+"),
         "promotes where no promotion is possible"},
        {"drop from an empty hand", full, game, 5, setText("kifu:0", "P*5e"),
         "drops a piece the side to move does not hold"},
        {"drop onto a piece", full, game, 5, setText("kifu:4", "B*5a"),
         "drops where the piece may not be dropped"},
        {"missing forced promotion",
         MakeSetup(BOARD_5, GS::VS_2PLAYER, GS::SENTE),
         {"5d5c", "1b1c", "5c5b", "1c1d", "5b5a"},
         5,
         nullptr,
         "must promote"},
        {"a taken king",
         MakeSetup(BOARD_4, GS::VS_2PLAYER, GS::SENTE),
         {"1d1c", "3a3b", "1c1b", "3b3c", "1b1a"},
         5,
         nullptr,
         "takes a king"},
        {"a move onto a wall",
         MakeSetup(BOARD_4, GS::VS_2PLAYER, GS::SENTE),
         {"4d5d"},
         1,
         nullptr,
         "is not a move of that piece"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file, and nothing clears it between them. Store overwrites what the
        // previous case damaged, but kifu:5 stays absent only because no case stores a sixth move;
        // a longer record added above "more moves than entries" would break that case.
        store = std::make_unique<KeyValueStore>(dir.StoreFile());
        Store(c.setup, c.moves, c.turn);
        if (c.damage) {
            c.damage(*store);
            // Restart opens another store object on the file, so the damage must be written out
            // first.
            store->flush();
        }
        const std::vector<std::string> before = Entries(*store);

        auto fresh = Restart();
        SaveDataManager saver(fresh.get());
        // Capturing starts after the damage and the restart, so the count of two below covers just
        // the two questions.
        Testing::LogLines log;
        EXPECT_FALSE(saver.existsSuspendGame());
        // 77 matches no turn used here, so finding it afterwards shows that a refused resume
        // leaves the caller's variable alone.
        int turn = 77;
        EXPECT_FALSE(saver.resumeGame(turn, TestSupport::ResumedSetup()));

        // One line for each question, naming the fault; nothing changed anywhere.
        ASSERT_EQ(log.lines.size(), 2u);
        for (const std::string& line : log.lines) {
            EXPECT_EQ(line.rfind("SaveDataManager: ", 0), 0u) << line;
        }
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
        EXPECT_EQ(turn, 77);
        EXPECT_TRUE(Engine().moveHistory.empty());
        // The values set by Restart must survive: a resume that applied the settings before
        // finding the fault in the moves would be caught here.
        EXPECT_EQ(GameSettings::GetInstance().boardType, BOARD_4);
        EXPECT_EQ(GameSettings::GetInstance().mode, GameSettings::VS_2PLAYER);
        EXPECT_EQ(GameSettings::GetInstance().level, 3);
        EXPECT_EQ(Entries(*fresh), before);
    }
}

// resumeGame restores only what existsSuspendGame offers: a deleted game, or a mark that is
// no integer, is refused with one log line and changes nothing.
TEST_F(StoredGameTest, ADeletedGameIsNotResumed) {
    const auto setup = MakeSetup(BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE);
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> mark;
        const char* reason;
    };
    const Case cases[] = {
        {"deleted", [](KeyValueStore& s) { SaveDataManager(&s).deleteSuspendGame(); },
         "\"suspend_data_exists\" is 0"},
        {"mark as text", [](KeyValueStore& s) { s.setStringForKey("suspend_data_exists", "yes"); },
         "\"suspend_data_exists\" is not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Storing again sets the mark anew, so the second case starts from a whole game although
        // the first one deleted it.
        Store(setup, {"7g7f", "3c3d"}, 2);
        c.mark(*store);
        store->flush();
        auto fresh = Restart();
        SaveDataManager saver(fresh.get());
        // Asked before the log is captured, so the single line counted below belongs to resumeGame
        // alone.
        EXPECT_FALSE(saver.existsSuspendGame());
        Testing::LogLines log;
        int turn = 77;
        EXPECT_FALSE(saver.resumeGame(turn, TestSupport::ResumedSetup()));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("SaveDataManager: "), std::string::npos);
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
        EXPECT_EQ(turn, 77);
        EXPECT_TRUE(Engine().moveHistory.empty());
        EXPECT_EQ(GameSettings::GetInstance().boardType, BOARD_4);
        EXPECT_EQ(GameSettings::GetInstance().mode, GameSettings::VS_2PLAYER);
    }
}

// A stored text longer than any move text is refused as soon as it is met, and reading stops
// there: a record of 64 texts of 1 MB each is judged by its first one, without the process
// taking in the rest.
TEST_F(StoredGameTest, AnOversizedMoveTextIsRefusedAtTheFirstOne) {
    // Count and turn agree and kifu:0 is a good move, so the reader gets as far as kifu:1, the
    // first of the 63 oversized texts.
    const int count = 64;
    store->setIntegerForKey("suspend_data_exists", 1);
    store->setIntegerForKey("game_settings_game_mode", GameSettings::VS_2PLAYER);
    store->setIntegerForKey("game_settings_board_type", BOARD_9);
    store->setIntegerForKey("kifu_num", count);
    store->setIntegerForKey("turn", count);
    store->setStringForKey("kifu:0", "7g7f");
    // Writes the first entries out, so that the direct connection below finds the table in the
    // file.
    store->flush();
    {
        // The huge texts go straight into the file, one buffer reused.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.StoreFile().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* insert = nullptr;
        // One transaction around the inserts makes them a single commit instead of 63.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries VALUES (?1, ?2)", -1, &insert,
                           nullptr);
        // The buffer is shared because ru_maxrss is a peak that does not fall again: if the setup
        // itself had held 63 MiB, a reader taking in as much would no longer raise the peak, and
        // the check would prove nothing.
        const std::string huge(1 << 20, 'x');
        for (int i = 1; i < count; ++i) {
            const std::string key = "kifu:" + std::to_string(i);
            // The key dies at the end of each pass, so SQLite is told to copy it; the large text
            // outlives the statement, so it is bound without a copy.
            sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, huge.data(), static_cast<int>(huge.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    auto fresh = Restart();
    SaveDataManager saver(fresh.get());
    Testing::LogLines log;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_FALSE(saver.existsSuspendGame());
    int turn = 0;
    EXPECT_FALSE(saver.resumeGame(turn, TestSupport::ResumedSetup()));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // Linux gives ru_maxrss in KiB, so the limit is 16 MiB: ample for looking at one text of 1 MiB
    // in each of the two calls, but far below the 63 MiB of the full record.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "KiB taken in while judging";
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("move 1 is longer than any move text"), std::string::npos)
        << log.lines[0];
    EXPECT_TRUE(Engine().moveHistory.empty());
}

// Asking whether a stored game exists checks its record without touching the game in play:
// the engine's position and fields and the settings are exactly as they were.
TEST_F(StoredGameTest, AskingForAStoredGameChangesNothingOfTheGameInPlay) {
    // The stored game differs from the one in play in board, mode, side, level, handicap and
    // moves, so anything that leaks from the check into the singletons would show.
    Store(MakeSetup(BOARD_5, GameSettings::VS_2PLAYER, GameSettings::SENTE, 3), {"5d5c", "1b1c"},
          2);
    // A game in play on another board, its position mid-game.
    Testing::ApplySetup(
        MakeSetup(BOARD_9, GameSettings::VS_CPU, GameSettings::GOTE, 4, GameSettings::SENTE_KAKU));
    TestSupport::NewEngineGame();
    Moves inPlay = {"3c3d", "7g7f", "4c4d"};
    Engine().SetMoveHistory(inPlay);
    // Builds the engine's position from the record just set; without this there would be no
    // mid-game position to compare.
    ASSERT_TRUE(Engine().CommandPosition());
    // A copy by value, whereas `now` further down refers to the live object, so the comparison is
    // between before and after.
    const ShogiEngine::Kyokumen position = ShogiEngine::Kyokumen::GetInstance();
    // Both helpers read the singletons anew on each call, so calling them again after the question
    // gives the values of that moment.
    auto fields = [] {
        const auto& e = Engine();
        return std::vector<int>{e.firstSide, e.sideToMove,   e.startPly, e.depth,
                                e.maxDepth,  e.alpha,        e.beta,     e.score,
                                e.result,    e.movesApplied, e.boardType};
    };
    auto settings = [] {
        const GameSettings& g = GameSettings::GetInstance();
        return std::vector<int>{g.mode, g.level, g.handicap, g.turn, g.boardType};
    };
    const std::vector<int> fieldsBefore = fields();
    const std::vector<int> settingsBefore = settings();

    ASSERT_TRUE(SaveDataManager(store.get()).existsSuspendGame());
    const ShogiEngine::Kyokumen& now = ShogiEngine::Kyokumen::GetInstance();
    EXPECT_EQ(std::memcmp(now.board, position.board, sizeof now.board), 0);
    EXPECT_EQ(std::memcmp(now.haveKoma, position.haveKoma, sizeof now.haveKoma), 0);
    EXPECT_EQ(now.evalCount, position.evalCount);
    EXPECT_EQ(fields(), fieldsBefore);
    EXPECT_EQ(settings(), settingsBefore);
    EXPECT_EQ(Engine().moveHistory, inPlay);
}

TEST_F(StoredGameTest, AMissingModeIsNoModeButAnOutOfRangeLevelIsBroughtBack) {
    // A store written without the mode entry reads it as 2.
    store->setIntegerForKey("suspend_data_exists", 1);
    // The mode is absent only because the fixture's store is new for each test. This part has to
    // stay ahead of the Store calls below, which write a mode.
    store->setIntegerForKey("game_settings_board_type", BOARD_9);
    store->flush();
    {
        Testing::LogLines log;
        EXPECT_FALSE(SaveDataManager(store.get()).existsSuspendGame());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("game mode 2"), std::string::npos) << log.lines[0];
    }

    const auto setup = MakeSetup(BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE);
    // Unlike a bad mode, a bad level does not cost the player the game: -1 becomes 1, not 0,
    // although 0 is a level of its own, and 9 becomes LEVEL_MAX.
    for (int stored : {-1, 9}) {
        SCOPED_TRACE(stored);
        Store(setup, {"7g7f"}, 1);
        store->setIntegerForKey("game_settings_cpu_level", stored);
        store->flush();
        auto fresh = Restart();
        SaveDataManager saver(fresh.get());
        Testing::LogLines log;
        ASSERT_TRUE(saver.existsSuspendGame());
        int turn = 0;
        ASSERT_TRUE(saver.resumeGame(turn, TestSupport::ResumedSetup()));
        EXPECT_EQ(GameSettings::GetInstance().level, stored < 1 ? 1 : GameSettings::LEVEL_MAX);
        // The question and the resume together give one line about the level, not one each.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("level"), std::string::npos);
    }
}

// A game against the first CPU keeps its seed: resumed, the CPU plays on exactly as the game
// in play would have. A game stored before there was a seed still resumes, at its level.
TEST_F(StoredGameTest, TheFirstCpuPlaysOnTheSameWayAfterAResume) {
    const Moves played = {"1d1c", "3a3b", "1c1b"}; // the CPU to move
    // Thinks on whatever record the engine holds and packs the chosen move into one number, from *
    // 1000 + to, or -1 when none is found. The AI is new on each call, so equal seeds and equal
    // records must lead to equal moves.
    auto cpuMove = [](uint32_t seed) {
        AI ai;
        ai.Initialize(0, seed);
        std::vector<Point> points;
        const bool found = ai.Think(points);
        return found ? Engine().bestTe.from * 1000 + Engine().bestTe.to : -1;
    };
    const auto setup = MakeSetup(BOARD_4, GameSettings::VS_CPU, GameSettings::SENTE, 0);
    // The second seed, 4275878552, is above the largest signed 32-bit value, 2147483647, so it
    // comes back right only if the top bit survives the store.
    for (uint32_t seed : {7u, 0xfedcba98u}) {
        SCOPED_TRACE(seed);
        Testing::ApplySetup(setup);
        TestSupport::NewEngineGame();
        Moves copy = played;
        Engine().SetMoveHistory(copy);
        GameSetup stored = TestSupport::SettingsSetup();
        stored.cpuSeed = seed;
        SaveDataManager(store.get()).suspendGame(stored, 3);
        // The comparison move has to be found before Restart, which replaces the engine's record.
        const int inPlay = cpuMove(seed);
        auto fresh = Restart();
        int turn = 0;
        GameSetup resumed;
        ASSERT_TRUE(SaveDataManager(fresh.get()).resumeGame(turn, resumed));
        EXPECT_EQ(resumed.level, 0);
        EXPECT_EQ(resumed.cpuSeed, seed);
        // Uses the seed and the record that resumeGame brought back, so a loss in either can show
        // as a different move.
        EXPECT_EQ(cpuMove(resumed.cpuSeed), inPlay);
    }

    // The entries of an older game: no seed, a level of 2.
    Testing::StoreDir older;
    {
        // The inner scope closes this store before the file is opened again for the resume.
        KeyValueStore old(older.StoreFile());
        old.setIntegerForKey("suspend_data_exists", 1);
        old.setIntegerForKey("game_settings_game_mode", GameSettings::VS_CPU);
        old.setIntegerForKey("game_settings_cpu_level", 2);
        old.setIntegerForKey("game_settings_handicap", 0);
        old.setIntegerForKey("game_settings_turn", GameSettings::SENTE);
        old.setIntegerForKey("game_settings_board_type", BOARD_5);
        old.setIntegerForKey("kifu_num", 1);
        old.setStringForKey("kifu:0", "5d5c");
        old.setIntegerForKey("turn", 1);
        old.flush();
    }
    // Called only to reset the settings and the engine; the store it returns is on the fixture's
    // file and is dropped at once.
    Restart();
    KeyValueStore old(older.StoreFile());
    int turn = 0;
    GameSetup resumed;
    // Starts from a nonzero seed, so the 0 expected below shows that resumeGame sets the field
    // when the entry is missing, not that it left it alone.
    resumed.cpuSeed = 5;
    ASSERT_TRUE(SaveDataManager(&old).resumeGame(turn, resumed));
    EXPECT_EQ(turn, 1);
    EXPECT_EQ(resumed.level, 2);
    EXPECT_EQ(resumed.cpuSeed, 0u);
    EXPECT_EQ(Engine().moveHistory, Moves{"5d5c"});
}

// The writer's whole life: the same CPU game over and over, stored after every ply, each
// stored ply count reported through the pipe, until it is killed.
[[noreturn]] void PlayAndStoreForever(const std::string& path, int reportFd) {
    // One store and one saver last through all the games, so each new game is stored over the
    // longer record of the one before, and a kill can also fall on that change.
    KeyValueStore store(path);
    SaveDataManager saver(&store);
    for (;;) {
        Shogi shogi;
        if (!Testing::SetBoardFromMoves(
                shogi, MakeSetup(BOARD_9, GameSettings::VS_CPU, GameSettings::SENTE, 1), {})) {
            // _exit ends the process at once, without destructors or exit handlers; the code 2
            // tells a failed setup from the 1 of a failed report.
            _exit(2);
        }
        shogi.SetSuspendStore(&saver);
        AI ai;
        ai.Initialize(1);
        Testing::RecordingTurnFlow flow;
        // Stores the opening position before any ply, so the file changes from the finished game
        // to the new one in a save of its own.
        saver.suspendGame(TestSupport::SettingsSetup(), shogi.turn);
        for (int ply = 0; ply < 60 && shogi.result == Shogi::RESULT_NONE; ++ply) {
            const Testing::Ply played = shogi.IsSenteTurn() ? Testing::PlayPlayerPly(shogi, flow)
                                                            : Testing::PlayCpuPly(shogi, ai, flow);
            if (played.outcome != Testing::PlyOutcome::Played) {
                break;
            }
            const int stored = shogi.turn;
            // The report goes out only after the ply has been played and stored, so a number in
            // the pipe means that at least that save was finished. An int is small enough for a
            // pipe to take it whole or not at all.
            if (write(reportFd, &stored, sizeof stored) != sizeof stored) {
                _exit(1);
            }
        }
    }
}

// A game killed at any moment leaves a stored game that resumes: never half of one ply's
// entries and half of the next.
TEST_F(StoredGameTest, AKilledGameAlwaysLeavesAUsableStoredGame) {
    // Closes this process's connection before a child writes to the file. In the loop, `fresh` is
    // closed at the end of each round for the same reason.
    store.reset();
    const std::string path = dir.StoreFile();
    std::mt19937 random(20250101u);
    // Delays of 2 to 40 ms let the kill fall at different points of the writing. The rounds share
    // one file, so each child starts from what the last kill left behind.
    std::uniform_int_distribution<int> delayUs(2000, 40000);
    int usable = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const TestSupport::KilledChild run =
            TestSupport::RunAndKill([&path](int reportFd) { PlayAndStoreForever(path, reportFd); },
                                    std::chrono::microseconds(delayUs(random)));
        ASSERT_TRUE(run.started);
        if (run.reports.empty()) {
            // Without a report it is unknown whether any save was finished, so the round cannot
            // demand a stored game.
            continue; // killed before its first stored ply
        }
        auto fresh = Restart();
        SaveDataManager saver(fresh.get());
        ASSERT_TRUE(saver.existsSuspendGame());
        int turn = -1;
        ASSERT_TRUE(saver.resumeGame(turn, TestSupport::ResumedSetup()));
        // The player is Sente, so turn and move count must be equal; a count from one ply beside a
        // turn from the next would break this or be refused by resumeGame already.
        EXPECT_EQ(static_cast<size_t>(turn), Engine().moveHistory.size());
        ++usable;
    }
    // Rounds without a report are skipped, so at least one must have been judged for the test to
    // mean anything.
    EXPECT_GT(usable, 0);
}

} // namespace
} // namespace PirotanShogi
