/*
 * Prepares the process-wide objects that the promotion tests share, drives frames and HTTP polling
 * by hand, and clears up again. Each test gets its own store file, scene and server address before
 * the client, dialogs and flag are reset. A test then calls AppStart to make the request and pumps
 * frames to let the answer arrive.
 */
#include "PromoTestSupport.h"

#include <chrono>

#include "platform/resources/FileUtils.h"
#include "platform/resources/Surface.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/services/HttpClient.h"
#include "platform/services/KeyValueStore.h"
#include "promo/OwnAdClient.h"
#include "promo/OwnAdDialog.h"
#include "promo/OwnAdHelper.h"
#include "promo/PromoSettings.h"
#include "promo/StoreReview.h"

namespace PromoTest {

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
    // m_dir is destroyed after this body, so the process-wide store is first pointed away from
    // this test's keyvalue.sqlite.
    Platform::KeyValueStore::setInstanceFilePath(m_dir.path() + "/closed.sqlite");
}

bool PromoTest::PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The condition is tested first, so one that already holds returns true without a frame being
    // stepped.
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
    // Real time passes as well: 30 frames advance the scene by half a second and sleep for at
    // least 60 ms.
    for (int i = 0; i < frames; ++i) {
        Platform::HttpClient::getInstance()->poll();
        Platform::Headless::step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void PromoTest::AppStart() {
    OwnAdClient* client = OwnAdClient::GetInstance();
    client->Reset();
    // The lambda reads m_now at each call, so a test can move the client's time after the start.
    client->SetClock([this] { return m_now; });
    OwnAdHelper::m_HasShowDialog = false;
    OwnAdHelper::GetInstance()->RequestOwnAd();
}

} // namespace PromoTest
