/*
 * Lets the engine play against itself, formats the game as KIF and checks each written move
 * against the position it was played from. SelfPlay produces the moves and the result, the
 * parameterised test copies them into a KifGame for FormatKif, and CheckLines replays the moves to
 * verify the text. Both helpers use the one shared CShogiEngine, so SelfPlay has to run first: it
 * sets up the board and handicap on which CheckLines replays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/GameSetup.h"
#include "core/PieceCode.h"
#include "engine/CShogiEngine.h"
#include "engine/Kyokumen.h"
#include "engine/MoveGenerator.h"
#include "engine/USI.h"
#include "kifu/KifFormat.h"

namespace PirotanShogi {
namespace {

using ShogiEngine::CShogiEngine;
using ShogiEngine::Kyokumen;
using ShogiEngine::MoveGenerator;
using ShogiEngine::Te;

// Indexed by piece code without its side. A promoted piece stands 8 places after its plain form (歩
// at 1, と at 9; 角 at 6, 馬 at 14); 13 is blank because a gold does not promote.
const char* const kNames[] = {"",   "歩", "香",   "桂",   "銀",   "金", "角", "飛",
                              "玉", "と", "成香", "成桂", "成銀", "",   "馬", "龍"};

// `winner` is a side, 0 or 1. It stays -1, with ending None, when the ply limit stops the game or
// the engine stops without a result.
struct Played {
    std::vector<std::string> moves;
    KifEnding ending = KifEnding::None;
    int winner = -1;
};

// The CPU against itself from the start of `setup`, as the game's CPU plays: the engine's move
// appended until a king is taken, the engine gives up or declares its win, or `maxPlies`.
Played SelfPlay(const PirotanShogi::GameSetup& setup, int maxPlies) {
    CShogiEngine& engine = CShogiEngine::GetInstance();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a Played.
    EXPECT_TRUE(engine.SetUp(
        ShogiEngine::EngineGame{
            setup.boardType, setup.handicap, setup.FirstSide(), {}, std::nullopt},
        setup.level));
    Played game;
    for (int ply = 0; ply < maxPlies; ++ply) {
        EXPECT_TRUE(engine.CommandPosition());
        if (!engine.CommandGo()) {
            if (engine.result != ShogiEngine::NoResult) {
                const bool loses = engine.result == ShogiEngine::SideToMoveLoses;
                game.ending = loses ? KifEnding::Resigned : KifEnding::Declared;
                // `1 - sideToMove` is the opponent: when side 0 is to move and loses, side 1 wins.
                game.winner = loses ? 1 - engine.sideToMove : engine.sideToMove;
            }
            break;
        }
        const Te te = engine.bestTe;
        // Added before the king check, so a king capture is the last entry in the history;
        // CheckLines relies on this when it leaves that entry out.
        engine.moveHistory.push_back(ShogiEngine::USI::TeToUsi(te));
        // A drop lands on an empty square and takes nothing, so `capture` is looked at for board
        // moves only.
        if (!te.utu && (te.capture == ShogiEngine::SOU || te.capture == ShogiEngine::EOU)) {
            game.ending = KifEnding::KingTaken;
            game.winner = engine.sideToMove;
            break;
        }
    }
    game.moves = engine.moveHistory;
    return game;
}

// Reads a full-width file digit and a kanji rank at `at`; 0 when they are not there.
int ReadSquare(const std::string& text, size_t at, int& file, int& rank) {
    static const char* const kFiles[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
    static const char* const kRanks[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    file = rank = 0;
    for (int i = 0; i < 9; ++i) {
        // These characters take three bytes each in UTF-8, so the file is at `at`, the rank at `at
        // + 3`, and a whole square is 6 bytes long.
        if (text.compare(at, 3, kFiles[i]) == 0) {
            file = i + 1;
        }
        if (text.compare(at + 3, 3, kRanks[i]) == 0) {
            rank = i + 1;
        }
    }
    return file != 0 && rank != 0 ? 6 : 0;
}

// Checks every move line of `kif` against the engine's own position before that move: the
// destination, 同 exactly where the previous move arrived, the piece named on its origin,
// 成 on a promotion and nothing on a declined one, 打 on every drop. A king capture that ends
// the game is not written.
void CheckLines(const std::string& kif, const Played& game, bool turned) {
    CShogiEngine& engine = CShogiEngine::GetInstance();
    const size_t start = kif.find("手数----指手---------消費時間--\n");
    ASSERT_NE(start, std::string::npos);
    size_t at = kif.find('\n', start) + 1;
    // Turns a KIF square into the engine's cell number: file 7, rank 6 gives 6 * 10 + 3 = 63. In a
    // turned record the same square is file 3, rank 4 to the engine, so cell 47.
    auto cellOf = [&](int kifFile, int kifRank) {
        const int f = turned ? 10 - kifFile : kifFile;
        const int r = turned ? 10 - kifRank : kifRank;
        return r * 10 + (10 - f);
    };
    // No cell has this number, so a first line that begins with 同 fails the destination check.
    int previousTo = -1;
    const size_t written =
        game.ending == KifEnding::KingTaken ? game.moves.size() - 1 : game.moves.size();
    for (size_t i = 0; i < written; ++i) {
        const std::string line = kif.substr(at, kif.find('\n', at) - at);
        at += line.size() + 1;
        SCOPED_TRACE("move " + std::to_string(i + 1) + " " + game.moves[i] + ": " + line);
        // The number is right-aligned in four columns and followed by a space, so the move text
        // starts at byte 5 whatever the number. The padding covers numbers up to 999.
        ASSERT_EQ(line.substr(0, 5), (i + 1 < 10    ? "   "
                                      : i + 1 < 100 ? "  "
                                                    : " ") +
                                         std::to_string(i + 1) + " ");
        // The i moves before this one; replaying them gives the position in which the move was
        // chosen.
        std::vector<std::string> prefix(game.moves.begin(), game.moves.begin() + i);
        ASSERT_TRUE(engine.CommandPositionByUSIString(prefix));
        const Kyokumen pos = Kyokumen::GetInstance();
        Te te;
        ASSERT_TRUE(ShogiEngine::USI::CreateTeFromUsi(pos, game.moves[i], te));

        std::string rest = line.substr(5);
        int to = 0;
        // 同 and the full-width space after it also take 6 bytes, the same as a written square.
        if (rest.compare(0, 6, "同　") == 0) {
            to = previousTo;
            rest = rest.substr(6);
        } else {
            int file = 0, rank = 0;
            ASSERT_EQ(ReadSquare(rest, 0, file, rank), 6);
            to = cellOf(file, rank);
            EXPECT_NE(to, previousTo) << "同 was due";
            rest = rest.substr(6);
        }
        EXPECT_EQ(to, te.to);
        // Taken from the engine's move, not from the text, so one wrong line does not spoil the
        // check of the next.
        previousTo = te.to;

        // A board move is named after the piece standing on its origin before the move, so a
        // promoting pawn is still 歩 here and 成 follows it.
        const int kind = te.utu ? te.koma : PirotanShogi::PieceCode::OwnCode(pos.board[te.from]);
        ASSERT_EQ(rest.compare(0, std::string(kNames[kind]).size(), kNames[kind]), 0);
        rest = rest.substr(std::string(kNames[kind]).size());
        if (te.utu) {
            EXPECT_EQ(rest, "打");
            continue;
        }
        const size_t paren = rest.find('(');
        ASSERT_NE(paren, std::string::npos);
        const std::string origin = rest.substr(paren);
        // The origin is plain ASCII, as in (77): two brackets and two digits.
        ASSERT_EQ(origin.size(), 4u);
        EXPECT_EQ(cellOf(origin[1] - '0', origin[2] - '0'), te.from);
        // Whatever stands between the piece name and the bracket must be 成 or nothing, so a
        // written 不成 would fail.
        EXPECT_EQ(rest.substr(0, paren), te.nari ? "成" : "");
    }
}

struct SelfPlayCase {
    int level;
    int handicap;
    GameSettings::Turn turn;
};

class KifSelfPlay : public ::testing::TestWithParam<SelfPlayCase> {
protected:
    // Settings and engine are shared by the whole process, so they are put back for the tests that
    // run after this one. gtest runs this even when an assertion ended the test early.
    void TearDown() override {
        GameSettings::GetInstance().Initialize();
        (void)CShogiEngine::GetInstance().SetUp(
            ShogiEngine::EngineGame{BOARD_4, 0, 0, {}, std::nullopt}, 1);
    }
};

TEST_P(KifSelfPlay, EveryLineMatchesThePositionItWasPlayedFrom) {
    const SelfPlayCase& c = GetParam();
    GameSettings& settings = GameSettings::GetInstance();
    settings.Initialize();
    settings.boardType = BOARD_9;
    settings.level = c.level;
    settings.handicap = static_cast<GameSettings::Handicap>(c.handicap);
    settings.turn = c.turn;
    const Played game = SelfPlay(PirotanShogi::GameSetup::FromSettings(settings), 160);
    // Guards against a game so short that checking its lines would prove little.
    ASSERT_GT(game.moves.size(), 10u);

    KifGame record;
    record.boardType = BOARD_9;
    record.handicap = c.handicap;
    record.firstSide = CShogiEngine::GetInstance().firstSide;
    record.level = c.level;
    record.moves = game.moves;
    record.ending = game.ending;
    record.winner = game.winner;
    std::string problem;
    const std::string kif = FormatKif(record, &problem);
    EXPECT_EQ(problem, "");
    // The first side of the record starts at the bottom; a handicap giver that moves first
    // is the record's second side.
    const bool giverStarts = c.handicap >= 1 && c.handicap <= 9;
    // With firstSide 0 and a giver that moves first, this is 1, and the record is checked as seen
    // from the other end of the board.
    const int kifSente = giverStarts ? 1 - record.firstSide : record.firstSide;
    CheckLines(kif, game, kifSente == 1);
    if (game.winner >= 0) {
        const bool handicap = c.handicap != 0;
        // Even games name the sides 先手 and 後手, handicap games 下手 and 上手; the first of each pair is
        // the side in kifSente.
        const std::string winner =
            game.winner == kifSente ? (handicap ? "下手" : "先手") : (handicap ? "上手" : "後手");
        const bool taken = game.ending == KifEnding::KingTaken;
        // The king capture is left out of the count as well: if move 57 takes the king, the
        // closing line says 56手 and ends in 反則勝ち.
        const size_t written = taken ? game.moves.size() - 1 : game.moves.size();
        EXPECT_NE(kif.find("まで" + std::to_string(written) + "手で" + winner +
                           (taken ? "の反則勝ち\n" : "の勝ち\n")),
                  std::string::npos)
            << kif;
    }
}

// Levels 1 to 3, both turns, and even as well as handicap games, so that both ways of naming the
// sides and both board directions can come up.
INSTANTIATE_TEST_SUITE_P(
    Games, KifSelfPlay,
    ::testing::Values(SelfPlayCase{1, GameSettings::HIRATE, GameSettings::SENTE},
                      SelfPlayCase{2, GameSettings::HIRATE, GameSettings::GOTE},
                      SelfPlayCase{3, GameSettings::HIRATE, GameSettings::SENTE},
                      SelfPlayCase{2, GameSettings::SENTE_KAKU, GameSettings::SENTE},
                      SelfPlayCase{2, GameSettings::SENTE_2, GameSettings::GOTE},
                      SelfPlayCase{1, GameSettings::SENTE_KYO, GameSettings::SENTE},
                      SelfPlayCase{2, GameSettings::GOTE_HISYA, GameSettings::SENTE},
                      SelfPlayCase{1, GameSettings::GOTE_4, GameSettings::GOTE}));

} // namespace
} // namespace PirotanShogi
