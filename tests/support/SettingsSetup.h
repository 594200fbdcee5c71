#pragma once

#include "core/GameSettings.h"
#include "core/GameSetup.h"
#include "engine/CShogiEngine.h"

namespace TestSupport {

// The set-up the settings hold now, as the game builds it where a game starts.
inline PirotanShogi::GameSetup SettingsSetup() {
    return PirotanShogi::GameSetup::FromSettings(PirotanShogi::GameSettings::GetInstance());
}

// Where a test that does not look at it lets a resumed game's set-up go.
inline PirotanShogi::GameSetup& ResumedSetup() {
    static PirotanShogi::GameSetup setup;
    return setup;
}

// Sets the engine up for a new game of the set-up the settings hold now, as the game scene
// does when a game starts.
inline void NewEngineGame() {
    const PirotanShogi::GameSetup setup = SettingsSetup();
    (void)ShogiEngine::CShogiEngine::GetInstance().SetUp(
        ShogiEngine::EngineGame{
            setup.boardType, setup.handicap, setup.FirstSide(), {}, std::nullopt},
        setup.level);
}

} // namespace TestSupport
