#pragma once

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PromoTest {

// The cross-promotion service on 127.0.0.1 and an ephemeral port, answering on its own
// thread: "/appinfo" with the answer of setAppInfo, "/appimage/<id>" with the picture of
// setPicture.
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

// An answer of the service with every key, the offer of "ぴろたんパズル".
std::string AppInfoJson(int isOpen, int startShowLaunchCount, double displayTimeMinutes,
                        const std::string& imageid = "12");

} // namespace PromoTest
