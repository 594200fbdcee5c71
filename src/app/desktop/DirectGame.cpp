#include "DirectGame.h"

#include "core/GameSettings.h"
#include "core/GameSetup.h"
#include "game/GameScene.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "save/Config.h"
#include "save/SaveDataManager.h"
#include "sound/SoundManager.h"

namespace Desktop {

bool DirectGameDelegate::applicationDidFinishLaunching() {
    // A start like any other: it is counted, and it asks for the cross-promotion (or, on a
    // review start, lets the title ask for the review when the game returns there).
    PrepareLaunch();

    Config* config = Config::getInstance();
    config->load();
    SoundManager::getInstance()->applySwitches(config->bgm, config->se);

    // The settings keep the choices, as the mode selection would have written them.
    using PirotanShogi::GameSettings;
    GameSettings& settings = GameSettings::GetInstance();
    settings.Initialize();
    settings.boardType = static_cast<BoardType>(m_game.boardType);
    settings.mode = m_game.twoPlayers ? GameSettings::VS_2PLAYER : GameSettings::VS_CPU;
    settings.turn = m_game.cpuFirst ? GameSettings::GOTE : GameSettings::SENTE;
    settings.level = m_game.level;
    const PirotanShogi::GameSetup setup = PirotanShogi::GameSetup::FromSettings(settings);
    SaveDataManager* store = SaveDataManager::getInstance();
    if (store->existsSuspendGame()) {
        Platform::log("Desktop", "the interrupted game in the store gives way to a new game");
        store->deleteSuspendGame();
    }
    Platform::Scene* scene = GameScene::scene(setup, Timing());
    if (scene == nullptr) {
        return false;
    }
    Platform::Director::getInstance()->runWithScene(scene);
    return true;
}

} // namespace Desktop
