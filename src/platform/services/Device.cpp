#include "platform/services/Device.h"

#include "platform/base/Log.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace Platform {

namespace {

const char* const kTag = "Device";

struct DeviceState {
    Device::UrlMode urlMode = Device::UrlMode::Record;
    std::string opener = "xdg-open";
    std::vector<std::string> openedUrls;
    Device::ClipboardWriter clipboard;
    std::vector<std::string> copied;
    std::vector<std::pair<std::string, std::string>> downloads;
    std::string languageCode; // empty: from the environment
#if defined(__ANDROID__)
    Device::TargetPlatform platform = Device::TargetPlatform::Android;
#else
    Device::TargetPlatform platform = Device::TargetPlatform::Other;
#endif
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const size_t length = std::strlen(prefix);
    return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

// A web page address: http or https, something after the scheme, no control characters.
bool isWebAddress(const std::string& url) {
    size_t schemeLength = 0;
    if (startsWithNoCase(url, "https://"))
        schemeLength = 8;
    else if (startsWithNoCase(url, "http://"))
        schemeLength = 7;
    if (schemeLength == 0 || url.size() == schemeLength)
        return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

#if !defined(__EMSCRIPTEN__)
// Starts `program url` detached: a short-lived child forks the opener and exits at once, so
// the opener is adopted by init and this process waits only for the child. A close-on-exec
// pipe carries back the error of a failed exec; it closes without data when exec succeeds.
bool launchDetached(const std::string& program, const std::string& url) {
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        logf(kTag, "cannot start %s (pipe: %s)", program.c_str(), std::strerror(errno));
        return false;
    }
    // Built before fork: the child only calls fork, execvp, write and _exit.
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                          nullptr};
    const pid_t child = fork();
    if (child == 0) {
        close(errorPipe[0]);
        const pid_t opener = fork();
        if (opener == 0) {
            execvp(argv[0], argv);
            const int error = errno;
            (void)!write(errorPipe[1], &error, sizeof error);
            _exit(127);
        }
        if (opener < 0) {
            const int error = errno;
            (void)!write(errorPipe[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(errorPipe[1]);
    if (child < 0) {
        logf(kTag, "cannot start %s (fork: %s)", program.c_str(), std::strerror(errno));
        close(errorPipe[0]);
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(errorPipe[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(errorPipe[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        logf(kTag, "cannot start the URL opener %s (%s)", program.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

#else
// In the browser a page opens in a new tab, cut off from the game's page ("noopener"; the
// browser then tells nothing of whether it opened).
// clang-format off
EM_JS(void, openInNewTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
// A file the page hands to the browser's downloads, as UTF-8 text.
EM_JS(void, downloadText, (const char* name, const char* text, int length), {
    const bytes = HEAPU8.slice(text, text + length);
    const url = URL.createObjectURL(new Blob([bytes], {type: "text/plain;charset=utf-8"}));
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
});
// clang-format on
#endif

// "ja_JP.UTF-8" -> "ja"; "C", "POSIX" or anything without a 2- or 3-letter code -> "".
std::string languageOf(const char* locale) {
    std::string code;
    for (const char* p = locale; std::isalpha(static_cast<unsigned char>(*p)); ++p)
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return code.size() == 2 || code.size() == 3 ? code : "";
}

// Notes the page and opens it (a new tab in the browser, the system's opener on the desktop),
// or only records it when pages are recorded; `call` names the caller in the log.
bool showPage(DeviceState& s, const std::string& url, const char* call) {
    s.openedUrls.push_back(url);
    if (s.urlMode == Device::UrlMode::Record) {
        logf(kTag, "%s %s (recorded, not launched)", call, url.c_str());
        return true;
    }
#if defined(__EMSCRIPTEN__)
    openInNewTab(url.c_str());
    return true;
#else
    return launchDetached(s.opener, url);
#endif
}

} // namespace

bool Device::openURL(const std::string& url) {
    DeviceState& s = state();
    if (!isWebAddress(url)) {
        logf(kTag, "not opening '%s': only http and https web pages are opened", url.c_str());
        return false;
    }
    return showPage(s, url, "openURL");
}

bool Device::setClipboardText(const std::string& text) {
    DeviceState& s = state();
    s.copied.push_back(text);
    if (!s.clipboard) {
        logf(kTag, "clipboard: %zu bytes (recorded)", text.size());
        return true;
    }
    const bool copied = s.clipboard(text);
    if (!copied) {
        logf(kTag, "the clipboard refused %zu bytes", text.size());
    }
    return copied;
}

void Device::setClipboardWriter(ClipboardWriter writer) {
    state().clipboard = std::move(writer);
}

const std::vector<std::string>& Device::copiedTexts() {
    return state().copied;
}

bool Device::canDownload() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

bool Device::offerDownload(const std::string& fileName, const std::string& content) {
    state().downloads.emplace_back(fileName, content);
#if defined(__EMSCRIPTEN__)
    downloadText(fileName.c_str(), content.data(), static_cast<int>(content.size()));
#else
    logf(kTag, "download %s: %zu bytes (recorded)", fileName.c_str(), content.size());
#endif
    return true;
}

const std::vector<std::pair<std::string, std::string>>& Device::downloads() {
    return state().downloads;
}

void Device::clearCopiesAndDownloads() {
    state().copied.clear();
    state().downloads.clear();
}

bool Device::openLocalPage(const std::string& file) {
    DeviceState& s = state();
    bool clean = !file.empty();
    for (const char c : file) {
        const auto byte = static_cast<unsigned char>(c);
        clean = clean && byte >= 0x20 && byte != 0x7f;
    }
    // The page's full path, links resolved.
    std::string path;
    if (clean) {
        if (char* real = realpath(file.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        logf(kTag, "not opening '%s': not a page file of the game", file.c_str());
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // The site serves the page beside the game's own page.
    const std::string url = path.substr(path.rfind('/') + 1);
#else
    std::string url = "file://";
    static const char* const kHex = "0123456789ABCDEF";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c) != nullptr) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 15];
        }
    }
#endif
    return showPage(s, url, "openLocalPage");
}

void Device::setUrlMode(UrlMode mode) {
    state().urlMode = mode;
}

Device::UrlMode Device::getUrlMode() {
    return state().urlMode;
}

void Device::setUrlOpener(const std::string& program) {
    state().opener = program;
}

const std::vector<std::string>& Device::openedUrls() {
    return state().openedUrls;
}

void Device::clearOpenedUrls() {
    state().openedUrls.clear();
}

Device::Language Device::getCurrentLanguage() {
    return getCurrentLanguageCode() == "ja" ? Language::Japanese : Language::Other;
}

std::string Device::getCurrentLanguageCode() {
    if (!state().languageCode.empty())
        return state().languageCode;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && value[0])
            return languageOf(value).empty() ? "en" : languageOf(value);
    }
    return "en";
}

void Device::setLanguageCode(const std::string& code) {
    std::string lower;
    for (const char c : code)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    state().languageCode = lower;
}

Device::TargetPlatform Device::getTargetPlatform() {
    return state().platform;
}

void Device::setTargetPlatform(TargetPlatform platform) {
    state().platform = platform;
}

} // namespace Platform
