/*
 * Drives the small drawing helpers against a live headless scene and reads the results back from
 * the node tree. Each test gets a fresh fixture, so the scene starts without children and child
 * counts can be compared exactly. Frames are stepped where a helper's work runs over time, as with
 * the dialog's pop; positions, scales and colours set at once are read straight after the call.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/AnimationHelper.h"
#include "framework/BackGround.h"
#include "framework/SpriteHelper.h"
#include "framework/UI.h"
#include "platform/base/Log.h"
#include "platform/resources/Surface.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/SceneQuery.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace {

using Platform::Color3B;
using TestSupport::SceneQuery;

class HelpersTest : public ScenesTest::HeadlessScene {};

TEST_F(HelpersTest, ABackgroundIsReplacedNotStacked) {
    SceneQuery query;
    {
        PiroFramework::BackGround background;
        background.draw(m_scene, "titleback.png");
        Platform::Headless::step(1.0f / 60);
        Platform::Sprite* first = query.findByPicture("titleback.png");
        ASSERT_NE(first, nullptr);
        // The middle of the 640 x 960 design area.
        EXPECT_EQ(first->getPosition(), Platform::Vec2(320, 480));
        EXPECT_EQ(first->getScale(), 2.0f);
        EXPECT_EQ(first->getLocalZOrder(), 0);

        background.drawBackGround(); // the game's own background
        Platform::Headless::step(1.0f / 60);
        EXPECT_TRUE(query.byPicture("titleback.png").empty());
        EXPECT_EQ(query.byPicture("gameback.png").size(), 1u);
        // The count covers the whole scene, so a first sprite left behind under another name would
        // show here as 2.
        EXPECT_EQ(m_scene->getChildrenCount(), 1u);

        background.finalize();
        background.finalize(); // nothing left to remove
        EXPECT_EQ(m_scene->getChildrenCount(), 0u);
        // finalize() removes the sprite but the parent is remembered: a draw without arguments
        // still lands on m_scene.
        background.draw();
        EXPECT_EQ(m_scene->getChildrenCount(), 1u);
    }
    // The owner went: so did its background.
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

TEST_F(HelpersTest, ABackgroundWithoutParentOrFrameDrawsNothing) {
    TestSupport::LogCapture log;
    PiroFramework::BackGround background;
    // No draw has named a parent yet, so this call has nowhere to put a sprite.
    background.drawBackGround();
    EXPECT_EQ(background.getSprite(), nullptr);
    background.draw(m_scene, "no-such-frame.png");
    EXPECT_EQ(background.getSprite(), nullptr);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    const std::vector<std::string>& lines = log.lines();
    ASSERT_FALSE(lines.empty());
    // The parentless call ran first, so its line comes first; the wording of what the missing
    // frame logs is left open.
    EXPECT_EQ(lines[0], "BackGround: no parent to draw \"gameback.png\" on");
}

TEST_F(HelpersTest, APoppingDialogCallsBackAtTheStartAndEndsAtFullSize) {
    Platform::Node* dialog = Platform::Node::create();
    m_scene->addChild(dialog);
    int calls = 0;
    float scaleAtCallback = 0;
    // The callback writes to locals through references, so it has to run before this test body
    // ends.
    AnimationHelper::GetInstance()->AppearAnimation(dialog, [&] {
        ++calls;
        scaleAtCallback = dialog->getScale();
    });
    // The starting scale is set by the call itself, while the callback waits for a frame to run.
    EXPECT_EQ(dialog->getScale(), 0.5f);
    EXPECT_EQ(calls, 0);

    Platform::Headless::step(0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scaleAtCallback, 0.5f);
    float largest = 0;
    // The overshoot passes within a few frames, so the scale is sampled after each of 30 steps.
    // With the 0.05 s before and the 0.2 s after, the dialog gets 0.05 + 0.9 + 0.2 = 1.15 s to
    // settle.
    for (int i = 0; i < 30; ++i) {
        Platform::Headless::step(0.03f);
        largest = std::max(largest, dialog->getScale());
    }
    EXPECT_GT(largest, 1.0f); // the elastic overshoot
    Platform::Headless::advance(0.2f);
    EXPECT_EQ(dialog->getScale(), 1.0f);
    EXPECT_EQ(dialog->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(HelpersTest, LabelsAreAddedWhereAndHowTheyAreAsked) {
    Platform::Label* label =
        SpriteHelper::addLabelToParent(m_scene, "先手", 40, 900, 28, 5, Color3B(10, 20, 30));
    ASSERT_NE(label, nullptr);
    SceneQuery query;
    EXPECT_EQ(query.findByText("先手"), label);
    EXPECT_EQ(label->getPosition(), Platform::Vec2(40, 900));
    EXPECT_EQ(label->getLocalZOrder(), 5);
    EXPECT_EQ(label->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(label->getDimensions(), Platform::Size());

    // The overload that is handed an existing label still makes a new one; what becomes of the old
    // label is not checked here.
    Platform::Label* second =
        SpriteHelper::addLabelToParent(m_scene, label, "後手", 1, 2, 28, 6, Color3B::white());
    EXPECT_NE(second, label);
    EXPECT_EQ(query.findByText("後手"), second);
    EXPECT_EQ(SpriteHelper::addLabelToParent(nullptr, "x", 0, 0, 10, 0, Color3B()), nullptr);
}

TEST_F(HelpersTest, ColoursAreScaledAndTruncatedWithinRange) {
    Platform::Node* sprite = Platform::Node::create();
    m_scene->addChild(sprite);
    sprite->setColor(Color3B(200, 101, 7));
    // Channels are cut, not rounded: 101 * 0.7 = 70.7 gives 70 and 7 * 0.7 = 4.9 gives 4. The 140
    // depends on float arithmetic: 0.7f is slightly below 0.7, so the same product held in double
    // is 139.999998 and would be cut to 139.
    EXPECT_EQ(SpriteHelper::GetColor(sprite, 0.7f), Color3B(140, 70, 4));
    // 200 * 2 = 400 is held at 255 instead of wrapping round in a byte; negative products likewise
    // stop at 0.
    EXPECT_EQ(SpriteHelper::GetColor(sprite, 2.0f), Color3B(255, 202, 14));
    EXPECT_EQ(SpriteHelper::GetColor(sprite, -1.0f), Color3B(0, 0, 0));
}

TEST_F(HelpersTest, CentredNodesFollowTheVisibleArea) {
    // A tall phone under the fixed-width policy: W = 640, H = 1920 * 640 / 1080.
    Platform::Director* director = Platform::Director::getInstance();
    director->getSurface()->setFrameSize(1080, 1920);
    director->getSurface()->setDesignResolutionSize(640, 960,
                                                    Platform::ResolutionPolicy::FixedWidth);
    const Platform::Size visible = director->getVisibleSize();
    Platform::Node* node = Platform::Node::create();
    UI::drawCenter(m_scene, node, 0.5f, UI::FRONT);
    EXPECT_EQ(node->getParent(), m_scene);
    EXPECT_EQ(node->getLocalZOrder(), UI::FRONT);
    EXPECT_FLOAT_EQ(node->getPosition().x, 320.0f);
    // Half of 1137.78 is about 568.9, so a helper that used the design height would put the node
    // at 480 and fail.
    EXPECT_FLOAT_EQ(node->getPosition().y, visible.height / 2);
    EXPECT_NEAR(visible.height, 1137.78f, 0.01f);
    EXPECT_EQ(node->getScale(), 0.5f);

    Platform::Node* other = Platform::Node::create();
    UI::draw(m_scene, other, 10, 20, 1.5f, UI::BACK);
    EXPECT_EQ(other->getPosition(), Platform::Vec2(10, 20));
    EXPECT_EQ(other->getScale(), 1.5f);
}

} // namespace
