#include <gtest/gtest.h>

#include "framework/WindowRoot.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace {

using PiroFramework::DialogRoot;
using PiroFramework::WindowRoot;

class WindowRootTest : public ScenesTest::HeadlessScene {};

TEST_F(WindowRootTest, OpenReopenAndClose) {
    int gone = 0;
    WindowRoot window([&] { ++gone; });
    DialogRoot* first = window.open(m_scene, 150);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(window.shown());
    EXPECT_EQ(first->getParent(), m_scene);
    EXPECT_EQ(first->getLocalZOrder(), 150);
    first->addChild(Platform::Node::create());

    // Shown again while shown: the same root, emptied, where it stood.
    Platform::Node* other = Platform::Node::create();
    m_scene->addChild(other);
    EXPECT_EQ(window.reopen(other, 10), first);
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_EQ(window.parent(), m_scene);

    // Opening again replaces the root: one window, not two.
    DialogRoot* second = window.open(other, 10);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getParent(), other);
    size_t roots = 0;
    for (Platform::Node* child : m_scene->getChildren()) {
        roots += dynamic_cast<DialogRoot*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(roots, 0u);

    window.close();
    EXPECT_FALSE(window.shown());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(gone, 0); // closing tells nobody
}

TEST_F(WindowRootTest, ARootTakenByItsParentIsForgottenAndTold) {
    int gone = 0;
    WindowRoot window([&] { ++gone; });
    Platform::Node* parent = Platform::Node::create();
    m_scene->addChild(parent);
    window.open(parent, 1);
    m_scene->removeChild(parent, true);
    Platform::Headless::step(1.0f / 60); // the pool lets the parent go
    EXPECT_FALSE(window.shown());
    EXPECT_EQ(window.parent(), nullptr);
    EXPECT_EQ(gone, 1);
    window.close(); // nothing left to remove

    // A root opened on no parent stands nowhere and goes at the end of the frame.
    window.open(nullptr, 1);
    EXPECT_TRUE(window.shown());
    EXPECT_EQ(window.parent(), nullptr);
    Platform::Headless::step(1.0f / 60);
    EXPECT_FALSE(window.shown());
    EXPECT_EQ(gone, 2);
}

TEST_F(WindowRootTest, TheHandlesEndLeavesTheRootToItsParent) {
    DialogRoot* root = nullptr;
    {
        WindowRoot window;
        root = window.open(m_scene, 1);
    }
    EXPECT_EQ(root->getParent(), m_scene);
    m_scene->removeChild(root, true); // tells no handle that is gone
}

} // namespace
