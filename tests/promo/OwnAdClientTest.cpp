/*
 * Drives the promotion client against a local server, from the launch count through the app
 * information to the picture. Most cases set the server's answer, run one simulated start with
 * StartAndSettle, then read the client's state and the number of picture requests. The clock is
 * m_now, so waiting an hour costs no time. The stored launch count and display time carry over
 * from one start to the next within a test.
 */
#include "promo/OwnAdClient.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PromoTestSupport.h"
#include "platform/base/Log.h"
#include "platform/resources/Texture2D.h"
#include "platform/services/Device.h"
#include "platform/services/HttpClient.h"
#include "platform/services/KeyValueStore.h"
#include "promo/PromoSettings.h"
#include "support/LogCapture.h"
#include "support/Png.h"

namespace PromoTest {
namespace {

using ::testing::HasSubstr;

std::vector<unsigned char> Picture() {
    // Four bytes a pixel: 24 * 16 * 4 = 1536, all of value 200.
    std::vector<unsigned char> pixels(24 * 16 * 4, 200);
    return TestSupport::EncodePng(pixels, 24, 16);
}

int LaunchCount() {
    return Platform::KeyValueStore::getInstance()->getIntegerForKey("LaunchAppKey", 0);
}

class OwnAdClientTest : public PromoTest {
protected:
    OwnAdClientTest() {
        m_server.setPicture(Picture());
        Platform::Device::setLanguageCode("ja");
    }
    ~OwnAdClientTest() override { Platform::Device::setLanguageCode(""); }

    // One start: the app information arrives, and the picture when the rule allows it.
    void StartAndSettle() {
        // The counter is read first because pendingCount() can be zero before anything was sent.
        // Only a higher count together with an empty queue means that this start was answered.
        const int before = m_server.appInfoRequests();
        // Reset lets one test play several starts with the singleton. The clock is set after it
        // and before Initialize, so that the start runs on m_now.
        OwnAdClient::GetInstance()->Reset();
        OwnAdClient::GetInstance()->SetClock([this] { return m_now; });
        OwnAdClient::GetInstance()->Initialize();
        ASSERT_TRUE(PumpUntil([&] {
            return m_server.appInfoRequests() > before &&
                   Platform::HttpClient::getInstance()->pendingCount() == 0;
        }));
    }
    int State() const { return OwnAdClient::GetInstance()->GetState(); }
};

TEST_F(OwnAdClientTest, FirstStartCountsAndFetchesThePicture) {
    m_server.setAppInfo(AppInfoJson(1, 1, 60));
    StartAndSettle();
    EXPECT_EQ(LaunchCount(), 1);
    EXPECT_EQ(m_server.pictureRequests(), 1);
    EXPECT_EQ(m_server.lastTarget(), "/appimage/12");
    EXPECT_EQ(State(), OwnAdClient::STATE_READY);
    const OwnAdClient::AppInfo info = OwnAdClient::GetInstance()->GetAppInfo();
    EXPECT_EQ(info.title, "ぴろたんパズル");
    EXPECT_EQ(info.yes_text, "はい");
    ASSERT_TRUE(info.texture);
    EXPECT_EQ(info.texture->getPixelsWide(), 24);
}

TEST_F(OwnAdClientTest, TheRequestNamesTheAppTheSystemAndTheLanguageEncoded) {
    // The base address ends in a slash, yet the expected URL has just one before "appinfo". The
    // language is not passed on uniformly: "ja" becomes "Japanese", while "en" stays "en".
    PromoSettings::SetOwnAdBaseUrl("https://ads.example.com/");
    EXPECT_EQ(OwnAdClient::GetInstance()->GetAppInfoUrl(),
              "https://ads.example.com/appinfo?bundle_identifier=org.example.pirotanshogi"
              "&os=Unknow&lang=Japanese");
    Platform::Device::setLanguageCode("en");
    EXPECT_THAT(OwnAdClient::GetInstance()->GetAppInfoUrl(), HasSubstr("&lang=en"));
    Platform::Device::setTargetPlatform(Platform::Device::TargetPlatform::Android);
    EXPECT_THAT(OwnAdClient::GetInstance()->GetAppInfoUrl(), HasSubstr("&os=Android&"));
    // Put back by hand, so that later tests in this process do not run as Android.
    Platform::Device::setTargetPlatform(Platform::Device::TargetPlatform::Other);
}

TEST_F(OwnAdClientTest, TheOfferWaitsForItsLaunchCount) {
    // The offer asks for 3 launches. The first two starts bring the count to 1 and 2, so no
    // picture is fetched; the third reaches 3, which is enough.
    m_server.setAppInfo(AppInfoJson(1, 3, 60));
    StartAndSettle();
    StartAndSettle();
    EXPECT_EQ(m_server.pictureRequests(), 0);
    EXPECT_EQ(State(), OwnAdClient::STATE_NONE);
    StartAndSettle();
    EXPECT_EQ(LaunchCount(), 3);
    EXPECT_EQ(m_server.pictureRequests(), 1);
}

struct ElapsedCase {
    const char* name;
    double minutesSinceDisplay;
    bool shown;
};

class OwnAdDisplayTime : public OwnAdClientTest,
                         public ::testing::WithParamInterface<ElapsedCase> {};

// After a display, the next offer waits display_time minutes; a stored time far in the
// future (a clock put back) does not hold it back.
TEST_P(OwnAdDisplayTime, TheLastDisplayHoldsTheNextOneBack) {
    m_server.setAppInfo(AppInfoJson(1, 1, 60));
    // ShownDialog runs before StartAndSettle sets the clock, so the clock is needed here already
    // to stamp the display with m_now.
    OwnAdClient::GetInstance()->SetClock([this] { return m_now; });
    OwnAdClient::GetInstance()->ShownDialog();
    // Minutes become seconds: 30 gives 1800, short of the 3600 that display_time 60 asks for, and
    // 61 gives 3660, past it. The case of -2880 minutes moves the clock back by 172800 seconds,
    // which leaves the stored display two days ahead.
    m_now += static_cast<std::time_t>(GetParam().minutesSinceDisplay * 60);
    StartAndSettle();
    EXPECT_EQ(m_server.pictureRequests(), GetParam().shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnAdDisplayTime,
                         ::testing::Values(ElapsedCase{"ThirtyMinutes", 30, false},
                                           ElapsedCase{"SixtyOneMinutes", 61, true},
                                           ElapsedCase{"TwoDaysAhead", -2 * 24 * 60, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OwnAdClientTest, AnImageIdAsTextStopsTheReading) {
    // The added quotes make imageid a JSON string. Title and description stand before it in the
    // answer and are kept; is_open stands after it and stays 0, so no picture is asked for.
    m_server.setAppInfo(AppInfoJson(1, 1, 60, "\"12\""));
    StartAndSettle();
    const OwnAdClient::AppInfo info = OwnAdClient::GetInstance()->GetAppInfo();
    EXPECT_EQ(info.title, "ぴろたんパズル");
    EXPECT_EQ(info.description, "たのしいパズルです");
    EXPECT_EQ(info.is_open, 0);
    EXPECT_EQ(m_server.pictureRequests(), 0);
}

TEST_F(OwnAdClientTest, NumbersOutOfRangeAreHeldAtItsEnds) {
    OwnAdClient::AppInfo info;
    // 1e300 does not fit an int and ends at the largest one, 2147483647. A fraction is cut, not
    // rounded: 12.9 gives 12. Parse reports success for both.
    EXPECT_TRUE(info.Parse(AppInfoJson(1, 1, 60, "1e300")));
    EXPECT_EQ(info.imageid, 2147483647);
    EXPECT_TRUE(info.Parse(AppInfoJson(1, 1, 60, "12.9")));
    EXPECT_EQ(info.imageid, 12);
}

struct FailureCase {
    const char* name;
    const char* appInfo; // nullptr: the answer of AppInfoJson(1, 1, 60)
    int status;
    bool badPicture;
};

class OwnAdFailure : public OwnAdClientTest, public ::testing::WithParamInterface<FailureCase> {};

// Whatever goes wrong, nothing is shown and nothing breaks.
TEST_P(OwnAdFailure, NothingIsShown) {
    const FailureCase& c = GetParam();
    // A null appInfo means a good body, so that the status or the picture is the one thing wrong
    // in that case.
    m_server.setAppInfo(c.appInfo ? c.appInfo : AppInfoJson(1, 1, 60), c.status);
    if (c.badPicture) {
        // The server still sends these bytes with status 200 as image/png, so the failure appears
        // only when the client decodes them.
        m_server.setPicture({'n', 'o', 't', ' ', 'p', 'n', 'g'});
    }
    StartAndSettle();
    EXPECT_EQ(State(), OwnAdClient::STATE_NONE);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnAdFailure,
    ::testing::Values(FailureCase{"MalformedJson", R"({"title": "x", )", 200, false},
                      FailureCase{"JsonArray", R"([1, 2, 3])", 200, false},
                      FailureCase{"ServerError", nullptr, 500, false},
                      FailureCase{"PictureThatDoesNotDecode", nullptr, 200, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OwnAdClientTest, ARefusedConnectionShowsNothing) {
    int port = 0;
    {
        // Lives just long enough to be given a free port. Its destructor at the end of the block
        // stops listening, so a connection to that port is then refused.
        AdServer gone;
        port = std::stoi(gone.baseUrl().substr(gone.baseUrl().rfind(':') + 1));
    }
    PromoSettings::SetOwnAdBaseUrl("http://127.0.0.1:" + std::to_string(port));
    // StartAndSettle would not do here: it waits for m_server to count a request, and this one
    // goes to another port.
    OwnAdClient::GetInstance()->Initialize();
    PumpUntil([] { return Platform::HttpClient::getInstance()->pendingCount() == 0; });
    EXPECT_EQ(State(), OwnAdClient::STATE_NONE);
}

TEST_F(OwnAdClientTest, WithoutAServiceNoRequestIsMadeAndTheLogSaysSoOnce) {
    TestSupport::LogCapture log;
    PromoSettings::SetOwnAdBaseUrl("");
    OwnAdClient::GetInstance()->Initialize();
    OwnAdClient::GetInstance()->Initialize();
    EXPECT_EQ(Platform::HttpClient::getInstance()->pendingCount(), 0u);
    // Two calls to Initialize, one line in the log.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(),
                         "OwnAdClient: no cross-promotion service is set; no request is made"),
              1);
    // A start without a service leaves the stored launch count alone.
    EXPECT_EQ(LaunchCount(), 0);
}

} // namespace
} // namespace PromoTest
