// The strong levels' search plays by the board model's rules on every board: its move list is
// the board model's, position by position, and every move it chooses is one the game records.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/BenchPositions.h"
#include "engine/CShogiEngine.h"
#include "engine/StrongSearch.h"
#include "engine/USI.h"
#include "rules/RecordCheck.h"
#include "rules/Shogi.h"
#include "rules/UsiMove.h"
#include "support/board/BoardFromMoves.h"
#include "support/board/BoardMoves.h"

namespace PirotanShogi {
namespace {

using Moves = std::vector<std::string>;
using ShogiEngine::StrongSearch;

ShogiEngine::CShogiEngine& Engine() {
    return ShogiEngine::CShogiEngine::GetInstance();
}

// Whether the engine's reader plays `text` on the facade's position.
bool EngineReads(const std::string& text) {
    ShogiEngine::Kyokumen copy = ShogiEngine::Kyokumen::GetInstance();
    const std::string command = "position startpos moves " + text + " ";
    const ShogiEngine::UsiReadResult read = ShogiEngine::USI::MakeMovesFromUsi(
        copy, command.c_str(), static_cast<int>(command.size()), Engine().sideToMove);
    return read.complete && read.movesRead == 1;
}

// The moves the game could record in the board model's position: its board moves with the
// promotion forms it offers or forces, and its drops, as far as the engine's reader takes
// them. King captures are left out (the game ends with them).
std::set<std::string> ModelMoves(Shogi& shogi) {
    std::set<std::string> out;
    auto add = [&](const UsiMove& move) {
        const std::string text = move.ToString();
        if (EngineReads(text)) {
            out.insert(text);
        }
    };
    for (const auto& [from, to] : Testing::BoardMovesOf(shogi)) {
        if (shogi.GetKomaType(to) == Ou) {
            continue;
        }
        const bool canPromote = !shogi.IsAlreadyNari(from) && shogi.CheckNari(from, to);
        const bool forced = !shogi.IsAlreadyNari(from) && shogi.CheckForceNari(from, to);
        UsiMove move;
        move.from = from;
        move.to = to;
        if (canPromote) {
            move.promote = true;
            add(move);
        }
        if (!forced) {
            move.promote = false;
            add(move);
        }
    }
    const Player& player = shogi.GetCurrentPlayer();
    for (KomaType kind : {Fu, Kyo, Kei, Gin, Kin, Kaku, Hisya}) {
        if (player.Count(kind) == 0) {
            continue;
        }
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                if (shogi.CanPutHaveKoma({x, y}, kind, shogi.IsSenteTurn())) {
                    UsiMove move;
                    move.isDrop = true;
                    move.dropKind = kind;
                    move.to = {x, y};
                    add(move);
                }
            }
        }
    }
    return out;
}

std::set<std::string> SearchMoves(const StrongSearch& search) {
    std::set<std::string> out;
    for (const ShogiEngine::Te& te : search.LegalMoves(false)) {
        if (PirotanShogi::PieceCode::OwnCode(te.capture) != PirotanShogi::PieceCode::kKing) {
            out.insert(ShogiEngine::USI::TeToUsi(te));
        }
    }
    return out;
}

Testing::GameSetup SetupOf(BoardType board, int firstSide, int handicap = 0) {
    return Testing::MakeSetup(board, GameSettings::VS_CPU,
                              firstSide == 1 ? GameSettings::GOTE : GameSettings::SENTE, 6,
                              handicap);
}

Moves Split(const std::string& text) {
    std::istringstream words(text);
    Moves out;
    for (std::string w; words >> w;) {
        out.push_back(w);
    }
    return out;
}

// Sets `search` up in the position of `moves` and expects its list to be the board model's,
// which it returns.
std::set<std::string> ExpectSameMoves(const Testing::GameSetup& setup, const Moves& moves,
                                      StrongSearch& search) {
    Shogi shogi;
    EXPECT_TRUE(Testing::SetBoardFromMoves(shogi, setup, moves));
    EXPECT_TRUE(Engine().CommandPosition());
    EXPECT_TRUE(search.SetUp(Engine().Game()));
    const std::set<std::string> model = ModelMoves(shogi);
    EXPECT_EQ(SearchMoves(search), model);
    return model;
}

TEST(StrongMoves, TheListIsTheBoardModelsOnEveryBenchPosition) {
    StrongSearch search;
    for (const ShogiEngine::BenchPosition& p : ShogiEngine::BenchPositions()) {
        SCOPED_TRACE(p.reason);
        const std::set<std::string> model =
            ExpectSameMoves(SetupOf(p.boardType, p.firstSide, p.handicap), Split(p.moves), search);
        // And its choice, searched briefly, is one of them. (The bench's own moves are the
        // exact engine's, some of which the game would not record, so the record as a whole
        // is not checked.)
        ShogiEngine::StrongLimits limits;
        limits.maxDepth = 3;
        const ShogiEngine::SearchOutcome outcome = search.Run(limits);
        ASSERT_TRUE(outcome.found);
        EXPECT_EQ(model.count(ShogiEngine::USI::TeToUsi(outcome.best)), 1u);
    }
}

// Whole games of the strong search against itself on every board, short searches, both
// sides: at every ply the lists agree, the move chosen keeps the king whenever a move does,
// and the record is one the game stores.
TEST(StrongMoves, WholeGamesOnEveryBoardKeepToTheRules) {
    for (BoardType board : {BOARD_4, BOARD_5, BOARD_56, BOARD_9}) {
        SCOPED_TRACE(board);
        const Testing::GameSetup setup = SetupOf(board, 0);
        StrongSearch search;
        Moves record;
        bool decided = false;
        for (int ply = 0; ply < 160 && !decided; ++ply) {
            SCOPED_TRACE(ply);
            ExpectSameMoves(setup, record, search);
            ShogiEngine::StrongLimits limits;
            limits.maxDepth = 2 + ply % 3;
            const ShogiEngine::SearchOutcome outcome = search.Run(limits);
            if (!outcome.found) {
                // Only a king that can be taken, or no move that keeps one's own.
                EXPECT_TRUE(outcome.result == ShogiEngine::SideToMoveWins ||
                            search.LegalMoves(true).size() == search.LegalMoves(false).size());
                decided = true;
                continue;
            }
            const std::string text = ShogiEngine::USI::TeToUsi(outcome.best);
            bool keeps = false;
            for (const ShogiEngine::Te& te : search.LegalMoves(true)) {
                keeps = keeps || te == outcome.best;
            }
            EXPECT_TRUE(keeps) << text;
            record.push_back(text);
        }
        std::string why;
        ShogiEngine::EngineGame game;
        game.boardType = board;
        game.moves = record;
        EXPECT_TRUE(CheckRecord(game, &why)) << why;
        EXPECT_GT(record.size(), 4u);
    }
}

} // namespace
} // namespace PirotanShogi
