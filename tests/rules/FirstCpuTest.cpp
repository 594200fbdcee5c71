#include "rules/FirstCpu.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PieceCode.h"
#include "engine/CShogiEngine.h"
#include "rules/AI.h"
#include "rules/Shogi.h"
#include "support/board/BoardFromMoves.h"
#include "support/board/SelfPlay.h"

namespace PirotanShogi {
namespace {

using ShogiEngine::Te;
using Testing::PlyOutcome;

ShogiEngine::CShogiEngine& Engine() {
    return ShogiEngine::CShogiEngine::GetInstance();
}

bool TakesKing(int side, const Te& te) {
    return te.utu == 0 && PieceCode::IsOfSide(1 - side, te.capture) &&
           PieceCode::OwnCode(te.capture) == PieceCode::kKing;
}

// The child's side of a game against the first CPU.
enum class Opponent {
    RandomTakingKing, // any move at random, but the king whenever it can be taken
    Hint,             // the hint's move every time (the hint searches 4 plies)
    LevelOne,         // the CPU of level 1
};

constexpr int kHintDepth = 4;
constexpr int kMaxPlies = 300;

// Plays one game of `opponent` (the bottom side) against the first CPU (the top side) through
// the self-play support, as the CPU turn and the move input play it. True when the bottom
// side wins; a game that reaches kMaxPlies counts as not won.
bool BottomWins(BoardType board, Opponent opponent, bool cpuFirst, uint32_t seed,
                std::mt19937& dice) {
    Testing::GameSetup setup;
    setup.boardType = board;
    setup.mode = GameSettings::VS_CPU;
    setup.turn = cpuFirst ? GameSettings::GOTE : GameSettings::SENTE;
    setup.level = 0;
    Shogi shogi;
    EXPECT_TRUE(Testing::SetBoardFromMoves(shogi, setup, {}));
    AI cpu;
    cpu.Initialize(0, seed);
    Testing::RecordingTurnFlow flow;
    for (int ply = 0; ply < kMaxPlies && shogi.result == Shogi::RESULT_NONE; ++ply) {
        Testing::Ply played;
        if (!shogi.IsPlayerTurn()) {
            Engine().maxDepth = 0;
            played = Testing::PlayCpuPly(shogi, cpu, flow);
        } else {
            Engine().maxDepth = opponent == Opponent::Hint ? kHintDepth : 1;
            EXPECT_TRUE(Engine().CommandPosition());
            const bool hinted = opponent != Opponent::RandomTakingKing && Engine().CommandGo();
            if (hinted) {
                played = Testing::PlayPlayerMove(shogi, flow, Engine().bestTe);
            } else if (opponent == Opponent::LevelOne) {
                played = Testing::PlayPlayerPly(shogi, flow); // the king, or resigns
            } else {
                // No hint to follow (the hint shows none in a lost position): the child plays
                // at random, but takes a king it sees.
                const std::vector<Te> moves = Testing::EngineMovesOfSideToMove();
                if (moves.empty()) {
                    return false;
                }
                const int side = Engine().sideToMove;
                Te chosen = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(dice)];
                for (const Te& te : moves) {
                    if (TakesKing(side, te)) {
                        chosen = te;
                    }
                }
                played = Testing::PlayPlayerMove(shogi, flow, chosen);
            }
        }
        if (played.outcome == PlyOutcome::EngineResult && shogi.result == Shogi::RESULT_NONE) {
            return false;
        }
    }
    return shogi.result == Shogi::RESULT_1P_WIN;
}

// What the first CPU makes of one position: 1P's silver stands next to 2P's king on 4x4, 1P
// to move, and 1P can also take a pawn. Over many seeds it takes the king only sometimes,
// captures sometimes, and otherwise plays a quiet move the game allows; one seed always gives
// the same move.
TEST(FirstCpuTest, LetsTheKingAndCapturesGoAsABeginnerDoes) {
    Testing::GameSetup setup;
    setup.boardType = BOARD_4;
    setup.mode = GameSettings::VS_CPU;
    setup.level = 0;
    Shogi shogi;
    ASSERT_TRUE(Testing::SetBoardFromMoves(shogi, setup, {"1d1c", "3a3b", "1c1b", "3b3c"}));
    const std::vector<Te> legal = Testing::EngineMovesOfSideToMove();
    const ShogiEngine::Kyokumen pos = ShogiEngine::Kyokumen::GetInstance();
    int kings = 0;
    int captures = 0;
    int quiet = 0;
    for (uint32_t seed = 0; seed < 400; ++seed) {
        const ShogiEngine::SearchOutcome a = FirstCpu::Choose(pos, 0, seed);
        const ShogiEngine::SearchOutcome b = FirstCpu::Choose(pos, 0, seed);
        ASSERT_EQ(a.found, b.found);
        if (!a.found) {
            EXPECT_EQ(a.result, ShogiEngine::SideToMoveWins);
            ++kings;
            continue;
        }
        EXPECT_EQ(a.best, b.best);
        EXPECT_NE(std::find(legal.begin(), legal.end(), a.best), legal.end());
        EXPECT_FALSE(TakesKing(0, a.best));
        ++(a.best.capture != 0 ? captures : quiet);
    }
    EXPECT_GT(kings, 60);
    EXPECT_LT(kings, 200);
    EXPECT_GT(captures, 20);
    EXPECT_GT(quiet, captures);
    // A refused move is never chosen: with every quiet move refused it captures or takes the king.
    for (uint32_t seed = 0; seed < 50; ++seed) {
        const ShogiEngine::SearchOutcome c =
            FirstCpu::Choose(pos, 0, seed, [](const Te& te) { return te.capture != 0; });
        EXPECT_TRUE(!c.found || c.best.capture != 0);
    }
}

TEST(FirstCpuTest, WithNoMoveItHasLost) {
    const ShogiEngine::Kyokumen empty;
    EXPECT_EQ(FirstCpu::Choose(empty, 0, 1).result, ShogiEngine::SideToMoveLoses);
}

struct RateCase {
    const char* name;
    BoardType board;
    Opponent opponent;
    int leastPercent;
};

// The rates a beginner meets, over 200 whole games per pairing, half of them with the CPU
// moving first. Fixed seeds: the same games every run (docs/rules.md lists the rates). About a
// second in the optimised build, half a minute under the sanitizers, which leave it out.
TEST(FirstCpuTest, BeginnersBeatItAndLevelOneAlmostAlwaysSlow) {
    const RateCase kCases[] = {
        {"random player 4x4", BOARD_4, Opponent::RandomTakingKing, 40},
        {"random player 5x5", BOARD_5, Opponent::RandomTakingKing, 40},
        {"hint follower 4x4", BOARD_4, Opponent::Hint, 95},
        {"hint follower 5x5", BOARD_5, Opponent::Hint, 95},
        {"level 1 4x4", BOARD_4, Opponent::LevelOne, 90},
        {"level 1 5x5", BOARD_5, Opponent::LevelOne, 90},
    };
    constexpr int kGames = 200;
    for (const RateCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::mt19937 dice(20270104);
        int won = 0;
        for (int game = 0; game < kGames; ++game) {
            won += BottomWins(c.board, c.opponent, game % 2 == 1, 1000u + game, dice) ? 1 : 0;
        }
        const int percent = won * 100 / kGames;
        std::printf("%s: %d of %d games won (%d %%)\n", c.name, won, kGames, percent);
        EXPECT_GE(percent, c.leastPercent);
    }
}

} // namespace
} // namespace PirotanShogi
