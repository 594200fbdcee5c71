#include "promo/OwnAdDialog.h"

#include <gtest/gtest.h>

#include "PromoTestSupport.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "promo/OwnAdClient.h"
#include "promo/OwnAdHelper.h"
#include "promo/StoreReview.h"
#include "support/Png.h"
#include "support/SceneQuery.h"

namespace PromoTest {
namespace {

using TestSupport::SceneQuery;

bool OfferShown() {
    return SceneQuery().findByPicture("OwnAd/adv_ui_back.png") != nullptr;
}
bool ReviewShown() {
    return SceneQuery().findByPicture("Review/adv_ui_back.png") != nullptr;
}

class OwnAdOnTheTitle : public PromoTest {
protected:
    OwnAdOnTheTitle() {
        std::vector<unsigned char> pixels(200 * 120 * 4, 90);
        m_server.setPicture(TestSupport::EncodePng(pixels, 200, 120));
        m_server.setAppInfo(AppInfoJson(1, 1, 60));
        Platform::Device::clearOpenedUrls();
    }

    // A start whose offer arrives, and the title scene set up and observed every frame.
    void StartWithTheOffer() {
        AppStart();
        OwnAdHelper::GetInstance()->Initialize(m_scene);
        ASSERT_TRUE(PumpUntil(
            [] { return OwnAdClient::GetInstance()->GetState() == OwnAdClient::STATE_READY; }));
    }
    void TitleFrame() {
        OwnAdHelper::GetInstance()->ObserveOwnAdDialg();
        Platform::Headless::step(1.0f / 60.0f);
    }
};

TEST_F(OwnAdOnTheTitle, ShownOnTheFirstFrameAfterThePictureAndGoneAfterOk) {
    StartWithTheOffer();
    EXPECT_FALSE(OfferShown());
    TitleFrame();
    ASSERT_TRUE(OfferShown());
    EXPECT_NE(SceneQuery().findByText("ぴろたんパズル"), nullptr);
    EXPECT_NE(SceneQuery().findByText("広告"), nullptr);
    EXPECT_EQ(OwnAdClient::GetInstance()->GetState(), OwnAdClient::STATE_SHOWN);
    EXPECT_NE(Platform::KeyValueStore::getInstance()->getStringForKey("BeforeDisplayTimerKey", ""),
              "");

    TestSupport::tapNode(SceneQuery().findButton("OwnAd/adv_ui_ok1.png"));
    EXPECT_EQ(Platform::Device::openedUrls(),
              std::vector<std::string>{"https://example.com/puzzle"});
    TitleFrame();
    EXPECT_FALSE(OfferShown());
}

TEST_F(OwnAdOnTheTitle, CancelOpensNothingAndTheOfferIsNotShownAgainThisRun) {
    StartWithTheOffer();
    TitleFrame();
    TestSupport::tapNode(SceneQuery().findButton("OwnAd/jp/adv_ui_cancel_jp.png"));
    TitleFrame();
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(Platform::Device::openedUrls().empty());

    // Back to the title later in the same run.
    OwnAdHelper::GetInstance()->Initialize(m_scene);
    for (int i = 0; i < 5; ++i) {
        TitleFrame();
    }
    EXPECT_FALSE(OfferShown());
}

TEST_F(OwnAdOnTheTitle, AnAddressThatIsNoWebPageIsNotOpened) {
    m_server.setAppInfo(R"({"title":"t","description":"d","imageid":1,"is_open":1,)"
                        R"("start_show_launch_count":0,"url":"file:///etc/passwd","is_text":false,)"
                        R"("display_time":0,"yes_text":"y","no_text":"n"})");
    StartWithTheOffer();
    TitleFrame();
    TestSupport::tapNode(SceneQuery().findButton("OwnAd/adv_ui_ok1.png"));
    TitleFrame();
    EXPECT_TRUE(Platform::Device::openedUrls().empty());
    EXPECT_FALSE(OfferShown());
}

TEST_F(OwnAdOnTheTitle, ATitleWithBackslashNShowsOnTwoLines) {
    std::vector<unsigned char> pixels(40 * 40 * 4, 90);
    OwnAdDialog* dialog = OwnAdDialog::GetInstance();
    dialog->Initialize("ぴろたん\\nパズル", "せつめい",
                       Platform::Texture2D::createWithData(TestSupport::EncodePng(pixels, 40, 40)),
                       "https://example.com/");
    dialog->Show(m_scene);
    Platform::Label* title = SceneQuery().findByText("ぴろたん\nパズル");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getStringNumLines(), 2);
    dialog->Finalize();
}

TEST_F(OwnAdOnTheTitle, ADueReviewReplacesTheOfferAndEachButtonClosesIt) {
    struct Button {
        const char* picture;
        std::vector<std::string> opened;
    };
    const Button buttons[] = {
        {"Review/rev_ui_rev1.png", {"https://example.com/store/pirotanshogi"}},
        {"Review/adv_ui_req1.png", {"https://example.com/pirotanshogi/request"}},
        {"Review/rev_ui_no1.png", {}},
    };
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.picture);
        Platform::KeyValueStore* store = Platform::KeyValueStore::getInstance();
        store->setIntegerForKey("LaunchCountForReview", 3); // this start is the fourth
        store->setBoolForKey("ReviewCompletedKey", false);
        store->flush();
        Platform::Device::clearOpenedUrls();
        const int requests = m_server.appInfoRequests();
        AppStart();
        OwnAdHelper::GetInstance()->Initialize(m_scene);
        PumpFrames(10);
        TitleFrame();
        EXPECT_EQ(m_server.appInfoRequests(), requests);
        ASSERT_TRUE(ReviewShown());
        EXPECT_NE(SceneQuery().findByText("楽しんでいただけていますか？"), nullptr);
        ASSERT_NE(SceneQuery().findButton(button.picture), nullptr);
        TestSupport::tapNode(SceneQuery().findButton(button.picture));
        EXPECT_FALSE(ReviewShown());
        EXPECT_EQ(Platform::Device::openedUrls(), button.opened);
        StoreReview::m_AndroidStoreReviewDialog.Finalize(); // a second close does nothing
        EXPECT_EQ(StoreReview::m_AndroidStoreReviewDialog.GetState(),
                  AndroidStoreReviewDialog::CLOSED);
        // Marked done at once: the next title does not ask again.
        OwnAdHelper::GetInstance()->Initialize(m_scene);
        TitleFrame();
        EXPECT_FALSE(ReviewShown());
    }
}

struct FontCase {
    const char* text;
    float size;
};

TEST(OwnAdFontSize, LongerDescriptionsGetSmallerSizes) {
    const std::string japanese30 = [] {
        std::string s;
        for (int i = 0; i < 30; ++i)
            s += "あ";
        return s;
    }();
    const FontCase cases[] = {
        {"", 40},
        {"abcdefghijabcdefghijabcdefghij", 40},                            // 30 one-byte
        {"abcdefghijabcdefghijabcdefghijabcdefghijabcde", 32},             // 45
        {"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghija", 30},       // 51
        {"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefg", 26}, // 57
    };
    for (const FontCase& c : cases) {
        EXPECT_EQ(OwnAdDialog::GetContentsFontSize(c.text), c.size) << c.text;
    }
    EXPECT_EQ(OwnAdDialog::GetContentsFontSize(japanese30), 26);
    EXPECT_EQ(OwnAdDialog::GetContentsFontSize(japanese30.substr(0, 3 * 26)), 30);
    EXPECT_EQ(OwnAdDialog::GetContentsFontSize(japanese30.substr(0, 3 * 21)), 32);
    EXPECT_EQ(OwnAdDialog::GetContentsFontSize(japanese30.substr(0, 3 * 20)), 40);
}

} // namespace
} // namespace PromoTest
