/*
 * Drives timed actions on scene nodes by moving the headless clock by hand and checks position,
 * opacity, scale and callback order at chosen moments. The fixture starts a scene with one child
 * node, and most tests run their actions on that node. Time moves only through the headless step
 * and advance calls, so each expected value follows from the seconds added so far. The later tests
 * remove or destroy a node from inside its own callback, and stop single actions among several
 * running at once.
 */
#include "support/HeadlessTest.h"

#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform;
using TestSupport::HeadlessTest;

namespace {

class ActionTest : public HeadlessTest {
protected:
    ActionTest() {
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene);
        m_node = Node::create();
        m_scene->addChild(m_node);
    }
    Scene* m_scene;
    Node* m_node;
};

} // namespace

TEST_F(ActionTest, EachActionHasItsValueAtChosenTimes) {
    struct Sample {
        float atSec;
        float x, opacity, scale;
    };
    m_node->setOpacity(0);
    // Three actions run side by side on one node, each driving its own property. At 1.5 s the move
    // is at 200 * 1.5 / 2 = 150, the fade has ended at 255, and the sequence is halfway through
    // its scaling after 1 s of delay: 1 + (3 - 1) * 0.5 = 2.
    m_node->runAction(MoveTo::create(2.0f, Vec2(200, 0)));
    m_node->runAction(FadeIn::create(1.0f));
    m_node->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(1.0f, 3.0f)));
    const Sample samples[] = {
        {0.25f, 25, 64, 1.0f},  {1.0f, 100, 255, 1.0f}, {1.5f, 150, 255, 2.0f},
        {2.0f, 200, 255, 3.0f}, {3.0f, 200, 255, 3.0f}, // ended: no further change
    };
    float now = 0.0f;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.atSec);
        // The sample times are absolute but a step takes a duration, so the samples must stay in
        // ascending order.
        Headless::step(s.atSec - now);
        now = s.atSec;
        EXPECT_NEAR(m_node->getPositionX(), s.x, 1e-3f);
        EXPECT_EQ(m_node->getOpacity(), static_cast<uint8_t>(s.opacity));
        EXPECT_NEAR(m_node->getScale(), s.scale, 1e-4f);
    }
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 0u);

    m_node->runAction(FadeOut::create(0.5f));
    Headless::step(0.25f);
    // Half of 255 is 127.5, so the expected 128 fixes that opacity is rounded and not cut off.
    EXPECT_EQ(m_node->getOpacity(), 128);
    Headless::step(0.25f);
    EXPECT_EQ(m_node->getOpacity(), 0);
}

TEST_F(ActionTest, ASequenceCarriesLeftoverTimeAndCallsItsFunctionsInOrder) {
    // The start banner: fade in 2 s, a sound, wait 2 s, fade out 1 s, then the next phase.
    std::vector<std::pair<std::string, float>> calls;
    // Times are kept relative to this reading, so the test does not depend on what the director's
    // clock shows when it begins.
    const double start = Director::getInstance()->getTotalTime();
    auto now = [start] {
        return static_cast<float>(Director::getInstance()->getTotalTime() - start);
    };
    m_node->setOpacity(0);
    m_node->runAction(Sequence::create(
        FadeIn::create(2.0f), CallFunc::create([&] { calls.emplace_back("sound", now()); }),
        DelayTime::create(2.0f), FadeOut::create(1.0f),
        CallFunc::create([&] { calls.emplace_back("done", now()); })));
    Headless::step(2.5f); // past the fade-in: the sound in the same step, 0.5 s of waiting done
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(m_node->getOpacity(), 255);
    Headless::step(2.0f); // 4.5 s: half-way through the fade-out
    EXPECT_EQ(m_node->getOpacity(), 128);
    Headless::advance(0.5f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].first, "done");
    // The pieces add up to 2 + 2 + 1 = 5 s although the steps do not end where the pieces do; time
    // lost at a boundary would make this call late.
    EXPECT_NEAR(calls[1].second, 5.0f, 1e-3f);
    EXPECT_EQ(m_node->getOpacity(), 0);
}

TEST_F(ActionTest, ElasticEaseOutOvershootsAndEndsExactlyOnTheTarget) {
    // The dialog pop-in: from 0.5 to 1.0 in one second, period 0.3.
    m_node->setScale(0.5f);
    m_node->runAction(EaseElasticOut::create(ScaleTo::create(1.0f, 1.0f), 0.3f));
    float highest = 0.0f;
    // Sampled on every frame because the peak lies somewhere inside the second, not at its end.
    for (int i = 0; i < 60; ++i) {
        Headless::step(1.0f / 60.0f);
        highest = std::max(highest, m_node->getScale());
    }
    // Sixty float steps of 1/60 may add up to slightly less than one second; this extra step makes
    // sure the action has ended before the exact comparison.
    Headless::step(0.1f);
    // The travel is 0.5, so passing 1.05 means overshooting by more than a tenth of it.
    EXPECT_GT(highest, 1.05f); // it overshoots
    EXPECT_EQ(m_node->getScale(), 1.0f);
    EXPECT_EQ(EaseElasticOut::ease(0.0f, 0.3f), 0.0f);
    EXPECT_EQ(EaseElasticOut::ease(1.0f, 0.3f), 1.0f);
    EXPECT_NEAR(EaseElasticOut::ease(0.5f, 0.3f), 1.0f, 0.04f);
}

TEST_F(ActionTest, ActionsOfACleanedOrDestroyedNodeNeverRunAgain) {
    int calls = 0;
    Node* banner = Node::create();
    m_scene->addChild(banner);
    // The callback removes the node it runs on, with cleanup; the rest of the sequence dies.
    banner->runAction(Sequence::create(CallFunc::create([&] {
                                           ++calls;
                                           banner->removeFromParent();
                                       }),
                                       CallFunc::create([&] { ++calls; })));
    // A second action on the same node, so the removal has to drop this one as well as the
    // sequence being run.
    banner->runAction(MoveTo::create(1.0f, Vec2(10, 10)));
    Headless::step(0.5f);
    EXPECT_EQ(calls, 1);
    Headless::step(0.5f);
    EXPECT_EQ(calls, 1);

    // A node destroyed outright (a member of a game object) from inside its own callback.
    struct Owner {
        std::unique_ptr<Node> node = std::make_unique<Node>();
    } owner;
    // This node has no parent, so the test enters it by hand in place of a scene.
    owner.node->onEnter();
    // The reset destroys the node while its own sequence is being run; the move that follows must
    // then not start on it.
    owner.node->runAction(Sequence::create(CallFunc::create([&] { owner.node.reset(); }),
                                           MoveTo::create(1.0f, Vec2(5, 5))));
    Headless::step(0.5f);
    EXPECT_EQ(owner.node, nullptr);
    Headless::step(0.5f);
}

TEST_F(ActionTest, StopActionAndTagsAffectOnlyTheNamedAction) {
    Action* move = m_node->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    auto fade = FadeOut::create(1.0f);
    // The tag is set before the action is handed over, because the handle is empty after the move.
    fade->setTag(3);
    m_node->runAction(std::move(fade));
    m_node->runAction(ScaleTo::create(1.0f, 2.0f));
    EXPECT_EQ(m_node->getNumberOfRunningActions(), 3u);
    Headless::step(0.5f);
    m_node->stopAction(move);
    m_node->stopActionByTag(3);
    Headless::step(0.5f);
    // The stopped actions keep their halfway values, 50 and 128, while the scaling runs on to its
    // end.
    EXPECT_FLOAT_EQ(m_node->getPositionX(), 50.0f);
    EXPECT_EQ(m_node->getOpacity(), 128);
    EXPECT_FLOAT_EQ(m_node->getScale(), 2.0f);
}
