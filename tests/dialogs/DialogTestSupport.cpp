/*
 * Prepares a clean running scene for each dialog test and gives the tests a way to act and look by
 * picture name. Presses find the front button showing a picture, tap it and run one frame, after
 * which the tests read positions, counts and recorded sounds. Settings, sound, opened pages and
 * the store path are process-wide, so the constructor resets them before the test's own code runs.
 * Reading the sounds also empties the recording, so each read covers only what happened since the
 * one before.
 */
#include "tests/dialogs/DialogTestSupport.h"

#include <cmath>

#include "platform/audio/AudioEngine.h"
#include "platform/backend/headless/RecordingAudioBackend.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "save/Config.h"
#include "sound/SoundManager.h"
#include "support/GeneratedResources.h"
#include "support/SceneQuery.h"

namespace DialogsTest {

DialogTest::DialogTest() {
    TestSupport::useGeneratedResources();
    // The sheet is found by its bare name, so the resource search has to be set up first.
    EXPECT_TRUE(
        Platform::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_scene3.plist"));
    Platform::KeyValueStore::setInstanceFilePath(m_store.file("keyvalue.sqlite"));

    // These singletons outlive a single test, so values left by an earlier one are overwritten
    // here.
    Config* config = Config::getInstance();
    config->bgm = true;
    config->se = true;
    SoundManager* sound = SoundManager::getInstance();
    sound->bgmOff = false;
    sound->seOff = false;
    sound->bgmPlaying = false;
    Platform::AudioEngine::getInstance()->setBackend(nullptr); // a fresh recording
    Platform::Device::clearOpenedUrls();

    m_scene = Platform::Scene::create();
    Platform::Director::getInstance()->runWithScene(m_scene);
    Platform::Headless::step(0.0f);
}

DialogTest::~DialogTest() = default;

Platform::MenuItem* DialogTest::ShownButton(const std::string& normalPicture) {
    Platform::MenuItem* found = nullptr;
    for (Platform::MenuItemImage* item :
         TestSupport::SceneQuery().buttonsByPicture(normalPicture)) {
        if (TestSupport::SceneQuery::isShownOnScreen(item)) {
            found = item; // drawing order: the last one is in front
        }
    }
    return found;
}

void DialogTest::Press(const std::string& normalPicture) {
    Platform::MenuItem* item = ShownButton(normalPicture);
    // A fatal check in a helper returns from the helper only. The test is marked failed, but its
    // next statements still run.
    ASSERT_NE(item, nullptr) << normalPicture << " is not shown";
    TestSupport::tapNode(item);
    Platform::Headless::step(1.0f / 60.0f);
}

void DialogTest::TapAt(const Platform::Vec2& point) {
    Platform::Headless::tap(point);
    Platform::Headless::step(1.0f / 60.0f);
}

// Buttons are tried before plain sprites, and among several sprites the last is taken. If nothing
// is shown, the test fails and (-1, -1) comes back, which spares the caller a null check.
// ASSERT_NE cannot be used because it needs a function returning void.
Platform::Vec2 DialogTest::CentreOf(const std::string& picture) {
    Platform::Node* node = ShownButton(picture);
    if (node == nullptr) {
        std::vector<Platform::Sprite*> sprites = TestSupport::SceneQuery().shownByPicture(picture);
        if (!sprites.empty()) {
            node = sprites.back();
        }
    }
    EXPECT_NE(node, nullptr) << picture << " is not shown";
    return node != nullptr ? TestSupport::SceneQuery::centreInScene(node)
                           : Platform::Vec2(-1.0f, -1.0f);
}

size_t DialogTest::ShownCount(const std::string& picture) {
    return TestSupport::SceneQuery().shownByPicture(picture).size();
}

std::vector<std::string> DialogTest::Sounds() {
    Platform::detail::RecordingAudioBackend* recording =
        Platform::AudioEngine::getInstance()->recording();
    std::vector<std::string> calls;
    for (const Platform::detail::AudioCall& call : recording->calls()) {
        // Installing a backend records both volumes at once, so without this filter the first read
        // after the constructor would start with them.
        if (call.call.rfind("set", 0) == 0 || call.call.rfind("preload", 0) == 0) {
            continue; // volumes and preloads are not heard
        }
        // Only the call name and file are kept; pitch, gain, ids and the loop flag are dropped. A
        // call without a file, such as pauseBackgroundMusic, is just its name.
        calls.push_back(call.file.empty() ? call.call : call.call + " " + call.file);
    }
    // Clears the skipped calls as well, so they do not turn up in the next read.
    recording->clear();
    return calls;
}

::testing::AssertionResult Near(const Platform::Vec2& actual, const Platform::Vec2& expected) {
    // Each axis is checked on its own and a difference of exactly 0.01 passes. A NaN coordinate
    // fails, since comparisons with NaN are false.
    if (std::abs(actual.x - expected.x) <= 0.01f && std::abs(actual.y - expected.y) <= 0.01f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                         << expected.x << ", " << expected.y << ")";
}

FakeGameScene* FakeGameScene::create() {
    auto* scene = new FakeGameScene();
    // The pool gives up its reference when a frame ends, so add the layer to a parent before the
    // next step or it is destroyed.
    scene->autorelease();
    return scene;
}

} // namespace DialogsTest
