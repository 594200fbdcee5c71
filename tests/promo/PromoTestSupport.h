#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/headless/Headless.h"
#include "support/TempDir.h"

namespace Platform {
class Scene;
}

namespace PromoTest {

// The cross-promotion service on 127.0.0.1 and an ephemeral port, answering on its own
// thread: "/appinfo" with `appInfo` (status `appInfoStatus`), "/appimage/<id>" with `picture`.
class AdServer {
public:
    AdServer();
    ~AdServer();
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    void setAppInfo(const std::string& body, int status = 200);
    void setPicture(const std::vector<unsigned char>& bytes);
    int appInfoRequests() const { return m_appInfoRequests; }
    int pictureRequests() const { return m_pictureRequests; }
    // The last request's path with its query, as the server received it.
    std::string lastTarget() const;

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::string m_appInfo;
    int m_status = 200;
    std::vector<unsigned char> m_picture;
    std::string m_lastTarget;
    std::atomic<int> m_appInfoRequests{0};
    std::atomic<int> m_pictureRequests{0};
};

// An answer of the service with every key; `overrides` replaces the members it names
// (a text of comma-separated "key":value pairs).
std::string AppInfoJson(int isOpen, int startShowLaunchCount, double displayTimeMinutes,
                        const std::string& imageid = "12");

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
