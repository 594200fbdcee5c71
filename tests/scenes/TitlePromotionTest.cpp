#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AdServer.h"
#include "platform/backend/headless/Headless.h"
#include "platform/scene/Label.h"
#include "platform/services/Device.h"
#include "platform/services/HttpClient.h"
#include "platform/services/KeyValueStore.h"
#include "promo/Admob.h"
#include "promo/OwnAdClient.h"
#include "promo/PromoSettings.h"
#include "scenes/TitleScene.h"
#include "support/Png.h"
#include "support/SceneQuery.h"
#include "tests/scenes/ScenesTestSupport.h"

namespace {

using ScenesTest::LaunchedGame;
using TestSupport::SceneQuery;

bool OfferShown() {
    return !SceneQuery().shownByPicture("OwnAd/adv_ui_back.png").empty();
}

// Frames of the title until the offer's picture has arrived and the title has taken it (or
// two seconds have passed). The answers are polled at the start of a frame, so the title
// shows the offer in the frame its picture arrives in.
void FramesUntilThePictureArrived() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (OwnAdClient::GetInstance()->GetState() == OwnAdClient::STATE_NONE &&
           Platform::HttpClient::getInstance()->pendingCount() > 0 &&
           std::chrono::steady_clock::now() < deadline) {
        Platform::Headless::step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The game started against a local cross-promotion service that offers one app.
class TitlePromotion : public ::testing::Test {
protected:
    TitlePromotion() {
        std::vector<unsigned char> pixels(300 * 180 * 4, 120);
        m_server.setPicture(TestSupport::EncodePng(pixels, 300, 180));
        m_server.setAppInfo(PromoTest::AppInfoJson(1, 1, 60));
        PromoSettings::SetOwnAdBaseUrl(m_server.baseUrl());
        OwnAdClient::GetInstance()->Reset();
    }
    ~TitlePromotion() override {
        while (Platform::HttpClient::getInstance()->pendingCount() > 0) {
            Platform::HttpClient::getInstance()->poll();
        }
        PromoSettings::SetOwnAdBaseUrl("");
        OwnAdClient::GetInstance()->Reset();
    }

    PromoTest::AdServer m_server;
};

TEST_F(TitlePromotion, TheOfferShowsOnceOnTheFirstFrameAfterItsPictureAndOkOpensItsPage) {
    LaunchedGame game;
    ASSERT_NE(game.Shown<TitleScene>(), nullptr);
    FramesUntilThePictureArrived();
    ASSERT_EQ(OwnAdClient::GetInstance()->GetState(), OwnAdClient::STATE_SHOWN);
    ASSERT_TRUE(OfferShown());
    EXPECT_FALSE(SceneQuery().shownByText("ぴろたんパズル").empty());

    ASSERT_TRUE(game.TapButton("OwnAd/adv_ui_ok1.png"));
    EXPECT_EQ(Platform::Device::openedUrls(),
              std::vector<std::string>{"https://example.com/puzzle"});
    Platform::Headless::step(1.0f / 60);
    EXPECT_FALSE(OfferShown());
    Platform::Headless::advance(1.0f);
    EXPECT_FALSE(OfferShown());
}

TEST_F(TitlePromotion, CancelOpensNothing) {
    LaunchedGame game;
    FramesUntilThePictureArrived();
    ASSERT_TRUE(game.TapButton("OwnAd/jp/adv_ui_cancel_jp.png"));
    Platform::Headless::step(1.0f / 60);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(Platform::Device::openedUrls().empty());
}

TEST_F(TitlePromotion, OnAReviewStartNoRequestIsMadeAndTheReviewAsksWithThreeButtons) {
    LaunchedGame game; // the first start
    FramesUntilThePictureArrived();
    ASSERT_EQ(m_server.appInfoRequests(), 1);
    Platform::KeyValueStore::getInstance()->setIntegerForKey("LaunchCountForReview", 3);
    Platform::KeyValueStore::getInstance()->flush();
    OwnAdClient::GetInstance()->Reset();

    game.Relaunch(); // the fourth counted start: the review's turn
    Platform::Headless::advance(0.5f);
    EXPECT_EQ(m_server.appInfoRequests(), 1);
    EXPECT_FALSE(OfferShown());
    const std::vector<Platform::Label*> question =
        SceneQuery().shownByText("楽しんでいただけていますか？");
    ASSERT_EQ(question.size(), 1u);
    EXPECT_EQ(question[0]->getStringNumLines(), 1); // shrunk to its window's width
    for (const char* button :
         {"Review/rev_ui_no1.png", "Review/rev_ui_rev1.png", "Review/adv_ui_req1.png"}) {
        EXPECT_NE(game.Button(button), nullptr) << button;
    }
    ASSERT_TRUE(game.TapButton("Review/rev_ui_rev1.png"));
    EXPECT_TRUE(SceneQuery().shownByText("楽しんでいただけていますか？").empty());
    EXPECT_EQ(Platform::Device::openedUrls().size(), 1u);
}

TEST_F(TitlePromotion, TheTitleBehindTheOfferWaitsForItsAnswer) {
    LaunchedGame game;
    FramesUntilThePictureArrived();
    ASSERT_TRUE(OfferShown());
    ASSERT_TRUE(game.TapButton("images/title/button/start1.png")); // under the dark screen
    LaunchedGame::Settle();
    EXPECT_NE(game.Shown<TitleScene>(), nullptr);
    ASSERT_TRUE(game.TapButton("OwnAd/jp/adv_ui_cancel_jp.png"));
    Platform::Headless::step(1.0f / 60);
    ASSERT_TRUE(game.TapButton("images/title/button/start1.png"));
    LaunchedGame::Settle();
    EXPECT_EQ(game.Shown<TitleScene>(), nullptr);
}

// Only one question is open on the title at a time. On a review start the review comes
// first and the title's start waits for its answer; an offer whose picture arrives while the
// discard question is open waits until that is answered.
TEST_F(TitlePromotion, OneQuestionAtATimeOnTheTitle) {
    const char* const kStart = "images/title/button/start1.png";
    const char* const kDiscardNo = "images/game/dialog/sinai1.png";
    const char* const kReviewQuestion = "楽しんでいただけていますか？";
    auto discardShown = [] { return !SceneQuery().shownByPicture("newgamekakunin.png").empty(); };
    auto reviewShown = [&] { return !SceneQuery().shownByText(kReviewQuestion).empty(); };

    LaunchedGame game;
    game.StoreInterruptedGame();
    ASSERT_TRUE(game.TapButton(kStart)); // before the offer's picture has come
    ASSERT_TRUE(discardShown());
    FramesUntilThePictureArrived();
    Platform::Headless::advance(0.5f);
    EXPECT_FALSE(OfferShown());
    ASSERT_TRUE(game.TapButton(kDiscardNo));
    Platform::Headless::step(1.0f / 60);
    Platform::Headless::step(1.0f / 60);
    EXPECT_FALSE(discardShown());
    EXPECT_TRUE(OfferShown());
    ASSERT_TRUE(game.TapButton(kStart)); // under the offer's dark screen: nothing
    EXPECT_FALSE(discardShown());
    ASSERT_TRUE(game.TapButton("OwnAd/jp/adv_ui_cancel_jp.png"));

    Platform::KeyValueStore::getInstance()->setIntegerForKey("LaunchCountForReview", 3);
    Platform::KeyValueStore::getInstance()->flush();
    OwnAdClient::GetInstance()->Reset();
    game.Relaunch(); // a review start with the interrupted game
    Platform::Headless::advance(0.5f);
    ASSERT_TRUE(reviewShown());
    ASSERT_TRUE(game.TapButton(kStart)); // beside the review's panel
    Platform::Headless::advance(0.5f);
    EXPECT_FALSE(discardShown());
    ASSERT_TRUE(game.TapButton("Review/rev_ui_no1.png"));
    Platform::Headless::step(1.0f / 60);
    ASSERT_TRUE(game.TapButton(kStart));
    EXPECT_TRUE(discardShown());
    EXPECT_FALSE(reviewShown());
}

TEST(Interstitial, AskedForOnEveryReturnFromAGameToTheTitle) {
    LaunchedGame game;
    game.UseRealGame();
    PiroFramework::Admob::resetRequestCount();
    game.StoreInterruptedGame();
    game.Relaunch();
    for (int visit = 1; visit <= 2; ++visit) {
        ASSERT_TRUE(game.TapButton("images/title/button/continue1.png")) << visit;
        LaunchedGame::Settle();
        Platform::Headless::advance(7.0f);
        ASSERT_TRUE(game.TapButton("images/game/button/menu1.png"));
        Platform::Headless::advance(1.5f);
        ASSERT_TRUE(game.TapButton("images/game/menu/button/tyudan1.png"));
        Platform::Headless::advance(1.5f);
        ASSERT_TRUE(game.TapButton("images/game/dialog/suru1.png"));
        LaunchedGame::Settle(3.0f);
        ASSERT_NE(game.Shown<TitleScene>(), nullptr);
        EXPECT_EQ(PiroFramework::Admob::requestCount(), visit);
    }
}

} // namespace
