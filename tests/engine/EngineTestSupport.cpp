/*
 * Sets up games and board positions for the engine tests and runs the fast and the plain search on
 * them. The set-up and search helpers work on the shared CShogiEngine and Kyokumen instances, so a
 * new set-up replaces what the previous call left there. A Game carries its moves as USI text, and
 * SelfPlay adds one move a ply and replays the whole game through SetUpGame. FastGo and PlainGo
 * each set the game up anew before searching, which makes their outcomes comparable.
 */
#include "EngineTestSupport.h"

#include "engine/CShogiEngine.h"
#include "engine/Kyokumen.h"
#include "engine/Search.h"
#include "engine/USI.h"
#include "reference/PlainSearch.h"

namespace ShogiEngine {
namespace Testing {

using PirotanShogi::GameSettings;

bool SetUpGame(const Game& game, int level) {
    EngineGame setUp;
    setUp.boardType = game.boardType;
    setUp.handicap = game.handicap;
    setUp.firstSide = game.firstSide;
    setUp.moves = game.moves;
    return CShogiEngine::GetInstance().SetUp(setUp, level);
}

void ClearBoard(BoardType type) {
    Kyokumen& pos = Kyokumen::GetInstance();
    (void)pos.InitBoard({}, type);
    // Piece codes are positive, so this clears the pieces of the starting position and leaves the
    // walls as InitBoard wrote them.
    for (int& cell : pos.board) {
        if (cell > 0) {
            cell = 0;
        }
    }
}

void Put(int cell, int code) {
    Kyokumen::GetInstance().board[cell] = code;
}

std::vector<Game> SelfPlay(const Game& start, int level, int randomPlies, int maxPlies,
                           uint32_t seed) {
    std::vector<Game> out;
    Game game = start;
    uint32_t state = seed * 2654435761u + 12345u;
    for (int ply = 0; ply < maxPlies; ++ply) {
        if (!SetUpGame(game, level)) {
            break;
        }
        // Stored before a move is chosen, so a position in which no move is found is still
        // returned.
        out.push_back(game);
        CShogiEngine& engine = CShogiEngine::GetInstance();
        const int side = engine.sideToMove;
        Te chosen;
        if (ply < randomPlies) {
            Te moves[Search::kMaxMoves];
            int count = 0;
            Search::GenerateUtu(ShogiEngine::Kyokumen::GetInstance(), side, count, moves);
            Search::GenerateMove(ShogiEngine::Kyokumen::GetInstance(), side, count, moves);
            std::vector<Te> safe;
            for (int i = 0; i < count; ++i) {
                Search::Move(ShogiEngine::Kyokumen::GetInstance(), side, moves[i]);
                // Zero means the other side can't capture the mover's king after this move.
                if (Search::Check(ShogiEngine::Kyokumen::GetInstance(), 1 - side) == 0) {
                    safe.push_back(moves[i]);
                }
                Search::TakeBack(ShogiEngine::Kyokumen::GetInstance(), side, moves[i]);
            }
            if (safe.empty()) {
                break;
            }
            state = state * 1664525u + 1013904223u;
            // The low bits of a generator like this, taken modulo 2^32, repeat after few steps, so
            // the index comes from the bits above the lowest eight.
            chosen = safe[(state >> 8) % safe.size()];
        } else {
            if (!engine.CommandGo()) {
                break;
            }
            chosen = engine.bestTe;
        }
        game.moves.push_back(USI::TeToUsi(chosen));
    }
    return out;
}

GoOutcome FastGo(const Game& game, int level) {
    GoOutcome out;
    if (!SetUpGame(game, level)) {
        return out;
    }
    CShogiEngine& engine = CShogiEngine::GetInstance();
    // Cleared so that a search that finds nothing can't report the move of an earlier one.
    engine.bestTe = Te();
    out.found = engine.CommandGo();
    out.bestTe = engine.bestTe;
    out.score = engine.score;
    out.result = engine.result;
    out.nodes = CShogiEngine::GetInstance().nodes;
    out.evalCount = Kyokumen::GetInstance().evalCount;
    return out;
}

GoOutcome PlainGo(const Game& game, int level) {
    if (!SetUpGame(game, level)) {
        return GoOutcome();
    }
    return Plain::CommandGo(CShogiEngine::GetInstance().sideToMove, level, Te());
}

std::string Describe(const Game& game) {
    std::string text = "board " + std::to_string(game.boardType) + " handicap " +
                       std::to_string(game.handicap) + " first " + std::to_string(game.firstSide) +
                       " moves";
    for (const std::string& m : game.moves) {
        text += " " + m;
    }
    return text;
}

} // namespace Testing
} // namespace ShogiEngine
