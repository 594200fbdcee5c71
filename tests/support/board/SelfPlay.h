#pragma once

#include <string>
#include <vector>

#include "engine/Te.h"
#include "rules/AI.h"
#include "rules/ITurnFlow.h"
#include "rules/Shogi.h"

namespace PirotanShogi::Testing {

// Where the board model sent the game flow at the end of the last turn.
class RecordingTurnFlow : public ITurnFlow {
public:
    void GoToGameOver() override { last = "GameOver"; }
    void GoToInGame() override { last = "InGame"; }
    void GoToAITurn() override { last = "AITurn"; }
    std::string last;
};

enum class PlyOutcome {
    Played,       // a move was made and the game goes on
    KingTaken,    // the move took the king
    EngineResult, // the CPU found no move; the engine's result decided the game
};

struct Ply {
    PlyOutcome outcome = PlyOutcome::Played;
    bool drop = false;
    std::string text; // the move as recorded, "" when none was made
};

// The CPU's ply exactly as the CPU turn state plays it: AI::Think, then a board move through
// MoveKoma (promoting where the engine wishes or where it is forced), Move, the end-of-turn
// rule and TurnEnd; or a drop through PutHaveKoma and TurnEnd. A king capture is registered but not
// carried out, as in the game. Fails the test when the CPU's move does not fit the board model.
Ply PlayCpuPly(Shogi& shogi, AI& ai, ITurnFlow& flow);

// A player's ply as the move input enters it, the move chosen by the engine at its current
// depth: the test-only MoveKoma, the promotion forced or offered (answered as the engine
// wishes), MoveKoma, Move, the end-of-turn rule and TurnEnd; or a drop. When the engine says
// the player can take the king, the player takes it; when it says every move loses, the
// player makes the first legal move it finds.
Ply PlayPlayerPly(Shogi& shogi, ITurnFlow& flow);

// A player's ply of the engine move `te` (a board move or a drop of the side to move), entered
// as the move input enters it; a promotion that is offered is taken when `te` promotes.
Ply PlayPlayerMove(Shogi& shogi, ITurnFlow& flow, const ShogiEngine::Te& te);

// Every move of the side to move as the engine generates it on its position (rebuilt from
// the game's move list first): board moves, then drops.
std::vector<ShogiEngine::Te> EngineMovesOfSideToMove();

} // namespace PirotanShogi::Testing
