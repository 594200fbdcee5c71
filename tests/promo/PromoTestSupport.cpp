#include "PromoTestSupport.h"

#include <chrono>

#include "platform/scene/Director.h"
#include "platform/resources/FileUtils.h"
#include "platform/services/HttpClient.h"
#include "platform/services/KeyValueStore.h"
#include "platform/scene/Scene.h"
#include "platform/resources/Surface.h"
#include "promo/OwnAdClient.h"
#include "promo/OwnAdDialog.h"
#include "promo/OwnAdHelper.h"
#include "promo/PromoSettings.h"
#include "promo/StoreReview.h"

namespace PromoTest {

AdServer::AdServer() {
    m_server.Get("/appinfo", [this](const httplib::Request& request, httplib::Response& r) {
        ++m_appInfoRequests;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastTarget = request.target;
        r.status = m_status;
        r.set_content(m_appInfo, "application/json");
    });
    m_server.Get(R"(/appimage/(\d+))", [this](const httplib::Request& request,
                                              httplib::Response& r) {
        ++m_pictureRequests;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastTarget = request.target;
        r.set_content(std::string(m_picture.begin(), m_picture.end()), "image/png");
    });
    m_server.set_keep_alive_max_count(1); // no idle connection holds stop() up
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

AdServer::~AdServer() {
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
    return R"({"title":"ぴろたんパズル","description":"たのしいパズルです","imageid":)" + imageid +
           R"(,"is_open":)" + std::to_string(isOpen) +
           R"(,"start_show_launch_count":)" + std::to_string(startShowLaunchCount) +
           R"(,"url":"https://example.com/puzzle","is_text":false,"display_time":)" +
           std::to_string(displayTimeMinutes) + R"(,"yes_text":"はい","no_text":"いいえ"})";
}

PromoTest::PromoTest() {
    Platform::KeyValueStore::setInstanceFilePath(m_dir.path() + "/keyvalue.sqlite");
    Platform::FileUtils* files = Platform::FileUtils::getInstance();
    files->setResourceRoots({SHOGI_RESOURCE_DIR});
    files->setSearchPaths({"Published", "ManualPublished"});
    files->setSearchResolutionsOrder({"resources-iphonehd"});
    Platform::Director* director = Platform::Director::getInstance();
    director->getSurface()->setDesignResolutionSize(640, 960,
                                                    Platform::ResolutionPolicy::FixedWidth);
    m_scene = Platform::Scene::create();
    director->runWithScene(m_scene);
    Platform::Headless::step(0);
    PromoSettings::SetOwnAdBaseUrl(m_server.baseUrl());
    OwnAdClient::GetInstance()->Reset();
    OwnAdDialog::GetInstance()->Finalize();
    OwnAdHelper::m_HasShowDialog = false;
    StoreReview::m_AndroidStoreReviewDialog.Finalize();
}

PromoTest::~PromoTest() {
    // No answer of this test may arrive in the next one.
    PumpUntil([] { return Platform::HttpClient::getInstance()->pendingCount() == 0; });
    OwnAdDialog::GetInstance()->Finalize();
    StoreReview::m_AndroidStoreReviewDialog.Finalize();
    OwnAdClient::GetInstance()->Reset();
    PromoSettings::SetOwnAdBaseUrl("");
    Platform::KeyValueStore::setInstanceFilePath(m_dir.path() + "/closed.sqlite");
}

bool PromoTest::PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Platform::HttpClient::getInstance()->poll();
        Platform::Headless::step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void PromoTest::PumpFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Platform::HttpClient::getInstance()->poll();
        Platform::Headless::step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void PromoTest::AppStart() {
    OwnAdClient* client = OwnAdClient::GetInstance();
    client->Reset();
    client->SetClock([this] { return m_now; });
    OwnAdHelper::m_HasShowDialog = false;
    OwnAdHelper::GetInstance()->RequestOwnAd();
}

} // namespace PromoTest
