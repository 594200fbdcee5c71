/*
 * Builds a position by playing it: the choices go into the shared settings, the engine starts a
 * game from them and replays the moves, and the board model is then initialised and synced through
 * a game record. The settings must be written first, since both the engine and the board model are
 * set up from them.
 */
#include "support/board/BoardFromMoves.h"
#include "support/SettingsSetup.h"

#include "engine/CShogiEngine.h"
#include "rules/KifuPlayer.h"

namespace PirotanShogi::Testing {

GameSetup MakeSetup(BoardType type, GameSettings::GameMode mode, GameSettings::Turn turn, int level,
                    int handicap) {
    GameSetup setup;
    setup.boardType = type;
    setup.mode = mode;
    setup.turn = turn;
    setup.level = level;
    setup.handicap = handicap;
    return setup;
}

void ApplySetup(const GameSetup& setup) {
    GameSettings& settings = GameSettings::GetInstance();
    // Runs first, so the five choices below have the last word.
    settings.Initialize();
    settings.boardType = setup.boardType;
    settings.mode = setup.mode;
    settings.turn = setup.turn;
    settings.handicap = static_cast<GameSettings::Handicap>(setup.handicap);
    settings.level = setup.level;
}

bool SetBoardFromMoves(Shogi& shogi, const GameSetup& setup, const std::vector<std::string>& moves,
                       std::string* error) {
    ApplySetup(setup);
    ShogiEngine::CShogiEngine& engine = ShogiEngine::CShogiEngine::GetInstance();
    TestSupport::NewEngineGame();
    std::vector<std::string> copy = moves;
    // On failure `shogi` is still untouched, but the settings and the engine have already been
    // changed.
    if (!engine.CommandPositionByUSIString(copy)) {
        if (error != nullptr) {
            *error = "the engine replayed only " + std::to_string(engine.movesApplied) + " of " +
                     std::to_string(moves.size()) + " moves";
        }
        return false;
    }
    engine.SetMoveHistory(copy);
    shogi.Initialize(
        PirotanShogi::GameSetup::FromSettings(PirotanShogi::GameSettings::GetInstance()), false);
    // Three moves add 3 to the value Initialize left.
    shogi.turn += static_cast<int>(moves.size());
    CountingKifuView view;
    KifuPlayer record;
    record.Initialize(shogi, view);
    record.Sync();
    return true;
}

} // namespace PirotanShogi::Testing
