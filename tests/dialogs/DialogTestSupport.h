#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/IGameSceneActions.h"
#include "platform/backend/headless/Headless.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Layer.h"
#include "support/TempDir.h"

namespace Platform {
class MenuItem;
class Node;
class Scene;
} // namespace Platform

namespace DialogsTest {

// A headless 640 x 960 session with the game's resource search on the generated pictures,
// the dialogs' sheet loaded, a running scene, an empty key-value store of its own, sound
// switched on and a fresh sound recording.
class DialogTest : public ::testing::Test {
protected:
    DialogTest();
    ~DialogTest() override;

    // The frontmost shown button with that normal picture, or null.
    static Platform::MenuItem* ShownButton(const std::string& normalPicture);
    // Taps the frontmost shown button with that picture (it must exist) and lets a frame pass.
    static void Press(const std::string& normalPicture);
    // Taps a point in design units and lets a frame pass.
    static void TapAt(const Platform::Vec2& point);
    // Where a node's centre is on screen, in design units.
    static Platform::Vec2 CentreOf(const std::string& picture);
    // How many shown sprites show that picture.
    static size_t ShownCount(const std::string& picture);

    // The sound calls since the last call, as "playEffect FILE", "playBackgroundMusic FILE",
    // "pauseBackgroundMusic", "stopBackgroundMusic".
    static std::vector<std::string> Sounds();

    Platform::Headless::Session m_session;
    Platform::Scene* m_scene = nullptr; // owned by the director
    TestSupport::TempDir m_store;
};

// Two points in design units agree to a hundredth of a unit (turned windows round a little).
::testing::AssertionResult Near(const Platform::Vec2& actual, const Platform::Vec2& expected);

// Stands in for the game scene: a layer that counts the calls of the panels.
class FakeGameScene : public Platform::Layer, public PirotanShogi::IGameSceneActions {
public:
    static FakeGameScene* create();
    void BackTitle() override { ++backTitleCalls; }
    void KifuPlayer() override { ++kifuPlayerCalls; }
    int backTitleCalls = 0;
    int kifuPlayerCalls = 0;
};

} // namespace DialogsTest
