#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AdServer.h"
#include "platform/backend/headless/Headless.h"
#include "support/TempDir.h"

namespace Platform {
class Scene;
}

namespace PromoTest {

// A headless session with the generated pictures, a store in a temporary folder, a running
// scene standing for the title, fresh promotion singletons and a controllable clock.
class PromoTest : public ::testing::Test {
protected:
    PromoTest();
    ~PromoTest() override;

    // Steps frames (polling the HTTP client) until `done` holds or two seconds pass.
    bool PumpUntil(const std::function<bool()>& done);
    // Steps a few frames with polling, for answers that should not come.
    void PumpFrames(int frames);
    // One app start as the delegate makes it: the request of the offer (or of nothing).
    void AppStart();

    Platform::Headless::Session m_session;
    TestSupport::TempDir m_dir;
    Platform::Scene* m_scene = nullptr; // owned by the director
    std::time_t m_now = 1798000000;     // the client's clock
    AdServer m_server;
};

} // namespace PromoTest
