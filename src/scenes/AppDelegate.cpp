/*
 * Connects the application life cycle to the game's scenes. A launch first runs PrepareLaunch,
 * which makes sure there is a surface, sets the resolution from it and installs the scene
 * factories, and then starts the title scene. Going to the background stops the director's
 * animation, and coming back starts it again.
 */
#include "scenes/AppDelegate.h"

#include <memory>

#include "core/GameSettings.h"
#include "core/GameSetup.h"

#include "framework/MultiResolution.h"
#include "framework/SceneManager.h"
#include "game/GameScene.h"
#include "platform/base/Log.h"
#include "platform/resources/Surface.h"
#include "platform/scene/Director.h"
#include "promo/OwnAdHelper.h"
#include "scenes/ModeSelectScene.h"
#include "scenes/TitleScene.h"

using PiroFramework::SceneManager;

AppDelegate::AppDelegate(const PirotanShogi::CpuTurnTiming& timing) : m_timing(timing) {
    Platform::log("main", "the game is loaded");
}

void AppDelegate::initSurfaceAttributes(Platform::SurfaceAttributes& attributes) {
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    attributes.multisamplingCount = 0;
}

void AppDelegate::InstallSceneFactories(const PirotanShogi::CpuTurnTiming& timing) {
    SceneManager* scenes = SceneManager::GetInstance();
    scenes->SetSceneFactory(SceneManager::Title, [] { return TitleScene::scene(); });
    scenes->SetSceneFactory(SceneManager::ModeSelect, [] { return ModeSelectScene::scene(); });
    // The timing is captured by value, because the factory is kept and called after this
    // function's parameter is gone. The settings are read inside the lambda, so each game gets the
    // choices that hold when its scene is made, not those at launch.
    scenes->SetSceneFactory(SceneManager::Game, [timing] {
        return GameScene::scene(
            PirotanShogi::GameSetup::FromSettings(PirotanShogi::GameSettings::GetInstance()),
            timing);
    });
}

bool AppDelegate::applicationDidFinishLaunching() {
    PrepareLaunch();
    Platform::Director::getInstance()->runWithScene(TitleScene::scene());
    return true;
}

void AppDelegate::PrepareLaunch() {
    RequestCrossPromotion();

    Platform::Director* director = Platform::Director::getInstance();
    // A surface that is already set is kept, whatever its size.
    if (director->getSurface() == nullptr) {
        const auto& design = PiroFramework::MultiResolution::GetInstance()->designResolution;
        director->setSurface(std::make_unique<Platform::Surface>(design.width, design.height));
    }
    // Has to follow the check above, since the resolution is worked out from the director's
    // current surface.
    PiroFramework::MultiResolution::GetInstance()->SetResolution(director->getSurface());
    InstallSceneFactories(m_timing);
}

void AppDelegate::applicationDidEnterBackground() {
    Platform::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    Platform::Director::getInstance()->startAnimation();
}

void AppDelegate::RequestCrossPromotion() {
    OwnAdHelper::GetInstance()->RequestOwnAd();
}
