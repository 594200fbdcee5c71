#include "rules/RecordCheck.h"

#include "engine/CShogiEngine.h"
#include "rules/EngineBoard.h"
#include "rules/Shogi.h"
#include "rules/UsiMove.h"

namespace PirotanShogi {

namespace {

// A stored text as it goes into a log line: at most 16 characters.
std::string Shorten(const std::string& text) {
    return text.size() <= 16 ? text : text.substr(0, 16) + "...";
}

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
    if (kind == None || kind == Wall || !shogi.IsSelfKoma(move.from)) {
        return "does not start on a piece of the side to move";
    }
    if (!shogi.CanMove(move.from, move.to)) {
        return "is not a move of that piece";
    }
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

bool CheckRecord(const std::vector<std::string>& moves, int firstTurn, std::string* why) {
    ShogiEngine::CShogiEngine& engine = ShogiEngine::CShogiEngine::GetInstance();
    // 1. The engine's own reader must take the whole list.
    std::vector<std::string> all = moves;
    if (!engine.CommandPositionByUSIString(all)) {
        const int bad = engine.movesApplied;
        if (why != nullptr) {
            *why = bad < static_cast<int>(moves.size())
                       ? "move " + std::to_string(bad) + " \"" + Shorten(moves[bad]) +
                             "\" is rejected by the engine's reader"
                       : "the engine has no start position for this board";
        }
        return false;
    }
    // 2. Every move must be one the game could have recorded.
    Shogi shogi;
    std::vector<std::string> prefix;
    prefix.reserve(moves.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        const std::optional<UsiMove> move = ParseUsiMove(moves[i]);
        std::string fault;
        if (!move) {
            fault = "is not a move text";
        } else {
            shogi.turn = firstTurn + static_cast<int>(i);
            shogi.Initialize(true);
            if (!engine.CommandPositionByUSIString(prefix)) {
                fault = "follows a move the engine could not replay";
            } else {
                FillFromEngine(shogi);
                fault = FaultOf(shogi, *move);
            }
        }
        if (!fault.empty()) {
            if (why != nullptr) {
                *why = "move " + std::to_string(i) + " \"" + Shorten(moves[i]) + "\" " + fault;
            }
            return false;
        }
        prefix.push_back(moves[i]);
    }
    return true;
}

} // namespace PirotanShogi
