#pragma once

#include "platform/backend/headless/Headless.h"

#include <gtest/gtest.h>

namespace TestSupport {

// The engine set-up of the tests that show something: a headless session of a 640 x 960
// frame with the design resolution set to it (fixed height), the recording render and audio
// backends installed, and everything released when the test ends.
class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest();
    Platform::Headless::Session m_session;
};

} // namespace TestSupport
