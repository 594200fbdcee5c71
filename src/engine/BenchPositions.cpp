#include "engine/BenchPositions.h"

#include <sstream>
#include <string>

#include "engine/CShogiEngine.h"

namespace ShogiEngine {

const std::vector<BenchPosition>& BenchPositions() {
    static const std::vector<BenchPosition> kPositions = {
        {BOARD_9, 0, 0, "", "the 9x9 start: every piece at home, no captures"},
    };
    return kPositions;
}

bool SetUpBenchPosition(const BenchPosition& position, int level) {
    using PirotanShogi::GameSettings;
    GameSettings& settings = GameSettings::GetInstance();
    settings.mode = GameSettings::VS_CPU;
    settings.turn = position.firstSide == 1 ? GameSettings::GOTE : GameSettings::SENTE;
    settings.handicap = static_cast<GameSettings::Handicap>(position.handicap);
    settings.level = level;
    settings.boardType = position.boardType;
    CShogiEngine& engine = CShogiEngine::GetInstance();
    engine.Initialize(false, position.boardType);
    std::vector<std::string> moves;
    std::istringstream in(position.moves);
    for (std::string m; in >> m;) {
        moves.push_back(m);
    }
    engine.SetMoveHistory(moves);
    return engine.CommandPosition();
}

} // namespace ShogiEngine
