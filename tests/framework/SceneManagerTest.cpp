/*
 * Drives SceneManager's scene changes on a headless display, with the real scenes replaced by
 * empty ones. The fixture registers a factory for each scene type; a factory notes its type in
 * `built` and keeps its scene in `last`, so a test can tell which scene was asked for and whether
 * the director ended up showing it. Time moves only when a test advances it, which lets the fade
 * be checked at exact moments.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/SceneManager.h"
#include "platform/backend/headless/Headless.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "support/LogCapture.h"

namespace {

using PiroFramework::SceneManager;

// Stand-in scenes: each factory call records its type and builds a plain scene.
class SceneManagerTest : public ::testing::Test {
protected:
    // The lambdas hold `this`, so they are usable only while the fixture lives. A first scene is
    // started because a change needs something to fade from.
    SceneManagerTest() {
        for (int type = 0; type < SceneManager::kSceneTypeCount; ++type) {
            SceneManager::GetInstance()->SetSceneFactory(static_cast<SceneManager::SceneType>(type),
                                                         [this, type] {
                                                             built.push_back(type);
                                                             last = Platform::Scene::create();
                                                             return last;
                                                         });
        }
        Platform::Director::getInstance()->runWithScene(Platform::Scene::create());
        Platform::Headless::step(0);
        log.clear(); // only what the test's scene changes write
    }
    // SceneManager is a singleton and outlives the fixture: a factory left behind would write into
    // a destroyed `built`.
    ~SceneManagerTest() override {
        for (int type = 0; type < SceneManager::kSceneTypeCount; ++type) {
            SceneManager::GetInstance()->SetSceneFactory(static_cast<SceneManager::SceneType>(type),
                                                         nullptr);
        }
    }

    Platform::Headless::Session session;
    std::vector<int> built;
    Platform::Scene* last = nullptr;
    TestSupport::LogCapture log;
};

TEST_F(SceneManagerTest, ChangeFadesThroughBlackOverTwoPointTwoSeconds) {
    Platform::Director* director = Platform::Director::getInstance();
    Platform::Scene* before = director->getShownScene();
    SceneManager::GetInstance()->ChangeScene(SceneManager::Game);
    ASSERT_EQ(built, std::vector<int>{SceneManager::Game});
    // The fade's halfway point is 2.2 / 2 = 1.1 s. The checks fall at 1.05 s, 1.15 s and 2.25 s:
    // just before the swap, just after it, and just past the end.
    Platform::Headless::advance(1.05f);
    EXPECT_EQ(director->getShownScene(), before); // still fading out
    Platform::Headless::advance(0.1f);
    EXPECT_EQ(director->getShownScene(), last);
    EXPECT_TRUE(director->isInTransition());
    Platform::Headless::advance(1.1f);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(director->getRunningScene(), last);
}

TEST_F(SceneManagerTest, AnUnknownTypeOrMissingFactoryKeepsTheSceneWithALogLine) {
    Platform::Director* director = Platform::Director::getInstance();
    Platform::Scene* before = director->getRunningScene();
    // Four ways to get no scene: no factory, a factory that returns null, the first number past
    // the last type, and a negative one. Each must leave one log line, hence 4.
    SceneManager::GetInstance()->SetSceneFactory(SceneManager::ModeSelect, nullptr);
    SceneManager::GetInstance()->SetSceneFactory(
        SceneManager::Title, [] { return static_cast<Platform::Scene*>(nullptr); });
    SceneManager::GetInstance()->ChangeScene(SceneManager::ModeSelect);
    SceneManager::GetInstance()->ChangeScene(SceneManager::Title);
    SceneManager::GetInstance()->ChangeScene(
        static_cast<SceneManager::SceneType>(SceneManager::kSceneTypeCount));
    SceneManager::GetInstance()->ChangeScene(static_cast<SceneManager::SceneType>(-1));
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(director->getRunningScene(), before);
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(log.lines().size(), 4u);
}

} // namespace
