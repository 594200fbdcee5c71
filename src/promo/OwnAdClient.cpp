/*
 * Carries one offer from the first request to its display, driven by the HTTP answers.
 * RequestAppInfo raises a stored start count and asks for the description; OnReceiveAppInfo parses
 * the answer and lets ShouldDisplayOwnAd weigh it against that count and the time of the last
 * display. If it agrees, the picture is requested, and a decoded picture sets STATE_READY.
 * ShownDialog has to follow the display, because the time it stores is what the next decision
 * measures from. The count and the time live in the key-value store and outlast the run; the rest
 * is held in the single instance.
 */
#include "promo/OwnAdClient.h"

#include <picojson.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <type_traits>

#include "framework/MultiResolution.h"
#include "platform/base/Log.h"
#include "platform/resources/Texture2D.h"
#include "platform/services/Device.h"
#include "platform/services/HttpClient.h"
#include "platform/services/KeyValueStore.h"
#include "promo/PromoSettings.h"

namespace {

constexpr const char* kTag = "OwnAdClient";

// Percent-encodes everything but the unreserved characters, so a value cannot change the
// query it is put into.
std::string UrlEncode(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned so that c >> 4 stays within 0 to 15 as an index. A space
    // becomes %20, and a two-byte UTF-8 character becomes two escapes, such as %C3%A9.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A JSON number as a 32-bit integer, the fraction cut off; values beyond the range are held
// at its ends instead of overflowing.
int32_t ToInt32(double value) {
    // NaN fails both range tests below and would reach the cast, whose result is undefined for it.
    // Otherwise 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// Writes the time in the layout that IsElapsedLastLaunchFromDisplayOwnAdTime reads back, so the
// order of the fields and the separators must stay the same in both. Nothing is padded: seven
// hours, eight minutes and nine seconds come out as 7:8:9, which strptime accepts.
std::string FormatLocalTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%d:%d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace

// The address starts as the build setting and stays so until Parse reaches a valid "url" key.
OwnAdClient::AppInfo::AppInfo() : url(PromoSettings::DefaultAppUrl()) {}

bool OwnAdClient::AppInfo::Parse(const std::string& text) {
    picojson::value root;
    // picojson returns an empty string on success and the error text otherwise; an empty input is
    // an error too.
    const std::string error = picojson::parse(root, text);
    if (!error.empty()) {
        std::cerr << error << std::endl;
        return false;
    }
    auto fail = [] {
        Platform::log(kTag, "[Error] OwnAdClient::AppInfo::Parse");
        return false;
    };
    if (!root.is<picojson::object>()) {
        return fail();
    }
    const picojson::object& object = root.get<picojson::object>();
    // Each key is looked up and its type tested before it is read: the answer comes from the
    // network, and a value of another type must stop the reading, not the program.
    auto find = [&](const char* key) -> const picojson::value* {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &it->second;
    };
    // A string, a number (double) or a boolean, as the field's type says.
    auto read = [&](const char* key, auto& field) {
        using Field = std::decay_t<decltype(field)>;
        const picojson::value* v = find(key);
        if (v == nullptr || !v->is<Field>()) {
            return false;
        }
        field = v->get<Field>();
        return true;
    };
    // picojson hands numbers over as double, so the value goes through a local one first. A key of
    // another type leaves the field as it was; 3.7 is stored as 3.
    auto readInt = [&](const char* key, int32_t& field) {
        double number = 0;
        if (!read(key, number)) {
            return false;
        }
        field = ToInt32(number);
        return true;
    };
    if (!read("title", title) || !read("description", description) ||
        !readInt("imageid", imageid) || !readInt("is_open", is_open) ||
        !readInt("start_show_launch_count", start_show_launch_count) || !read("url", url) ||
        !read("is_text", is_text) || !read("display_time", display_time) ||
        !read("yes_text", yes_text) || !read("no_text", no_text)) {
        return fail();
    }
    return true;
}

// The instance is never deleted, so the HTTP callbacks that capture `this` can arrive at any later
// time.
OwnAdClient* OwnAdClient::GetInstance() {
    static OwnAdClient* instance = new OwnAdClient();
    return instance;
}

// Also drops the client's hold on the picture. The start count and the last display time in the
// key-value store are not touched.
void OwnAdClient::Reset() {
    _appInfo = AppInfo();
    m_state = STATE_NONE;
    m_loggedNoService = false;
    m_now = nullptr;
}

std::time_t OwnAdClient::Now() const {
    return m_now ? m_now() : std::time(nullptr);
}

bool OwnAdClient::HasService() {
    if (!PromoSettings::OwnAdBaseUrl().empty()) {
        return true;
    }
    if (!m_loggedNoService) {
        m_loggedNoService = true;
        Platform::log(kTag, "no cross-promotion service is set; no request is made");
    }
    return false;
}

void OwnAdClient::Initialize() {
    Platform::log(kTag, "store file: " + Platform::KeyValueStore::getInstance()->getFilePath());
    // OwnAdHelper reads STATE_NONE as the sign that a new offer may be shown, so the state is
    // cleared before the request starts.
    m_state = STATE_NONE;
    RequestAppInfo();
}

void OwnAdClient::RequestAppInfo() {
    Platform::log(kTag, "OwnAdClient::RequestAppInfo");
    if (!HasService()) {
        return;
    }
    Platform::KeyValueStore* store = Platform::KeyValueStore::getInstance();
    // Raised before the request, so this start is included when the answer is judged. Without a
    // service address the method has already returned, and such starts are not counted.
    store->setIntegerForKey(LaunchAppCountKey, store->getIntegerForKey(LaunchAppCountKey, 0) + 1);
    store->flush();
    Platform::HttpClient* http = Platform::HttpClient::getInstance();
    http->get(GetAppInfoUrl(), [this, http](const Platform::HttpResponse& response) {
        OnReceiveAppInfo(http, response);
    });
}

void OwnAdClient::OnReceiveAppInfo(Platform::HttpClient*, const Platform::HttpResponse& response) {
    Platform::log(kTag, "OwnAdClient::OnReceiveAppInfo");
    // A failed request is parsed as an empty body. That is a syntax error, so _appInfo keeps its
    // values, and with the default is_open of 0 the check below turns the offer down.
    const std::string body = response.succeeded ? response.bodyText() : std::string();
    _appInfo.Parse(body);
    Platform::logf(kTag, "OwnAdClient::OnReceiveAppInfo Parsed _appInfo.imageid=%d",
                   _appInfo.imageid);
    if (ShouldDisplayOwnAd()) {
        RequestAppTexture();
    }
}

void OwnAdClient::RequestAppTexture() {
    Platform::log(kTag, "OwnAdClient::RequestAppTexture");
    if (!HasService()) {
        return;
    }
    Platform::HttpClient* http = Platform::HttpClient::getInstance();
    http->get(GetAppTextureUrl(), [this, http](const Platform::HttpResponse& response) {
        OnReceiveAppTexture(http, response);
    });
}

void OwnAdClient::OnReceiveAppTexture(Platform::HttpClient*,
                                      const Platform::HttpResponse& response) {
    Platform::log(kTag, "OwnAdClient::OnReceiveAppTexture");
    // On a failed download or an undecodable picture the state is left alone, so after Initialize
    // it stays STATE_NONE and no offer comes up.
    if (!response.succeeded) {
        return;
    }
    // The service's pictures are made for the large picture set, one pixel a design unit. The
    // set the game loaded its own pictures from does not change that, so the offer's picture
    // measures the same on every screen.
    const float scale = PiroFramework::MultiResolution::GetInstance()->largeResource.scaleFactor;
    std::shared_ptr<Platform::Texture2D> texture = Platform::Texture2D::createWithData(
        response.body.data(), response.body.size(), "the offer's picture", scale);
    if (!texture) {
        Platform::log(kTag, "the offer's picture could not be decoded; nothing is shown");
        return;
    }
    // The picture is stored before the state changes, so whoever sees STATE_READY finds a texture
    // in the app information.
    _appInfo.texture = texture;
    m_state = STATE_READY;
}

// Stores the display time as local time and flushes it at once, so the waiting time also holds for
// the next run.
void OwnAdClient::ShownDialog() {
    m_state = STATE_SHOWN;
    const std::string now = FormatLocalTime(Now());
    Platform::logf(kTag, "OwnAdClient Dialog Show DateTime=%s", now.c_str());
    Platform::KeyValueStore* store = Platform::KeyValueStore::getInstance();
    store->setStringForKey(LastDisplayOwnAdTimeKey, now);
    store->flush();
}

// Three tests in a row: the service's switch, the number of starts and the time since the last
// display. With start_show_launch_count 3, the second counted start is refused and the third goes
// on to the time test.
bool OwnAdClient::ShouldDisplayOwnAd() {
    if (_appInfo.is_open == 0) {
        Platform::log(kTag, "ShouldDisplayOwnAd _appInfo.is_open == 0");
        return false;
    }
    const int launchAppCount =
        Platform::KeyValueStore::getInstance()->getIntegerForKey(LaunchAppCountKey, 0);
    Platform::logf(kTag,
                   "ShouldDisplayOwnAd launchAppCount=%d, _appInfo.start_show_launch_count=%d",
                   launchAppCount, _appInfo.start_show_launch_count);
    if (launchAppCount < _appInfo.start_show_launch_count) {
        return false;
    }
    return IsElapsedLastLaunchFromDisplayOwnAdTime();
}

bool OwnAdClient::IsElapsedLastLaunchFromDisplayOwnAdTime() {
    // Before the first display the fixed default stands in for the stored time. It lies far back,
    // so an ordinary display_time has long passed.
    const std::string stored = Platform::KeyValueStore::getInstance()->getStringForKey(
        LastDisplayOwnAdTimeKey, DefaultLastDisplayTime);
    Platform::logf(kTag, "IsElapsedLastLaunchFromDisplayOwnAdTime displayDataStr=%s",
                   stored.c_str());
    std::tm last{};
    strptime(stored.c_str(), "%Y/%m/%d %H:%M:%S", &last);
    // The text does not say whether summer time applied; -1 makes mktime work it out for that
    // local time.
    last.tm_isdst = -1;
    const std::time_t lastTime = std::mktime(&last);
    const std::time_t now = Now();
    const double minutes = std::difftime(now, lastTime) / 60.0;
    Platform::logf(kTag,
                   "IsElapsedLastLaunchFromDisplayOwnAdTime diffMinute=%lf, DisplayTime=%lf, "
                   "now=%ld, last=%ld, lastDisplay=%s",
                   minutes, _appInfo.display_time, static_cast<long>(now),
                   static_cast<long>(lastTime), stored.c_str());
    Platform::logf(kTag, "lastDisplay=%s", stored.c_str());
    // The wait must be exceeded, not just met: with display_time 60, 60 minutes is refused and 61
    // accepted. A negative value means the clock now stands before the stored time. Up to 1000
    // minutes back still counts as waiting, but -1001 is accepted, so a stored time far in the
    // future cannot block offers until it is reached.
    return minutes > _appInfo.display_time || minutes < -1000.0;
}

// The three values are percent-encoded, while the base address goes in as it is set. HasService
// keeps the request methods from using this with an empty base.
std::string OwnAdClient::GetAppInfoUrl() const {
    return PromoSettings::OwnAdBaseUrl() +
           "/appinfo?bundle_identifier=" + UrlEncode(PromoSettings::BundleIdentifier()) +
           "&os=" + UrlEncode(GetOs()) + "&lang=" + UrlEncode(GetSystemLanguage());
}

std::string OwnAdClient::GetAppTextureUrl() const {
    // The longest result, "/appimage/-2147483648", needs 22 bytes with its terminator, so 32 are
    // enough.
    char path[32];
    std::snprintf(path, sizeof path, "/appimage/%d", _appInfo.imageid);
    return PromoSettings::OwnAdBaseUrl() + path;
}

std::string OwnAdClient::GetOs() {
    switch (Platform::Device::getTargetPlatform()) {
    case Platform::Device::TargetPlatform::Android:
        return "Android";
    case Platform::Device::TargetPlatform::IOS:
        return "iOS";
    default:
        return "Unknow";
    }
}

// Japanese is sent as a word, other languages as the code the device reports.
std::string OwnAdClient::GetSystemLanguage() {
    if (Platform::Device::getCurrentLanguage() == Platform::Device::Language::Japanese) {
        return "Japanese";
    }
    return Platform::Device::getCurrentLanguageCode();
}
