#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// What the game asks of the device: open a web page, the player's language and the platform
// the game was built for. The debug log is in Log.h.
//
// Used on the game thread only.
class Device {
public:
    enum class Language : int32_t { Japanese, Other };
    enum class TargetPlatform : int32_t { Android, IOS, Other };
    // Record: pages are only remembered (headless runs and tests; the default).
    // Launch: the system's URL opener is started as well (the desktop game).
    enum class UrlMode : int32_t { Record, Launch };

    // Opens a web page in the browser. Only http and https addresses without control
    // characters are accepted; anything else is logged and refused. An accepted address is
    // appended to openedUrls(); in Launch mode the opener program is started with the
    // address as its single argument, never through a shell, and not waited for (no zombie
    // is left behind). Returns false when the address is refused or the opener cannot start.
    static bool openURL(const std::string& url);

    // Opens a page the game carries in its resources: `path` is the file as the file search
    // found it. On the desktop the browser is given "file://" and its full path (links
    // resolved, percent-encoded); in the browser build the page of that file name on the
    // game's own site opens in a new tab. A path that holds control characters or names no
    // regular file is logged and refused. Recorded and launched as openURL does
    // (the recorded address is the one given to the browser).
    static bool openLocalPage(const std::string& path);

    static void setUrlMode(UrlMode mode);
    static UrlMode getUrlMode();
    // The program started in Launch mode, found through PATH; "xdg-open" unless changed.
    static void setUrlOpener(const std::string& program);
    // Every address openURL accepted, oldest first.
    static const std::vector<std::string>& openedUrls();
    static void clearOpenedUrls();

    // Puts `text` on the system's clipboard through the writer installed (the desktop game
    // installs SDL's); without one (headless runs, tests) it is only recorded. Every text is
    // appended to copiedTexts(). False when the writer fails.
    static bool setClipboardText(const std::string& text);
    using ClipboardWriter = std::function<bool(const std::string& text)>;
    // Installs the clipboard writer; an empty one goes back to recording only.
    static void setClipboardWriter(ClipboardWriter writer);
    static const std::vector<std::string>& copiedTexts();

    // Whether the game can hand a file to the player to keep (the browser's download).
    static bool canDownload();
    // Offers `content` as a file named `fileName` to download (in the browser); elsewhere the
    // file is only recorded. Every offer is appended to downloads() as (name, content).
    static bool offerDownload(const std::string& fileName, const std::string& content);
    static const std::vector<std::pair<std::string, std::string>>& downloads();
    // Forgets the recorded texts and downloads.
    static void clearCopiesAndDownloads();

    // Japanese when the language code is "ja", Other otherwise.
    static Language getCurrentLanguage();
    // A lower-case ISO 639 code such as "ja" or "en", from LC_ALL, LC_MESSAGES or LANG
    // (the first one set); "en" when none names a language (unset, "C", "POSIX").
    static std::string getCurrentLanguageCode();
    // Replaces the language found in the environment; an empty code goes back to it.
    static void setLanguageCode(const std::string& code);

    // The platform the game was built for: Android on Android, Other on the desktop.
    static TargetPlatform getTargetPlatform();
    // Replaces the target platform (tests of platform-dependent requests).
    static void setTargetPlatform(TargetPlatform platform);
};

} // namespace Platform
