/*
 * Checks the node tree without a real display: drawing order, lifetimes, actions across removal,
 * coordinate conversion and lookup by tag. The tests build small trees under a running scene,
 * advance time by explicit steps, then read node state or the recorded frame. A step does two jobs
 * here: it produces the frame that the drawing checks read, and at its end it releases nodes that
 * nobody owns. A raw pointer to a detached node is therefore good only until the next step ends.
 */
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"
#include "support/Png.h"

#include "platform/backend/headless/RecordingBackend.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

#include <gtest/gtest.h>

using namespace Platform;
using TestSupport::HeadlessTest;

namespace {

// A node that reports its destruction.
struct Probe : Node {
    explicit Probe(int* deaths) : m_deaths(deaths) {}
    // Writes through a borrowed pointer, so the counter must outlive the node.
    ~Probe() override { ++*m_deaths; }
    static Probe* create(int* deaths) {
        return static_cast<Probe*>((new Probe(deaths))->autorelease());
    }
    int* m_deaths;
};

Sprite* square(int tag) {
    // Made on the first call and shared by later sprites; the tests tell sprites apart by tag, not
    // by picture.
    static std::shared_ptr<Texture2D> texture =
        Texture2D::createWithData(TestSupport::SolidPng(4, 4, 0xff0000ff));
    Sprite* s = Sprite::createWithTexture(texture);
    s->setTag(tag);
    return s;
}

std::vector<int> tagsOf(const std::vector<Node*>& nodes) {
    std::vector<int> tags;
    for (Node* n : nodes) {
        tags.push_back(n->getTag());
    }
    return tags;
}

std::vector<int> drawnTags() {
    std::vector<int> tags;
    // Entries are in drawing order and date from the last step, so a change shows up here only
    // after another one. The nodes they point to must still be alive.
    for (const auto& q : Headless::backend().getLastFrame()) {
        tags.push_back(q.node->getTag());
    }
    return tags;
}

class SceneGraphTest : public HeadlessTest {
protected:
    SceneGraphTest() {
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene);
    }
    Scene* m_scene;
};

} // namespace

TEST_F(SceneGraphTest, DrawsByZOrderThenInsertionAndParentsBeforeNonNegativeChildren) {
    Sprite* parent = square(100);
    m_scene->addChild(parent, 5);
    m_scene->addChild(square(1), 10);
    m_scene->addChild(square(2), 0);
    m_scene->addChild(square(3), 10); // same z as 1: after it
    m_scene->addChild(square(4), -1);
    parent->addChild(square(101), -2); // before its parent
    parent->addChild(square(102), 0);  // after its parent

    // Sorted by z-order -1, 0, 5, 10, 10, and already so before a frame has been drawn.
    EXPECT_EQ(tagsOf(m_scene->getChildren()), (std::vector<int>{4, 2, 100, 1, 3}));
    Headless::step(0.0f);
    // The parent's subtree is drawn as one block in the parent's place: 101 at -2, then 100
    // itself, then 102 at 0.
    EXPECT_EQ(drawnTags(), (std::vector<int>{4, 2, 101, 100, 102, 1, 3}));

    // Reordering counts as adding again: 1 moves behind 3 at the same z-order.
    m_scene->reorderChild(m_scene->getChildByTag(1), 10);
    EXPECT_EQ(tagsOf(m_scene->getChildren()), (std::vector<int>{4, 2, 100, 3, 1}));
    m_scene->getChildByTag(4)->setLocalZOrder(20);
    m_scene->getChildByTag(2)->setVisible(false);
    Headless::step(0.0f);
    // 4 went from -1 to 20 and is now last; 2 is hidden and so missing from the frame.
    EXPECT_EQ(drawnTags(), (std::vector<int>{101, 100, 102, 3, 1, 4}));
}

TEST_F(SceneGraphTest, NodesNeverAddedOrRemovedAreReleasedAtTheEndOfTheStep) {
    int deaths = 0;
    Probe::create(&deaths); // never added
    Probe* kept = Probe::create(&deaths);
    m_scene->addChild(kept);
    Probe* parent = Probe::create(&deaths);
    parent->addChild(Probe::create(&deaths));
    m_scene->addChild(parent);
    Headless::step(0.016f);
    // Just the first probe: the other three have an owner by the time the step ends.
    EXPECT_EQ(deaths, 1);

    // A removed node stays valid for the rest of the step and may be added again.
    m_scene->removeChild(kept);
    EXPECT_EQ(kept->getParent(), nullptr);
    kept->setPosition(3, 4);
    m_scene->addChild(kept);
    parent->removeFromParent();
    // The parent is detached and has no new owner, but it can't die before the step is over.
    EXPECT_EQ(deaths, 1);
    Headless::step(0.016f);
    EXPECT_EQ(deaths, 3); // parent and its child
    EXPECT_EQ(kept->getParent(), m_scene);
    EXPECT_EQ(kept->getPosition(), Vec2(3, 4));
    // The kept probe counts into `deaths` when it dies: release it while `deaths` lives.
    Director::getInstance()->end();
}

TEST_F(SceneGraphTest, CleanupStopsTheActionsOfTheWholeSubtree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    m_scene->addChild(parent, 0, 7);
    child->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    parent->runAction(MoveTo::create(1.0f, Vec2(0, 100)));
    Headless::step(0.5f);
    // Half of a one-second move to x = 100.
    EXPECT_FLOAT_EQ(child->getPositionX(), 50.0f);

    // Without cleanup the actions wait while the node is off screen and go on when it is back.
    std::unique_ptr<Node> held = m_scene->releaseChild(parent, false);
    Headless::step(0.25f);
    EXPECT_FLOAT_EQ(child->getPositionX(), 50.0f);
    // The scene takes over ownership, so the unique_ptr has to let go or the node would be deleted
    // twice.
    m_scene->addChild(held.release());
    Headless::step(0.25f);
    // Another quarter second adds 25 to the 50 already done; the quarter spent detached counts for
    // nothing.
    EXPECT_FLOAT_EQ(child->getPositionX(), 75.0f);

    m_scene->removeChild(parent, true);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    // Added back before a step could release it. Its actions are gone, so the half second below
    // leaves both nodes where they were.
    m_scene->addChild(parent);
    Headless::step(0.5f);
    EXPECT_FLOAT_EQ(child->getPositionX(), 75.0f);
    EXPECT_FLOAT_EQ(parent->getPositionY(), 75.0f);
}

TEST_F(SceneGraphTest, BoundingBoxAndPointConversionFollowAnchorScaleAndClockwiseRotation) {
    Node* board = Node::create();
    board->setContentSize(Size(200, 100));
    board->setAnchorPoint(Vec2(0.5f, 0.5f));
    board->setPosition(320, 480);
    board->setScale(2.0f);
    m_scene->addChild(board);
    // 200 x 100 doubled is 400 x 200 around (320, 480), which puts the corner at 320 - 200 = 120
    // and 480 - 100 = 380.
    EXPECT_EQ(board->getBoundingBox(), Rect(120, 380, 400, 200));

    // Clockwise by 90 degrees: the node's +x axis points down the screen.
    board->setRotation(90.0f);
    const Rect box = board->getBoundingBox();
    // The turn makes the box 200 x 400 about the same centre, so the corner is at 320 - 100 = 220
    // and 480 - 200 = 280. Rotation in floats is not exact, hence the tolerance.
    EXPECT_NEAR(box.origin.x, 220.0f, 1e-3f);
    EXPECT_NEAR(box.origin.y, 280.0f, 1e-3f);
    EXPECT_NEAR(box.size.width, 200.0f, 1e-3f);
    EXPECT_NEAR(box.size.height, 400.0f, 1e-3f);
    // The point is 100 right of the anchor, doubled to 200 and turned to point down, so x stays
    // 320 and y becomes 480 - 200 = 280.
    const Vec2 right = board->convertToWorldSpace(Vec2(200, 50)); // middle of the right edge
    EXPECT_NEAR(right.x, 320.0f, 1e-3f);
    EXPECT_NEAR(right.y, 280.0f, 1e-3f);

    // Nested: a piece inside the rotated board converts back and forth.
    Node* piece = Node::create();
    piece->setPosition(30, 40);
    piece->setRotation(180.0f);
    board->addChild(piece);
    // The way out goes through two rotations and a scale, the way back through their inverses, so
    // a mismatch between the two directions would show.
    const Vec2 inScene = piece->convertToWorldSpace(Vec2(5, 6));
    const Vec2 back = piece->convertToNodeSpace(inScene);
    EXPECT_NEAR(back.x, 5.0f, 1e-3f);
    EXPECT_NEAR(back.y, 6.0f, 1e-3f);
}

TEST_F(SceneGraphTest, TagsFindAndRemoveChildrenAndASecondParentIsRefused) {
    // Must exist before the refused calls, whose log messages it collects.
    TestSupport::LogCapture logs;
    Node* a = Node::create();
    m_scene->addChild(a, 0, 1211);
    m_scene->addChild(Node::create(), 0, 5);
    EXPECT_EQ(m_scene->getChildByTag(1211), a);
    EXPECT_EQ(m_scene->getChildByTag(99), nullptr);

    Node* other = Node::create();
    m_scene->addChild(other);
    other->addChild(a); // already a child of the scene
    EXPECT_EQ(a->getParent(), m_scene);
    EXPECT_TRUE(logs.contains("Node", "already has a parent"));
    m_scene->addChild(nullptr);
    EXPECT_TRUE(logs.contains("Node", "no child"));

    m_scene->removeChildByTag(1211);
    EXPECT_EQ(m_scene->getChildByTag(1211), nullptr);
    // The node tagged 5 and other remain; the two refused calls added nothing.
    EXPECT_EQ(m_scene->getChildrenCount(), 2u);
}
