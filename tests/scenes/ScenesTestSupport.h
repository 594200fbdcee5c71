#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/headless/Headless.h"
#include "platform/base/Geometry.h"
#include "support/TempDir.h"

namespace Platform {
class Layer;
class MenuItemImage;
} // namespace Platform

namespace ScenesTest {

// The game launched headless through its delegate on the generated pictures, with a fresh
// store and pages recorded instead of opened. Unless a test keeps the real one, the game
// scene is a stand-in that counts how often it was built.
class LaunchedGame {
public:
    explicit LaunchedGame(int frameW = 640, int frameH = 960, Platform::SafeAreaInsets insets = {});
    ~LaunchedGame();

    // Launches again on the same store, as a fresh start of the program.
    void Relaunch();
    // From now on the game scene is the real one (also after a relaunch).
    void UseRealGame();
    // The layer of the scene on screen, if it is of type T.
    template <class T> T* Shown() const { return dynamic_cast<T*>(shownLayer()); }
    Platform::Layer* shownLayer() const;
    // Taps the shown button with that normal picture; false when none is on screen.
    bool TapButton(const std::string& normalPicture);
    Platform::MenuItemImage* Button(const std::string& normalPicture) const;
    // Lets a scene change run to its end.
    static void Settle(float seconds = 2.5f);
    // Stores an interrupted game against the CPU on the 4 x 4 board, no moves made.
    void StoreInterruptedGame();

    int gameScenesBuilt = 0;

private:
    void Launch();
    bool m_realGame = false;
    Platform::SafeAreaInsets m_insets;
    int m_frameW, m_frameH;
    TestSupport::TempDir m_store;
};

} // namespace ScenesTest
