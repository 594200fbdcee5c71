#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/backend/headless/Headless.h"
#include "support/TempDir.h"

namespace TestSupport {

// Puts back every process-wide object a game screen leaves behind: the game settings (a fresh
// 4 x 4 game against the CPU, player first, level 1), the search engine's game, the sound
// switches, the stored settings' copy, the installed scene factories and the recorded sound
// calls.
void ResetProcessWideObjects();

// A headless 640 x 960 screen for tests that open game scenes: the generated resources, a
// key-value store of its own in a temporary folder (kept for the whole test, so a "restart"
// within a test finds what the last run stored), and the process-wide objects reset before
// and after.
class GameScreenTest : public ::testing::Test {
protected:
    GameScreenTest();
    ~GameScreenTest() override;

    // The store file of this test.
    const std::string& StoreFile() const { return m_storeFile; }

private:
    Platform::Headless::Session m_session;
    TempDir m_dir;
    std::string m_storeFile;
};

} // namespace TestSupport
