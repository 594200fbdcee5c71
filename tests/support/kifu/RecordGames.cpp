/*
 * Plays the engine against itself with one depth 1 search per ply and gathers the moves as USI
 * text, with an ending and a winner. Game makes the empty record and Play fills it in. The growing
 * move list in `played` is the only state carried from ply to ply, so appending a move is what
 * advances the game.
 */
#include "support/kifu/RecordGames.h"

#include <gtest/gtest.h>

#include "core/MoveText.h"
#include "core/PieceCode.h"
#include "engine/GameSearch.h"
#include "engine/MoveGenerator.h"
#include "engine/USI.h"
#include "rules/BoardRules.h"

namespace PirotanShogi::Testing {

using ShogiEngine::EngineGame;
using ShogiEngine::GameSearch;

// Expects `game.ending` to be None on entry. Moves already in `game` are not played on from; the
// list is replaced at the end.
KifGame Play(KifGame game, int maxPlies) {
    EngineGame played;
    played.boardType = game.boardType;
    played.handicap = game.handicap;
    played.firstSide = game.firstSide;
    for (int ply = 0; ply < maxPlies; ++ply) {
        GameSearch search;
        EXPECT_TRUE(search.SetUp(played));
        ShogiEngine::SearchLimits limits;
        limits.depth = 1;
        const ShogiEngine::SearchOutcome outcome = search.Run(limits);
        const int side = search.SideToMove();
        // If no generated move lands on the enemy king, control falls through to the Declared
        // ending below.
        if (!outcome.found && outcome.result == ShogiEngine::SideToMoveWins) {
            // As the game does: a capture of the king standing on the board is played.
            ShogiEngine::Te moves[ShogiEngine::MoveGenerator::kMaxMoves];
            int count = 0;
            ShogiEngine::MoveGenerator::GenerateMove(search.Position().board, side, count, moves);
            for (int i = 0; i < count; ++i) {
                const int target = search.Position().board[moves[i].to];
                if (PieceCode::OwnCode(target) == PieceCode::kKing &&
                    PieceCode::SideOf(target) == 1 - side) {
                    moves[i].nari = false;
                    played.moves.push_back(ShogiEngine::USI::TeToUsi(moves[i]));
                    game.ending = KifEnding::KingTaken;
                    game.winner = side;
                    break;
                }
            }
            // The break above leaves only the move loop; this one ends the game.
            if (game.ending == KifEnding::KingTaken) {
                break;
            }
        }
        if (!outcome.found && outcome.result == ShogiEngine::SideToMoveLoses &&
            game.mode == GameSettings::VS_2PLAYER) {
            // A child plays on where the CPU would give up: the first move there is.
            ShogiEngine::Te moves[ShogiEngine::MoveGenerator::kMaxMoves];
            int count = 0;
            ShogiEngine::MoveGenerator::GenerateMove(search.Position().board, side, count, moves);
            if (count > 0) {
                moves[0].nari = false;
                played.moves.push_back(ShogiEngine::USI::TeToUsi(moves[0]));
                // Skips the promotion and king capture steps below. With no move at all, the side
                // resigns instead.
                continue;
            }
        }
        if (!outcome.found) {
            const bool loses = outcome.result == ShogiEngine::SideToMoveLoses;
            game.ending = loses ? KifEnding::Resigned : KifEnding::Declared;
            game.winner = loses ? 1 - side : side;
            break;
        }
        ShogiEngine::Te best = outcome.best;
        // The game promotes only in its own zones, which are narrower than the engine's on
        // the small boards.
        const PromotionRows rows = PromotionRowsOf(game.boardType);
        // Ranks run against y: rank 9 is y 0 and rank 1 is y 8, so side 0 promotes at high y and
        // side 1 at low y.
        auto inZone = [&](int cell) {
            const int y = 9 - UsiSquare::FromCell(cell).rank;
            return side == 0 ? y >= rows.sente : y <= rows.gote;
        };
        // Starting or ending in the zone is enough to keep a promotion. A drop has no source
        // square to test, so it is left alone where promotion rows exist.
        if (!rows.exists || (!best.utu && !inZone(best.from) && !inZone(best.to))) {
            best.nari = false;
        }
        played.moves.push_back(ShogiEngine::USI::TeToUsi(best));
        if (!outcome.best.utu && (outcome.best.capture == ShogiEngine::SOU ||
                                  outcome.best.capture == ShogiEngine::EOU)) {
            game.ending = KifEnding::KingTaken;
            game.winner = side;
            break;
        }
    }
    game.moves = played.moves;
    // After an even number of plies the first side is to move again: with firstSide 0 and maxPlies
    // 4 the sides go 0, 1, 0, 1, so side 0 gives up and side 1 wins. An odd limit leaves the
    // ending None.
    if (game.ending == KifEnding::None && maxPlies % 2 == 0) {
        // Cut short: the side to move gives up.
        game.ending = KifEnding::Resigned;
        game.winner = 1 - game.firstSide;
    }
    return game;
}

KifGame Game(BoardType type, int handicap, int firstSide, GameSettings::GameMode mode, int level,
             int day) {
    KifGame game;
    game.boardType = type;
    game.handicap = handicap;
    game.firstSide = firstSide;
    game.mode = mode;
    game.level = level;
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026.
    game.start.tm_year = 126;
    game.start.tm_mon = 11;
    game.start.tm_mday = day;
    game.start.tm_hour = 9;
    game.start.tm_min = 30;
    game.start.tm_sec = 5;
    return game;
}

} // namespace PirotanShogi::Testing
