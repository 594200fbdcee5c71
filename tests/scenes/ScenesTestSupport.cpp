#include "tests/scenes/ScenesTestSupport.h"
#include "support/SettingsSetup.h"

#include <memory>

#include "core/GameSettings.h"
#include "engine/CShogiEngine.h"
#include "framework/SceneManager.h"
#include "platform/resources/FileUtils.h"
#include "platform/scene/Application.h"
#include "platform/scene/Director.h"
#include "platform/scene/Layer.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "save/SaveDataManager.h"
#include "scenes/AppDelegate.h"
#include "support/SceneQuery.h"

namespace ScenesTest {

LaunchedGame::LaunchedGame(int frameW, int frameH, Platform::SafeAreaInsets insets)
    : m_insets(insets), m_frameW(frameW), m_frameH(frameH) {
    // The store is pointed at this object's own file before the app launches, so the launch works
    // with that file.
    Platform::KeyValueStore::setInstanceFilePath(m_store.path() + "/keyvalue.sqlite");
    Launch();
}

LaunchedGame::~LaunchedGame() {
    // The platform stops before the factories are cleared. Clearing them matters because the game
    // factory captures this object and would otherwise outlive it.
    Platform::Headless::stop();
    for (int type = 0; type < PiroFramework::SceneManager::kSceneTypeCount; ++type) {
        PiroFramework::SceneManager::GetInstance()->SetSceneFactory(
            static_cast<PiroFramework::SceneManager::SceneType>(type), nullptr);
    }
}

void LaunchedGame::Launch() {
    // A fresh process starts with the settings' defaults.
    PirotanShogi::GameSettings::GetInstance().Initialize();
    PirotanShogi::GameSettings::GetInstance().boardType = BOARD_4;
    Platform::Headless::start(Platform::Headless::Options{m_frameW, m_frameH, m_insets});
    Platform::FileUtils::getInstance()->setResourceRoots({SHOGI_RESOURCE_DIR});
    Platform::Device::setUrlMode(Platform::Device::UrlMode::Record);
    Platform::Device::clearOpenedUrls();
    Platform::Application::getInstance()->setDelegateFactory(
        [] { return std::make_unique<AppDelegate>(); });
    Platform::Headless::launch();
    if (m_realGame) {
        Platform::Headless::step(1.0f / 60);
        return;
    }
    // Set after the launch so that it replaces any game factory the app installed while starting.
    PiroFramework::SceneManager::GetInstance()->SetSceneFactory(
        PiroFramework::SceneManager::Game, [this] {
            ++gameScenesBuilt;
            return Platform::Scene::create();
        });
    Platform::Headless::step(1.0f / 60);
}

// Installs the app's own factories at once, and the flag keeps a later Relaunch from putting the
// counting scene back.
void LaunchedGame::UseRealGame() {
    m_realGame = true;
    AppDelegate::InstallSceneFactories();
}

// Starts the game again as after a closed process. The count of built game scenes is not reset.
void LaunchedGame::Relaunch() {
    // Everything in memory goes; the store file stays.
    Platform::Headless::stop();
    Platform::KeyValueStore::setInstanceFilePath(m_store.path() + "/keyvalue.sqlite");
    Launch();
}

Platform::Layer* LaunchedGame::shownLayer() const {
    Platform::Scene* scene = Platform::Director::getInstance()->getShownScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (Platform::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<Platform::Layer*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

// Several items can share a picture, so the first one that is on screen is returned, or null if
// there is none.
Platform::MenuItemImage* LaunchedGame::Button(const std::string& normalPicture) const {
    for (Platform::MenuItemImage* item :
         TestSupport::SceneQuery().buttonsByPicture(normalPicture)) {
        if (TestSupport::SceneQuery::isShownOnScreen(item)) {
            return item;
        }
    }
    return nullptr;
}

// True means that a shown button was tapped and a frame has run, not that the button was enabled
// or did something.
bool LaunchedGame::TapButton(const std::string& normalPicture) {
    Platform::MenuItemImage* item = Button(normalPicture);
    if (item == nullptr) {
        return false;
    }
    TestSupport::tapNode(item);
    Platform::Headless::step(1.0f / 60);
    return true;
}

void LaunchedGame::Settle(float seconds) {
    Platform::Headless::advance(seconds);
}

// Resets the shared settings to their defaults on the 4x4 board first, so the stored game does not
// depend on choices made earlier in a test.
void LaunchedGame::StoreInterruptedGame() {
    PirotanShogi::GameSettings& settings = PirotanShogi::GameSettings::GetInstance();
    settings.Initialize();
    settings.boardType = BOARD_4;
    TestSupport::NewEngineGame();
    SaveDataManager::getInstance()->suspendGame(TestSupport::SettingsSetup(), 0);
}

} // namespace ScenesTest
