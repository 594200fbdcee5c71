// Whole 9x9 games played through the game scene, their KIF records read back by tsshogi (the
// library ShogiHome reads records with): the same start, the same moves, the right result,
// and every move line written exactly as tsshogi writes that move.
#include "GameTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/CShogiEngine.h"
#include "engine/Search.h"
#include "engine/USI.h"
#include "game/KifuRecorder.h"
#include "platform/backend/headless/Headless.h"
#include "rules/Shogi.h"
#include "rules/UsiMove.h"
#include "support/board/BoardText.h"

namespace GameTest {
namespace {

namespace fs = std::filesystem;
using ShogiEngine::CShogiEngine;
using ShogiEngine::Search;
using ShogiEngine::Te;

const char* const kStartSfen = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

// Drops by both sides, a declined promotion (move 3) and a promotion (move 7).
const char* const kOpening[] = {"7g7f", "3c3d",  "8h2b", "3a2b", "B*3a",
                                "4a3b", "3a2b+", "3b2b", "S*3h", "B*5e"};

// What tsshogi read from a record.
struct ReadBack {
    std::string error;
    std::string start;
    std::vector<std::string> moves; // USI
    std::vector<std::string> texts; // each move as tsshogi writes it in KIF
    std::string ending;             // tsshogi's special move type
    std::string endColor;           // the side to move at the ending: black or white
};

ReadBack ReadWithTsshogi(const fs::path& file) {
    ReadBack read;
    const std::string command =
        std::string("'") + SHOGI_NODE + "' '" + SHOGI_KIF_READER + "' '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        read.error = "cannot start " + command;
        return read;
    }
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "start") {
            std::getline(words >> std::ws, read.start);
        } else if (kind == "move") {
            std::string usi, text;
            words >> usi >> text;
            read.moves.push_back(usi);
            read.texts.push_back(text);
        } else if (kind == "end") {
            words >> read.ending >> read.endColor;
        } else {
            read.error += line + "\n";
        }
    }
    if (status != 0 && read.error.empty()) {
        read.error = "the reader ended with status " + std::to_string(status);
    }
    if (!read.error.empty()) {
        read.error += "(scripts/setup installs node and tsshogi)";
    }
    return read;
}

// The numbered lines of a record after its move header, without their numbers.
std::vector<std::string> MoveLines(const std::string& kif) {
    std::vector<std::string> out;
    const size_t header = kif.find("手数----指手---------消費時間--\n");
    if (header == std::string::npos) {
        return out;
    }
    std::istringstream lines(kif.substr(kif.find('\n', header) + 1));
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 5 && line[4] == ' ' && line[3] >= '0' && line[3] <= '9') {
            out.push_back(line.substr(5));
        }
    }
    return out;
}

// A USI move seen from the other end of the board (the record of a game the top side began).
std::string TurnedRound(const std::string& usi) {
    std::string out = usi;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] >= '1' && out[i] <= '9' && out[i + 1] >= 'a' && out[i + 1] <= 'i') {
            out[i] = static_cast<char>('1' + '9' - out[i]);
            out[i + 1] = static_cast<char>('a' + 'i' - out[i + 1]);
            ++i;
        }
    }
    return out;
}

class KifuReadBackTest : public GameSceneTest {
protected:
    // Plays one move by touches: a board move by two taps (the promotion question answered
    // as the text says), a drop by the hand piece and the square. Waits for the next turn.
    void PlayByTouch(const std::string& usi) {
        const std::optional<PirotanShogi::UsiMove> move = PirotanShogi::ParseUsiMove(usi);
        ASSERT_TRUE(move) << usi;
        const size_t before = CShogiEngine::GetInstance().moveHistory.size();
        if (move->isDrop) {
            const Platform::Vec2 hand = HandPoint(Board().Is1PTurn() ? 0 : 1, move->dropKind);
            ASSERT_NE(hand.x, -1.0f) << usi << ": no such piece in hand";
            Platform::Headless::tap(hand);
            Platform::Headless::step(kFrame);
            TapSquare(move->to);
        } else {
            TapMove(move->from, move->to);
            if (State() == Decide) {
                ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kPromoteButton); }, 1.0f)) << usi;
                ASSERT_TRUE(Tap(move->promote ? kPromoteButton : kStayButton)) << usi;
            }
        }
        ASSERT_TRUE(AdvanceUntil([&] { return State() != MoveKoma && State() != Decide; }, 2.0f))
            << usi;
        const std::vector<std::string>& history = CShogiEngine::GetInstance().moveHistory;
        ASSERT_EQ(history.size(), before + 1) << usi << " was not played";
        ASSERT_EQ(history.back(), usi);
    }

    // The first move of the side to move after which the other side could take its king.
    std::string FindFoul() {
        CShogiEngine& engine = CShogiEngine::GetInstance();
        EXPECT_TRUE(engine.CommandPosition());
        const int side = engine.sideToMove;
        Te moves[Search::kMaxMoves];
        int count = 0;
        Search::GenerateMove(ShogiEngine::Kyokumen::GetInstance(), side, count, moves);
        for (int i = 0; i < count; ++i) {
            Search::Move(ShogiEngine::Kyokumen::GetInstance(), side, moves[i]);
            const bool foul = Search::Check(ShogiEngine::Kyokumen::GetInstance(), 1 - side) != 0;
            Search::TakeBack(ShogiEngine::Kyokumen::GetInstance(), side, moves[i]);
            if (foul) {
                return ShogiEngine::USI::TeToUsi(moves[i]);
            }
        }
        return std::string();
    }

    void WaitForPlayer() {
        ASSERT_TRUE(AdvanceUntil([&] { return State() == InGame || State() == GameOver; }, 8.0f))
            << "stuck in state " << State();
    }

    // Waits for the game's record, checks it against tsshogi's reading and removes it.
    // `written` are the moves the record holds in the engine's coordinates; `ending` and
    // `endColor` what tsshogi must find at its end; `closing` the record's last line.
    void CheckRecord(const std::vector<std::string>& written, bool turnedRound,
                     const std::string& ending, const std::string& endColor,
                     const std::string& closing, const std::string& start = kStartSfen) {
        const fs::path folder = PirotanShogi::KifuRecorder::RecordFolder();
        auto records = [&] {
            std::vector<fs::path> files;
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder, ec)) {
                files.push_back(entry.path());
            }
            return files;
        };
        ASSERT_TRUE(AdvanceUntil([&] { return !records().empty(); }, 12.0f));
        ASSERT_EQ(records().size(), 1u);
        const fs::path file = records()[0];
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string kif = text.str();
        SCOPED_TRACE(kif);

        const ReadBack read = ReadWithTsshogi(file);
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.start, start);
        std::vector<std::string> expected;
        for (const std::string& usi : written) {
            expected.push_back(turnedRound ? TurnedRound(usi) : usi);
        }
        EXPECT_EQ(read.moves, expected);
        const std::vector<std::string> lines = MoveLines(kif);
        ASSERT_EQ(lines.size(), read.texts.size() + 1);
        for (size_t i = 0; i < read.texts.size(); ++i) {
            EXPECT_EQ(lines[i], read.texts[i]) << "move " << i + 1;
        }
        EXPECT_EQ(lines.back(), ending == "resign" ? "投了" : "反則勝ち");
        EXPECT_EQ(read.ending, ending);
        EXPECT_EQ(read.endColor, endColor);
        EXPECT_EQ(kif.substr(kif.rfind('\n', kif.size() - 2) + 1), closing + "\n");
        fs::remove(file);
    }
};

// Two players: the opening, then the bottom player resigns through the menu.
TEST_F(KifuReadBackTest, TwoPlayersWithDropsAndADeclinedPromotionResignedThroughTheMenu) {
    OpenAndStart({BOARD_9, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1});
    std::vector<std::string> played;
    for (const char* usi : kOpening) {
        ASSERT_NO_FATAL_FAILURE(PlayByTouch(usi));
        played.push_back(usi);
    }
    ASSERT_TRUE(Tap(kMenuButton));
    ASSERT_TRUE(Tap(kGiveUpButton));
    ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kDoButton); }, 1.0f));
    ASSERT_TRUE(Tap(kDoButton));
    ASSERT_EQ(State(), GameOver);
    CheckRecord(played, false, "resign", "black", "まで10手で後手の勝ち");
}

// Two players: after the opening the bottom player's king walks into the bishop's line and
// the top player takes it.
TEST_F(KifuReadBackTest, TwoPlayersTheTopPlayerTakesTheKing) {
    OpenAndStart({BOARD_9, GameSettings::VS_2PLAYER, GameSettings::SENTE, 1});
    std::vector<std::string> played(std::begin(kOpening), std::end(kOpening));
    for (const char* usi : {"5i6h", "9c9d", "6h7g"}) {
        played.push_back(usi);
    }
    for (const std::string& usi : played) {
        ASSERT_NO_FATAL_FAILURE(PlayByTouch(usi));
    }
    ASSERT_NO_FATAL_FAILURE(PlayByTouch("5e7g"));
    ASSERT_EQ(State(), GameOver);
    EXPECT_EQ(Board().result, PirotanShogi::Shogi::RESULT_2P_WIN);
    CheckRecord(played, false, "foulWin", "white", "まで13手で後手の反則勝ち");
}

// Against the CPU, which moves first (the record is turned round: the CPU is 先手): the
// player plays the engine's one-ply choice, then a move that leaves the king to be taken,
// and the CPU takes it.
TEST_F(KifuReadBackTest, TheCpuMovingFirstTakesThePlayersKing) {
    OpenAndStart({BOARD_9, GameSettings::VS_CPU, GameSettings::GOTE, 1});
    CShogiEngine& engine = CShogiEngine::GetInstance();
    ASSERT_NO_FATAL_FAILURE(WaitForPlayer());
    std::string foul;
    for (int ply = 0; State() == InGame && ply < 60; ++ply) {
        foul = ply >= 16 ? FindFoul() : std::string();
        if (!foul.empty()) {
            break;
        }
        ASSERT_TRUE(PlayEngineMoveByTouch());
        ASSERT_NO_FATAL_FAILURE(WaitForPlayer());
    }
    ASSERT_EQ(State(), InGame);
    ASSERT_FALSE(foul.empty()) << "no move of the player left the king to be taken";
    ASSERT_NO_FATAL_FAILURE(PlayByTouch(foul));
    ASSERT_NO_FATAL_FAILURE(WaitForPlayer());
    ASSERT_EQ(State(), GameOver);
    EXPECT_EQ(Board().result, PirotanShogi::Shogi::RESULT_2P_WIN);
    // The CPU's capture is played out on the board, the last move of the list; the record
    // stops before it.
    std::vector<std::string> played = engine.moveHistory;
    ASSERT_FALSE(played.empty());
    played.pop_back();
    CheckRecord(played, true, "foulWin", "black",
                "まで" + std::to_string(played.size()) + "手で先手の反則勝ち");
}

// Every handicap of the 9x9 board against the CPU: the CPU gives and moves first from the
// standard layout, the game resumes where it stood, and its record reads back in tsshogi with
// the standard handicap start, the moves played and the players named 下手 and 上手.
TEST_F(KifuReadBackTest, HandicapGamesStartFromTheStandardLayoutAndReadBack) {
    struct Case {
        int handicap;
        const char* name;
        const char* sfen;
    };
    const Case cases[] = {
        {1, "香落ち", "lnsgkgsn1/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {2, "角落ち", "lnsgkgsnl/1r7/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {3, "飛車落ち", "lnsgkgsnl/7b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {4, "飛香落ち", "lnsgkgsn1/7b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {5, "二枚落ち", "lnsgkgsnl/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {6, "四枚落ち", "1nsgkgsn1/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {7, "六枚落ち", "2sgkgs2/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {8, "八枚落ち", "3gkg3/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {9, "十枚落ち", "4k4/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    };
    CShogiEngine& engine = CShogiEngine::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAndStart({BOARD_9, GameSettings::VS_CPU, GameSettings::GOTE, 1, c.handicap});
        // The layout before any move is the standard one, the CPU to move.
        ASSERT_EQ(State(), AITurn);
        std::istringstream parts(c.sfen);
        std::string board, side, hands, ply, why;
        parts >> board >> side >> hands >> ply;
        ShogiEngine::SfenPosition expected;
        ASSERT_TRUE(ShogiEngine::USI::ReadSfen(board, side, hands, ply, expected, why)) << why;
        ASSERT_TRUE(engine.CommandPosition());
        const ShogiEngine::Kyokumen& now = ShogiEngine::Kyokumen::GetInstance();
        EXPECT_TRUE(std::equal(std::begin(now.board), std::end(now.board),
                               std::begin(expected.position.board)));
        // The giver's move, the player's, the giver's again.
        ASSERT_NO_FATAL_FAILURE(WaitForPlayer());
        ASSERT_EQ(engine.moveHistory.size(), 1u);
        ASSERT_TRUE(PlayEngineMoveByTouch());
        ASSERT_NO_FATAL_FAILURE(WaitForPlayer());
        ASSERT_EQ(engine.moveHistory.size(), 3u);
        // Interrupted and resumed: the same position, the player to move.
        const std::string position = PirotanShogi::Testing::BoardToText(Board());
        const std::vector<std::string> played = engine.moveHistory;
        Reopen();
        ASSERT_TRUE(AdvanceUntilState(InGame, 8.0f));
        EXPECT_EQ(PirotanShogi::Testing::BoardToText(Board()), position);
        EXPECT_EQ(engine.moveHistory, played);
        ASSERT_TRUE(Tap(kMenuButton));
        ASSERT_TRUE(Tap(kGiveUpButton));
        ASSERT_TRUE(AdvanceUntil([&] { return IsShown(kDoButton); }, 1.0f));
        ASSERT_TRUE(Tap(kDoButton));
        ASSERT_EQ(State(), GameOver);
        CheckRecord(played, false, "resign", "black", "まで3手で上手の勝ち", c.sfen);
    }
}

} // namespace
} // namespace GameTest
