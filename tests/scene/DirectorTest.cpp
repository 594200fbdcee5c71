/*
 * Checks how the director changes scenes, orders the work of a frame and passes application events
 * to the delegate. Small scenes write their entering and release into a journal owned by the
 * fixture, and the tests compare that journal with the expected order. Steps of known length place
 * each check before or after the midpoint or the end of a fade. A counting layer shows when
 * touches arrive, and a local delegate records the lifecycle calls.
 */
#include "support/HeadlessTest.h"

#include "platform/backend/headless/RecordingBackend.h"
#include "platform/resources/Surface.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Application.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionFade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;
using TestSupport::HeadlessTest;

namespace {

// A scene that records its life and its updates into a shared journal.
struct JournalScene : Scene {
    JournalScene(std::string name, std::vector<std::string>* journal)
        : m_name(std::move(name)), m_journal(journal) {
        // Updates are requested at construction, so the counter staying at zero shows that the
        // director is not running the scene yet, not that it never asked.
        scheduleUpdate();
    }
    // The entry is written when the object is really destroyed, so its place in the journal shows
    // how long the scene was kept alive.
    ~JournalScene() override { m_journal->push_back(m_name + " released"); }
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal) {
        // The new scene is left to the autorelease pool, so callers must not delete it. The cast
        // is needed because autorelease gives back a base pointer.
        return static_cast<JournalScene*>((new JournalScene(name, journal))->autorelease());
    }
    void update(float) override { ++updates; }
    void onEnter() override {
        Scene::onEnter();
        m_journal->push_back(m_name + " enters");
    }
    int updates = 0;
    std::string m_name;
    std::vector<std::string>* m_journal;
};

// A layer claiming every touch and counting them.
struct CountingLayer : Layer {
    static CountingLayer* create() {
        auto* l = new CountingLayer;
        l->listenForTouches();
        return static_cast<CountingLayer*>(l->autorelease());
    }
    // The comma operator counts the touch first and then returns true, which claims it.
    bool onTouchBegan(Touch*) override { return ++began, true; }
    int began = 0;
};

class DirectorTest : public HeadlessTest {
protected:
    // Scenes write to the journal when released: release them while it exists.
    ~DirectorTest() override { Director::getInstance()->end(); }
    Director* director = Director::getInstance();
    // Members outlive the destructor's body but not the base class's destructor, so the scenes
    // have to be released in that body.
    std::vector<std::string> journal;
};

} // namespace

TEST_F(DirectorTest, FadeShowsTheOldSceneUntilTheMidpointThenReleasesItAndRunsTheNewOne) {
    auto* title = JournalScene::create("title", &journal);
    director->runWithScene(title);
    Headless::step(0.1f);
    auto* game = JournalScene::create("game", &journal);
    // The fade lasts 2.2 s, which puts the midpoint at 1.1 s; the checks at 1.0 s and 1.2 s lie on
    // either side of it.
    director->replaceScene(TransitionFade::create(2.2f, game));
    EXPECT_TRUE(director->isInTransition());
    EXPECT_EQ(director->getShownScene(), title);

    Headless::advance(1.0f, 0.1f); // 1.0 s: still the first half
    EXPECT_EQ(director->getShownScene(), title);
    EXPECT_EQ(game->updates, 0);
    // During a fade the running scene is the transition itself, while the shown scene is the one
    // of the two it currently displays.
    auto* transition = static_cast<TransitionFade*>(director->getRunningScene());
    // The overlay grows from 0 to 255 over the first half, so at 1.0 s of 1.1 s it should be about
    // 232.
    EXPECT_NEAR(transition->getOverlayOpacity(), 255 * 1.0 / 1.1, 1.0);

    Headless::advance(0.2f, 0.1f); // 1.2 s: past the midpoint
    EXPECT_EQ(director->getShownScene(), game);
    // The new scene enters before the old one is released, so there is no moment without a live
    // scene.
    EXPECT_EQ(journal, (std::vector<std::string>{"title enters", "game enters", "title released"}));
    EXPECT_GT(game->updates, 0);

    Headless::advance(1.0f, 0.1f); // 2.2 s: done
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(director->getRunningScene(), game);
    // The last frame shows the new scene with no overlay.
    for (const auto& quad : Headless::backend().getLastFrame()) {
        // The pointer is only compared here and not followed, as the transition may be gone by
        // now.
        EXPECT_NE(quad.node, transition);
    }
}

TEST_F(DirectorTest, TouchesAreOffDuringATransitionAndBackAfterIt) {
    director->runWithScene(Scene::create());
    Scene* next = Scene::create();
    CountingLayer* layer = CountingLayer::create();
    next->addChild(layer);
    director->replaceScene(TransitionFade::create(1.0f, next));
    // At 0.75 s of 1 s the new scene is past the midpoint and already shown, yet its layer must
    // not receive the tap. The next advance reaches 1.05 s, just after the end.
    Headless::advance(0.75f);
    Headless::tap(Vec2(10, 10));
    EXPECT_EQ(layer->began, 0);
    Headless::advance(0.3f);
    Headless::tap(Vec2(10, 10));
    EXPECT_EQ(layer->began, 1);
}

TEST_F(DirectorTest, ASecondSceneChangeEndsTheRunningTransitionFirst) {
    director->runWithScene(JournalScene::create("a", &journal));
    director->replaceScene(TransitionFade::create(2.0f, JournalScene::create("b", &journal)));
    Headless::step(0.1f);
    // Only 0.1 s of the 2 s fade has passed. The journal must still show b entering before c: the
    // fade is completed early, not dropped.
    director->replaceScene(JournalScene::create("c", &journal));
    // A step of zero length lets the change and the releases happen without moving any time.
    Headless::step(0.0f);
    // Scenes that leave are released at the end of the step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a enters", "b enters", "c enters", "a released",
                                                 "b released"}));
    EXPECT_FALSE(director->isInTransition());
}

TEST_F(DirectorTest, AStepRunsPollersThenUpdatesThenActionsAndStopsWithTheAnimation) {
    struct Updating : Scene {
        void update(float) override { order->push_back("update"); }
        std::vector<std::string>* order = nullptr;
    };
    std::vector<std::string> order;
    auto* scene = new Updating;
    // Set before the first step, since update writes through this pointer without checking it.
    scene->order = &order;
    scene->scheduleUpdate();
    director->runWithScene(scene);
    scene->runAction(CallFunc::create([&] { order.push_back("action"); }));
    // The number returned is the handle for removing the poller later. The callback refers to the
    // local list, so it has to be removed before the test returns.
    const int poller = director->addFramePoller([&] { order.push_back("poller"); });
    Headless::step(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"poller", "update", "action"}));

    // Stopped: pollers go on, nothing else runs or is drawn.
    order.clear();
    const uint64_t frames = Headless::backend().getFramesDrawn();
    director->stopAnimation();
    Headless::step(0.016f);
    // The action is missing because it was a single call that ended in the first step; the missing
    // update is what shows the stop.
    EXPECT_EQ(order, (std::vector<std::string>{"poller"}));
    EXPECT_EQ(Headless::backend().getFramesDrawn(), frames);
    director->startAnimation();
    director->removeFramePoller(poller);
    order.clear();
    Headless::step(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"update"}));
}

TEST_F(DirectorTest, TheLifecycleReachesTheDelegateInOrder) {
    struct Delegate : ApplicationDelegate {
        explicit Delegate(std::vector<std::string>* j) : journal(j) {}
        void initSurfaceAttributes(SurfaceAttributes& a) override {
            journal->push_back("attributes");
            a.depthBits = 24;
            a.stencilBits = 8;
        }
        bool applicationDidFinishLaunching() override {
            journal->push_back("launched");
            // The first scene is started by the delegate during launch, which is why the test
            // finds a running scene without setting one itself.
            Director::getInstance()->runWithScene(Scene::create());
            return true;
        }
        void applicationDidEnterBackground() override {
            journal->push_back("background");
            // The delegate stops and restarts the animation itself, so the isAnimating checks also
            // show that its callbacks ran.
            Director::getInstance()->stopAnimation();
        }
        void applicationWillEnterForeground() override {
            journal->push_back("foreground");
            Director::getInstance()->startAnimation();
        }
        std::vector<std::string>* journal;
    };
    Application::getInstance()->setDelegateFactory(
        [this] { return std::make_unique<Delegate>(&journal); });
    ASSERT_TRUE(Headless::launch());
    EXPECT_NE(director->getRunningScene(), nullptr);
    Headless::enterBackground();
    Headless::enterBackground(); // a second notice changes nothing
    EXPECT_FALSE(director->isAnimating());
    Headless::enterForeground();
    EXPECT_TRUE(director->isAnimating());
    // Two background notices were sent, but the journal holds one entry.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"attributes", "launched", "background", "foreground"}));
    // The factory captures this fixture while the application object outlives it, so it must be
    // cleared before the test ends.
    Application::getInstance()->setDelegateFactory(nullptr);
}
