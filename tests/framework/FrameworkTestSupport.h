#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/headless/Headless.h"

namespace Platform {
class Scene;
}

namespace ScenesTest {

// A headless 640 x 960 session with the game's design resolution, a running scene, and a
// sheet of plain frames ("gameback.png", "titleback.png") loaded from a temporary folder.
class HeadlessScene : public ::testing::Test {
protected:
    HeadlessScene();
    ~HeadlessScene() override;

    Platform::Headless::Session m_session;
    Platform::Scene* m_scene = nullptr; // owned by the director while it runs
    std::string m_dir;
};

} // namespace ScenesTest
