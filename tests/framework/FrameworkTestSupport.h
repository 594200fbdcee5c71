#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/HeadlessTest.h"
#include "support/TempDir.h"

namespace Platform {
class Scene;
}

namespace ScenesTest {

// A headless 640 x 960 session with the game's design resolution, a running scene, and a
// sheet of plain frames ("gameback.png", "titleback.png") loaded from a temporary folder.
class HeadlessScene : public TestSupport::HeadlessTest {
protected:
    HeadlessScene();

    TestSupport::TempDir m_dir;
    Platform::Scene* m_scene = nullptr; // owned by the director while it runs
};

} // namespace ScenesTest
