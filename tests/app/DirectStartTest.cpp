// A game opened from the command line is a start like one at the title: it is counted, so
// the review request comes on the fourth start and not on the first return to the title.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DirectGame.h"
#include "framework/SceneManager.h"
#include "game/GameScene.h"
#include "platform/backend/headless/Headless.h"
#include "platform/resources/FileUtils.h"
#include "platform/scene/Application.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "scenes/AppDelegate.h"
#include "scenes/TitleScene.h"
#include "support/SceneQuery.h"
#include "support/TempDir.h"

namespace {

using TestSupport::SceneQuery;

// ReviewShown finds the request by this text. If the app's wording changed, the checks that it is
// absent would still pass, and only the last check of the test would notice.
const char* const kReviewQuestion = "楽しんでいただけていますか？";

// Looks only at the direct children of the shown scene and returns the first that is a T, or null
// when there is no scene or no such child. The scene keeps ownership.
template <class T> T* Shown() {
    Platform::Scene* scene = Platform::Director::getInstance()->getShownScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (Platform::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

// Several buttons may use the same picture, so the first one that is on screen is tapped, and one
// frame is then stepped. Returns false without tapping when none is shown.
bool TapButton(const std::string& picture) {
    for (Platform::MenuItemImage* item : SceneQuery().buttonsByPicture(picture)) {
        if (SceneQuery::isShownOnScreen(item)) {
            TestSupport::tapNode(item);
            Platform::Headless::step(1.0f / 60);
            return true;
        }
    }
    return false;
}

class DirectStart : public ::testing::Test {
protected:
    DirectStart() {
        Platform::KeyValueStore::setInstanceFilePath(m_store.path() + "/keyvalue.sqlite");
    }
    ~DirectStart() override {
        // The scene manager and the store path outlive the test, so the run is stopped, every
        // scene factory cleared and the store pointed away from the file, all before m_store is
        // destroyed.
        Platform::Headless::stop();
        for (int type = 0; type < PiroFramework::SceneManager::kSceneTypeCount; ++type) {
            PiroFramework::SceneManager::GetInstance()->SetSceneFactory(
                static_cast<PiroFramework::SceneManager::SceneType>(type), nullptr);
        }
        Platform::KeyValueStore::setInstanceFilePath(":memory:");
    }
    // A fresh run of the program on the same store, straight into a game or at the title.
    void Launch(bool direct) {
        // Ends the previous run but keeps the store file, which is how the launch count carries
        // over from one call to the next.
        Platform::Headless::stop();
        Platform::KeyValueStore::setInstanceFilePath(m_store.path() + "/keyvalue.sqlite");
        Platform::Headless::start();
        Platform::FileUtils::getInstance()->setResourceRoots({SHOGI_RESOURCE_DIR});
        Platform::Device::setUrlMode(Platform::Device::UrlMode::Record);
        Platform::Application::getInstance()->setDelegateFactory(
            [direct]() -> std::unique_ptr<Platform::ApplicationDelegate> {
                if (direct) {
                    Desktop::DirectGame game;
                    game.requested = true;
                    return std::make_unique<Desktop::DirectGameDelegate>(
                        game, PirotanShogi::CpuTurnTiming());
                }
                return std::make_unique<AppDelegate>();
            });
        // A failed ASSERT only leaves Launch, so callers wrap it in ASSERT_NO_FATAL_FAILURE to end
        // the test as well.
        ASSERT_TRUE(Platform::Headless::launch());
        Platform::Headless::step(1.0f / 60);
    }
    int Launches() const {
        return Platform::KeyValueStore::getInstance()->getIntegerForKey("LaunchCountForReview", 0);
    }
    bool ReviewShown() const { return !SceneQuery().shownByText(kReviewQuestion).empty(); }

    // Google Test builds a new fixture for each test, so every test begins with an empty folder
    // and a count of 0.
    TestSupport::TempDir m_store;
};

TEST_F(DirectStart, CountsTheStartSoTheReviewWaitsForTheFourth) {
    ASSERT_NO_FATAL_FAILURE(Launch(true));
    ASSERT_NE(Shown<GameScene>(), nullptr);
    EXPECT_EQ(Launches(), 1);

    // The first return to the title: no review request.
    Platform::Headless::advance(6.5f);
    // The way back to the title is the menu button, an entry in that menu, then a button in its
    // dialog. Each tap needs what the one before opened, hence the ASSERTs.
    ASSERT_TRUE(TapButton("images/game/button/menu1.png"));
    ASSERT_TRUE(TapButton("images/game/menu/button/tyudan1.png"));
    Platform::Headless::advance(1.0f);
    ASSERT_TRUE(TapButton("images/game/dialog/suru1.png"));
    Platform::Headless::advance(2.5f);
    ASSERT_NE(Shown<TitleScene>(), nullptr);
    EXPECT_FALSE(ReviewShown());

    ASSERT_NO_FATAL_FAILURE(Launch(true));
    ASSERT_NO_FATAL_FAILURE(Launch(false));
    // One start into a game, another one, then one at the title: both kinds add to the same count,
    // and three are still too few for the request.
    EXPECT_EQ(Launches(), 3);
    EXPECT_FALSE(ReviewShown());
    ASSERT_NO_FATAL_FAILURE(Launch(false)); // the fourth start asks
    EXPECT_EQ(Launches(), 4);
    EXPECT_TRUE(ReviewShown());
}

} // namespace
