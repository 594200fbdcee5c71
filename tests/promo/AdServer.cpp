#include "AdServer.h"

#include <chrono>

namespace PromoTest {

AdServer::AdServer() {
    m_server.Get("/appinfo", [this](const httplib::Request& request, httplib::Response& r) {
        ++m_appInfoRequests;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastTarget = request.target;
        r.status = m_status;
        r.set_content(m_appInfo, "application/json");
    });
    m_server.Get(R"(/appimage/(\d+))",
                 [this](const httplib::Request& request, httplib::Response& r) {
                     ++m_pictureRequests;
                     std::lock_guard<std::mutex> lock(m_mutex);
                     m_lastTarget = request.target;
                     r.set_content(std::string(m_picture.begin(), m_picture.end()), "image/png");
                 });
    m_server.set_keep_alive_max_count(1); // no idle connection holds stop() up
    // Binding comes before the thread starts, so the port is known as soon as the constructor
    // ends.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Returns only once the server is running, so a test's first request finds it listening.
    while (!m_server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

AdServer::~AdServer() {
    // stop() makes the listening call return; without it join() would wait forever.
    m_server.stop();
    m_thread.join();
}

void AdServer::setAppInfo(const std::string& body, int status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_appInfo = body;
    m_status = status;
}

void AdServer::setPicture(const std::vector<unsigned char>& bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_picture = bytes;
}

std::string AdServer::lastTarget() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastTarget;
}

std::string AppInfoJson(int isOpen, int startShowLaunchCount, double displayTimeMinutes,
                        const std::string& imageid) {
    // imageid goes in unquoted: 12 becomes a number, while a caller passing its own quotes gets a
    // JSON string.
    return R"({"title":"ぴろたんパズル","description":"たのしいパズルです","imageid":)" + imageid +
           R"(,"is_open":)" + std::to_string(isOpen) + R"(,"start_show_launch_count":)" +
           std::to_string(startShowLaunchCount) +
           R"(,"url":"https://example.com/puzzle","is_text":false,"display_time":)" +
           std::to_string(displayTimeMinutes) + R"(,"yes_text":"はい","no_text":"いいえ"})";
}

} // namespace PromoTest
