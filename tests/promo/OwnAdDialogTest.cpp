/*
 * Tests what the player sees on the title scene: the offer dialog, the review dialog that can take
 * its place, and the description's font size. A typical case starts the app, waits until the
 * client is ready, runs title frames and then finds nodes in the scene by picture or text. Taps
 * are judged by the list of opened URLs and by whether the dialog is still there. Getting ready is
 * not enough to show an offer: that takes an observed frame.
 */
#include "promo/OwnAdDialog.h"

#include <gtest/gtest.h>

#include "PromoTestSupport.h"
#include "framework/MultiResolution.h"
#include "platform/resources/Surface.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "promo/OwnAdClient.h"
#include "promo/OwnAdHelper.h"
#include "promo/StoreReview.h"
#include "support/Png.h"
#include "support/SceneQuery.h"

namespace PromoTest {
namespace {

using Platform::Rect;
using TestSupport::SceneQuery;

// The offer and the review use the same file name, adv_ui_back.png, and only the folder tells them
// apart.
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
        // Opened URLs are kept outside the fixture, so those of an earlier test are dropped first.
        Platform::Device::clearOpenedUrls();
    }

    // A start whose offer arrives, and the title scene set up and observed every frame.
    void StartWithTheOffer() {
        // AppStart comes first, then the helper gets the scene. The wait ends at STATE_READY with
        // no title frame run yet, so a test can still look at the scene before the offer appears.
        AppStart();
        OwnAdHelper::GetInstance()->Initialize(m_scene);
        ASSERT_TRUE(PumpUntil(
            [] { return OwnAdClient::GetInstance()->GetState() == OwnAdClient::STATE_READY; }));
    }
    void TitleFrame() {
        // Observing comes before the step, so a dialog opened by this call is part of the frame
        // that follows.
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
    // Showing the offer also stores its display time, which later starts compare with
    // display_time.
    EXPECT_NE(Platform::KeyValueStore::getInstance()->getStringForKey("BeforeDisplayTimerKey", ""),
              "");

    TestSupport::tapNode(SceneQuery().findButton("OwnAd/adv_ui_ok1.png"));
    EXPECT_EQ(Platform::Device::openedUrls(),
              std::vector<std::string>{"https://example.com/puzzle"});
    // After the tap one more title frame runs before the offer is expected to be gone.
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
    // Several frames, so that an offer opening late would be caught too.
    for (int i = 0; i < 5; ++i) {
        TitleFrame();
    }
    EXPECT_FALSE(OfferShown());
}

TEST_F(OwnAdOnTheTitle, AnAddressThatIsNoWebPageIsNotOpened) {
    // Launch count 0 and display time 0 hold nothing back, so the offer does appear. Its file:
    // address is the only reason for OK to open nothing, and the tap still has to close the
    // dialog.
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

// Edges may touch: a rectangle contains itself.
bool Contains(const Rect& outer, const Rect& inner) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// A downloaded picture of 400 x 240 pixels measures 400 x 240 design units on the small picture
// set as on the large one: inside the screen, below the title and above the description, with
// its "広告" tag on the picture.
TEST_F(OwnAdOnTheTitle, ThePictureHasOneSizeOnEveryPictureSetBetweenTitleAndText) {
    std::vector<unsigned char> pixels(400 * 240 * 4, 90);
    // Replaces the 200 x 120 picture of the constructor before the first start fetches it.
    m_server.setPicture(TestSupport::EncodePng(pixels, 400, 240));
    struct Frame {
        int width, height;
    };
    for (const Frame frame : {Frame{480, 800}, Frame{640, 960}, Frame{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(frame.width) + "x" + std::to_string(frame.height));
        Platform::Director* director = Platform::Director::getInstance();
        // The frame size is set first, because SetResolution works from the surface it is given.
        director->getSurface()->setFrameSize(frame.width, frame.height);
        PiroFramework::MultiResolution::GetInstance()->SetResolution(director->getSurface());
        // Each pass stores a display time, and without this step of 7200 seconds the 3600 of the
        // offer would hold the second pass back.
        m_now += 2 * 3600; // past the offer's 60 minutes since it was last shown
        StartWithTheOffer();
        TitleFrame();
        ASSERT_TRUE(OfferShown());

        const Platform::Texture2D* texture = OwnAdClient::GetInstance()->GetAppInfo().texture.get();
        Platform::Sprite* picture = nullptr;
        // The picture was downloaded and has no file name to search by, so the sprite is
        // recognised by sharing the client's texture object. The search stays under the dialog's
        // own root.
        for (Platform::Node* node : SceneQuery(OwnAdDialog::GetInstance()->GetRoot()).all()) {
            auto* sprite = dynamic_cast<Platform::Sprite*>(node);
            if (sprite != nullptr && sprite->getTexture() == texture) {
                picture = sprite;
            }
        }
        ASSERT_NE(picture, nullptr);
        const Rect box = SceneQuery::boxInScene(picture);
        EXPECT_FLOAT_EQ(box.size.width, 400);
        EXPECT_FLOAT_EQ(box.size.height, 240);

        const Platform::Size visible = director->getVisibleSize();
        const Rect screen(0, 0, visible.width, visible.height);
        EXPECT_TRUE(Contains(screen, box));
        // y grows upwards, so the picture's top must not pass the title's lower edge, nor its
        // bottom the description's upper edge.
        EXPECT_LE(box.getMaxY(),
                  SceneQuery::boxInScene(SceneQuery().findByText("ぴろたんパズル")).getMinY());
        EXPECT_GE(box.getMinY(),
                  SceneQuery::boxInScene(SceneQuery().findByText("たのしいパズルです")).getMaxY());
        const Rect tag = SceneQuery::boxInScene(SceneQuery().findByText("広告"));
        EXPECT_TRUE(Contains(screen, tag));
        // Only the centre of the tag has to lie on the picture; its edges may stick out.
        EXPECT_TRUE(box.containsPoint(Platform::Vec2(tag.getMidX(), tag.getMidY())));

        // Closes this pass's dialog, so that the next frame size is measured on a new one.
        OwnAdDialog::GetInstance()->Finalize();
    }
}

TEST_F(OwnAdOnTheTitle, ATitleWithBackslashNShowsOnTwoLines) {
    std::vector<unsigned char> pixels(40 * 40 * 4, 90);
    OwnAdDialog* dialog = OwnAdDialog::GetInstance();
    // In C++ source "\\n" is two characters, a backslash and an n. The label is then looked up
    // with a real line break, which shows that the dialog converted it.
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
        // Set again for each button, since the pass before has raised the count and marked the
        // review as done.
        store->setIntegerForKey("LaunchCountForReview", 3); // this start is the fourth
        store->setBoolForKey("ReviewCompletedKey", false);
        store->flush();
        Platform::Device::clearOpenedUrls();
        const int requests = m_server.appInfoRequests();
        AppStart();
        OwnAdHelper::GetInstance()->Initialize(m_scene);
        // Gives a request time to reach the server, so that the unchanged count below means none
        // was sent. With a review due, the offer is not even asked for.
        PumpFrames(10);
        TitleFrame();
        EXPECT_EQ(m_server.appInfoRequests(), requests);
        ASSERT_TRUE(ReviewShown());
        EXPECT_NE(SceneQuery().findByText("楽しんでいただけていますか？"), nullptr);
        ASSERT_NE(SceneQuery().findButton(button.picture), nullptr);
        TestSupport::tapNode(SceneQuery().findButton(button.picture));
        // Unlike the offer, the review is expected to be gone right after the tap, with no frame
        // in between.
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
    // Neither bytes nor characters alone explain the sizes: 20 of these characters are 60 bytes
    // and get 40, while 45 letters get 32; and 30 letters get 40 where 30 of these get 26.
    // Counting two for each "あ" and one for a letter fits all cases: 40 gives size 40, 42 and 45
    // give 32, 51 and 52 give 30, 57 and 60 give 26.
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
    // substr counts bytes and "あ" takes three in UTF-8, so multiples of 3 cut between characters:
    // 3 * 26 keeps 26 of them.
    EXPECT_EQ(OwnAdDialog::GetContentsFontSize(japanese30.substr(0, 3 * 26)), 30);
    EXPECT_EQ(OwnAdDialog::GetContentsFontSize(japanese30.substr(0, 3 * 21)), 32);
    EXPECT_EQ(OwnAdDialog::GetContentsFontSize(japanese30.substr(0, 3 * 20)), 40);
}

} // namespace
} // namespace PromoTest
