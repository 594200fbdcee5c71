#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace Platform {
class Texture2D;
struct HttpResponse;
class HttpClient;
} // namespace Platform

// Fetches, at most once per app start, a description of one of the maker's other apps from
// the maker's web service, decides from it and two stored values whether the offer may be
// shown now, and if so downloads its picture. State 1 says the picture is ready; the dialog
// side shows the offer and calls ShownDialog(). Everything runs on the game thread; the
// answers arrive through the HTTP client's poll().
class OwnAdClient {
public:
    struct AppInfo {
        std::string title;
        std::string description;
        int32_t imageid = 0;
        int32_t is_open = 0;
        int32_t start_show_launch_count = 0;
        std::string url;
        bool is_text = false;
        double display_time = 0.0; // minutes
        std::string yes_text = "Yes";
        std::string no_text = "No";
        std::shared_ptr<Platform::Texture2D> texture;

        AppInfo();
        // Reads a JSON answer: one object with all ten keys, each of its type. Stops at the
        // first key that is missing or of another type (the fields read before it keep their
        // new values) and answers false; a syntax error is written to standard error.
        bool Parse(const std::string& text);
    };

    enum State : int32_t {
        STATE_NONE = 0,  // nothing to show (a request has started)
        STATE_READY = 1, // the picture has arrived
        STATE_SHOWN = 2, // the dialog showed the offer
    };

    static constexpr const char* LaunchAppCountKey = "LaunchAppKey";
    static constexpr const char* LastDisplayOwnAdTimeKey = "BeforeDisplayTimerKey";
    static constexpr const char* DefaultLastDisplayTime = "2017/01/01 12:34:56";

    static OwnAdClient* GetInstance();

    // Logs the store's file, sets state 0 and requests the app information.
    void Initialize();
    void RequestAppInfo();
    void RequestAppTexture();
    void OnReceiveAppInfo(Platform::HttpClient* client, const Platform::HttpResponse& response);
    void OnReceiveAppTexture(Platform::HttpClient* client, const Platform::HttpResponse& response);
    // Records the time of this display and sets state 2.
    void ShownDialog();

    bool ShouldDisplayOwnAd();
    bool IsElapsedLastLaunchFromDisplayOwnAdTime();

    std::string GetAppInfoUrl() const;
    std::string GetAppTextureUrl() const;
    static std::string GetOs();
    static std::string GetSystemLanguage();

    bool Parse(const std::string& text) { return _appInfo.Parse(text); }

    int32_t GetState() const { return m_state; }
    AppInfo GetAppInfo() const { return _appInfo; }

    // The clock the display rule reads; the system clock when empty. For tests.
    void SetClock(std::function<std::time_t()> now) { m_now = std::move(now); }
    // Back to a fresh client: state 0, default app information. For tests.
    void Reset();

    OwnAdClient(const OwnAdClient&) = delete;
    OwnAdClient& operator=(const OwnAdClient&) = delete;

private:
    OwnAdClient() = default;
    std::time_t Now() const;
    // False (with one log line per run) when no service address is set.
    bool HasService();

    AppInfo _appInfo;
    int32_t m_state = STATE_NONE;
    bool m_loggedNoService = false;
    std::function<std::time_t()> m_now;
};
