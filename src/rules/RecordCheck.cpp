/*
 * Replays a record move by move and stops at the first entry that either of two judges refuses.
 * The engine position says where the pieces stand; before each move the Shogi model is filled from
 * it, FaultOf judges the move there, and PlayMoves then advances the engine position. The model
 * never carries out a move itself, so it needs a fresh fill and turn number each time round.
 */
#include "rules/RecordCheck.h"

#include "engine/GameSearch.h"
#include "engine/USI.h"
#include "rules/EngineBoard.h"
#include "rules/Shogi.h"
#include "rules/UsiMove.h"

namespace PirotanShogi {

std::string RecordEntryForLog(const std::string& text) {
    std::string shown = text.size() <= 16 ? text : text.substr(0, 16) + "...";
    for (char& c : shown) {
        // Where char is signed, bytes above 0x7f are negative and fall under the first test; where
        // it is unsigned, the second one catches them.
        if (c < 0x20 || c > 0x7e) {
            c = '?';
        }
    }
    return shown;
}

namespace {

// Why one move could not have been played in the position of `shogi`; "" when it could.
std::string FaultOf(Shogi& shogi, const UsiMove& move) {
    if (move.isDrop) {
        if (shogi.GetCurrentPlayer().Count(move.dropKind) == 0) {
            return "drops a piece the side to move does not hold";
        }
        if (!shogi.CanPutHaveKoma(move.to, move.dropKind, shogi.IsSenteTurn())) {
            return "drops where the piece may not be dropped";
        }
        return std::string();
    }
    const KomaType kind = shogi.GetKomaType(move.from);
    // A square off the board reads as None and ends here too. Empty squares also carry an isSente
    // value, so the side alone does not prove that a piece is there.
    if (kind == None || kind == Wall || !shogi.IsSelfKoma(move.from)) {
        return "does not start on a piece of the side to move";
    }
    if (!shogi.CanMove(move.from, move.to)) {
        return "is not a move of that piece";
    }
    // CanMove accepts a king as a target like any other piece, so this needs its own test.
    if (shogi.GetKomaType(move.to) == Ou) {
        return "takes a king";
    }
    const bool canPromote = !shogi.IsAlreadyNari(move.from);
    if (move.promote && !(canPromote && shogi.CheckNari(move.from, move.to))) {
        return "promotes where no promotion is possible";
    }
    if (!move.promote && canPromote && shogi.CheckForceNari(move.from, move.to)) {
        return "leaves a piece unpromoted where it must promote";
    }
    return std::string();
}

} // namespace

bool CheckRecord(const ShogiEngine::EngineGame& game, std::string* why, size_t* badIndex,
                 std::string* faultOut) {
    const std::vector<std::string>& moves = game.moves;
    // Reads moves[index], so it serves faults of an entry, not a failure before the first move.
    auto fail = [&](size_t index, const std::string& fault) {
        if (badIndex != nullptr) {
            *badIndex = index;
        }
        if (faultOut != nullptr) {
            *faultOut = fault;
        }
        if (why != nullptr) {
            *why = "move " + std::to_string(index) + " \"" + RecordEntryForLog(moves[index]) +
                   "\" " + fault;
        }
        return false;
    };
    // The start position of the game.
    ShogiEngine::EngineGame start = game;
    // With no moves left, the replay yields just the start position and the side that begins.
    start.moves.clear();
    ShogiEngine::Kyokumen position;
    ShogiEngine::UsiReadResult read;
    if (!ShogiEngine::ReplayGame(position, start, read)) {
        if (why != nullptr) {
            *why = "the engine has no start position for this board";
        }
        return false;
    }
    int side = read.side;
    const int firstTurn = side;
    GameSetup rules;
    rules.boardType = game.boardType;
    Shogi shogi;
    shogi.turn = firstTurn;
    // Resuming keeps the turn set above; a fresh start would overwrite it.
    shogi.Initialize(rules, true);
    for (size_t i = 0; i < moves.size(); ++i) {
        // A move text, judged by the board model's rules in the position reached so far.
        const std::optional<UsiMove> move = ParseUsiMove(moves[i]);
        if (!move) {
            return fail(i, "is not a move text");
        }
        // Parity tells the side: with firstTurn 1, entries 0, 1 and 2 are judged at turns 1, 2 and
        // 3.
        shogi.turn = firstTurn + static_cast<int>(i);
        FillFromEngine(shogi, position);
        const std::string fault = FaultOf(shogi, *move);
        if (!fault.empty()) {
            return fail(i, fault);
        }
        // The engine's own reader must take it too; it then plays it on its position.
        const ShogiEngine::UsiReadResult played =
            ShogiEngine::USI::PlayMoves(position, {moves[i]}, side);
        if (!played.complete || played.movesRead != 1) {
            return fail(i, "is rejected by the engine's reader");
        }
        side = played.side;
    }
    return true;
}

} // namespace PirotanShogi
