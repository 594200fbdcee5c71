/*
 * Brings the singletons that game screens share to one known state, both before and after each
 * test built on the fixture. The constructor gives the key-value store a file in the test's own
 * folder and only then resets. The destructor stops the headless platform first, then resets
 * again.
 */
#include "support/game/GameScreenTest.h"
#include "support/SettingsSetup.h"

#include "core/GameSettings.h"
#include "core/Words.h"
#include "engine/CShogiEngine.h"
#include "framework/SceneManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/backend/headless/RecordingAudioBackend.h"
#include "platform/services/KeyValueStore.h"
#include "save/Config.h"
#include "sound/SoundManager.h"
#include "support/GeneratedResources.h"

namespace TestSupport {

void ResetProcessWideObjects() {
    PirotanShogi::GameSettings& settings = PirotanShogi::GameSettings::GetInstance();
    settings.Initialize();
    settings.mode = PirotanShogi::GameSettings::VS_CPU;
    settings.turn = PirotanShogi::GameSettings::SENTE;
    settings.level = 1;
    settings.boardType = BOARD_4;
    TestSupport::NewEngineGame();

    SoundManager* sound = SoundManager::getInstance();
    sound->bgmOff = false;
    sound->seOff = false;
    sound->bgmPlaying = false;
    Config* config = Config::getInstance();
    config->bgm = true;
    config->se = true;
    config->gameCount = 3;
    config->kana = false;
    // Words keeps a kana switch apart from config->kana, so both are set together or they would
    // disagree.
    PirotanShogi::Words::SetKana(false);

    PiroFramework::SceneManager* scenes = PiroFramework::SceneManager::GetInstance();
    for (int type = 0; type < PiroFramework::SceneManager::kSceneTypeCount; ++type) {
        scenes->SetSceneFactory(static_cast<PiroFramework::SceneManager::SceneType>(type), nullptr);
    }
    // recording() gives null when there is no recording backend, and then there are no calls to
    // clear.
    if (Platform::detail::RecordingAudioBackend* audio =
            Platform::AudioEngine::getInstance()->recording()) {
        audio->clear();
    }
}

GameScreenTest::GameScreenTest() {
    useGeneratedResources();
    m_storeFile = m_dir.file("keyvalue.sqlite");
    Platform::KeyValueStore::setInstanceFilePath(m_storeFile);
    ResetProcessWideObjects();
}

GameScreenTest::~GameScreenTest() {
    // Members are destroyed after this body, so m_session and m_dir still exist during the reset.
    Platform::Headless::stop();
    ResetProcessWideObjects();
}

} // namespace TestSupport
