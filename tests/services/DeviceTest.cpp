#include "platform/services/Device.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

using Platform::Device;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using TestSupport::LogCapture;
using TestSupport::TempDir;

namespace {

// Binary mode and stream iterators keep NUL bytes and whitespace, which the opener's output
// depends on. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits up to 10 s for a file written by a detached program.
bool waitForFile(const std::string& path) {
    // 2000 tries with a 5 ms sleep make up the 10 s; a file that is already there returns true
    // without sleeping.
    for (int i = 0; i < 2000; ++i) {
        if (std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Device::clearOpenedUrls(); }
    // Runs after failed assertions too, so a test that stops in Launch mode cannot make the next
    // one start programs.
    void TearDown() override {
        Device::setUrlMode(Device::UrlMode::Record);
        Device::setUrlOpener("xdg-open");
        Device::clearOpenedUrls();
        Device::setLanguageCode("");
        Device::setTargetPlatform(Device::TargetPlatform::Other);
    }

    // A stand-in for xdg-open that writes its argument count and each argument, NUL-ended,
    // to "<name>.args" (through a temporary name, so the file appears complete).
    std::string makeOpener(const std::string& name) {
        const std::string script = m_dir.file(name);
        const std::string out = m_dir.file(name + ".args");
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before anything can execute it. For one argument "u" the script writes "1",
        // NUL, "u", NUL. The final mv stays within one directory, so it is a plain rename and a
        // waiting test never sees half a file.
        std::ofstream(script) << "#!/bin/sh\n"
                              << "{ printf '%s\\0' \"$#\"; for a in \"$@\"; do printf '%s\\0' "
                                 "\"$a\"; done; } > '"
                              << out << ".tmp' && mv '" << out << ".tmp' '" << out << "'\n";
        chmod(script.c_str(), 0755);
        return script;
    }

    TempDir m_dir;
};

TEST_F(DeviceTest, OpenUrlRecordsWithoutLaunchingByDefault) {
    LogCapture log;
    EXPECT_EQ(Device::getUrlMode(), Device::UrlMode::Record);
    EXPECT_TRUE(Device::openURL("https://example.com/help"));
    // The scheme is matched without regard to case, yet the address is recorded exactly as given.
    EXPECT_TRUE(Device::openURL("HTTP://example.com/privacy"));
    EXPECT_THAT(Device::openedUrls(),
                ElementsAre("https://example.com/help", "HTTP://example.com/privacy"));
    EXPECT_THAT(log.lines()[0], HasSubstr("recorded, not launched"));
}

// Addresses that are not web pages (a file, a script, a program's own scheme, an option for
// the opener) are refused with a log line and never reach the opener.
TEST_F(DeviceTest, OpenUrlRefusesWhatIsNotAWebPage) {
    // A working opener is installed so that an address slipping through would leave a file to
    // find.
    const std::string opener = makeOpener("opener");
    Device::setUrlOpener(opener);
    Device::setUrlMode(Device::UrlMode::Launch);
    const char* refused[] = {"",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "--help",
                             "market://details?id=x",
                             "https://",
                             "https://example.com/\nsecond line",
                             "example.com"};
    LogCapture log;
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Device::openURL(url));
    }
    EXPECT_EQ(log.lines().size(), std::size(refused));
    // Index 1 is the line for the file address, since each refusal logs exactly one line in array
    // order.
    EXPECT_THAT(log.lines()[1], HasSubstr("only http and https web pages are opened"));
    EXPECT_TRUE(Device::openedUrls().empty());
    // A launched opener runs detached and would write its file after openURL returns, so absence
    // is checked only after a short wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("opener.args")));
}

// In launch mode the opener gets each address as its one argument, whatever shell
// characters it holds; openURL returns without waiting and leaves no child to reap.
TEST_F(DeviceTest, OpenerGetsTheAddressAsItsOneArgument) {
    const std::string urls[] = {
        "https://example.com/support",
        "https://example.com/a b?q=\"x\" 'y'",
        "https://example.com/;rm -rf ~;$(touch /tmp/pwned)`id`|cat&x=1>out",
    };
    Device::setUrlMode(Device::UrlMode::Launch);
    for (size_t i = 0; i < std::size(urls); ++i) {
        SCOPED_TRACE(urls[i]);
        // Each round has its own script and output file; with a shared name, waitForFile would be
        // satisfied by the previous round's result.
        const std::string name = "opener" + std::to_string(i);
        Device::setUrlOpener(makeOpener(name));
        ASSERT_TRUE(Device::openURL(urls[i]));
        // With WNOHANG, 0 would mean a child still running and a positive value one waiting to be
        // reaped. Only -1 with ECHILD shows that the process has no children at all, so errno is
        // read straight afterwards.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child is left to reap";
        EXPECT_EQ(errno, ECHILD);
        ASSERT_TRUE(waitForFile(m_dir.file(name + ".args")));
        // The NULs are appended as characters because a string literal would be cut at its first
        // NUL.
        EXPECT_EQ(readFile(m_dir.file(name + ".args")), std::string("1") + '\0' + urls[i] + '\0');
    }
}

// A page of the game's own files opens as a file address of its full path, percent-encoded,
// given to the opener as its one argument; a folder, a missing file or a name with a control
// character is refused with a log line.
TEST_F(DeviceTest, LocalPageOpensAsAFileAddress) {
    const std::string page = m_dir.write("a page/licenses.html", "<html></html>");
    Device::setUrlMode(Device::UrlMode::Launch);
    Device::setUrlOpener(makeOpener("opener"));
    ASSERT_TRUE(Device::openLocalPage(page));
    const std::string expected =
        "file://" + std::filesystem::canonical(m_dir.path()).string() + "/a%20page/licenses.html";
    EXPECT_THAT(Device::openedUrls(), ElementsAre(expected));
    ASSERT_TRUE(waitForFile(m_dir.file("opener.args")));
    EXPECT_EQ(readFile(m_dir.file("opener.args")), std::string("1") + '\0' + expected + '\0');

    LogCapture log;
    for (const std::string& bad :
         {m_dir.file("a page"), m_dir.file("missing.html"), page + "\n", std::string()}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Device::openLocalPage(bad));
    }
    EXPECT_EQ(log.count("not a page file of the game"), 4u);
    EXPECT_EQ(Device::openedUrls().size(), 1u);
}

TEST_F(DeviceTest, MissingOpenerIsReported) {
    Device::setUrlMode(Device::UrlMode::Launch);
    Device::setUrlOpener(m_dir.file("no-such-opener"));
    LogCapture log;
    EXPECT_FALSE(Device::openURL("https://example.com/help"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("cannot start the URL opener"));
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

// The language comes from LC_ALL, then LC_MESSAGES, then LANG; anything that names no
// language counts as English.
TEST_F(DeviceTest, LanguageFollowsTheLocaleVariables) {
    // A nullptr means the variable is removed from the environment for that case.
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    };
    const Case cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", "ja"},
        {nullptr, nullptr, "en_US.UTF-8", "en"},
        {"de_DE@euro", nullptr, "ja_JP.UTF-8", "de"},
        {"", "fr_FR", "ja_JP.UTF-8", "fr"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "ja", "ja"},
        {nullptr, nullptr, "1234", "en"},
        {nullptr, nullptr, nullptr, "en"},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The values are copied because setenv may invalidate the pointers getenv returned; a null
    // entry remembers that the variable was unset.
    std::unique_ptr<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = std::getenv(names[i]))
            saved[i] = std::make_unique<std::string>(value);
    for (const Case& c : cases) {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        }
        SCOPED_TRACE(std::string(c.lang ? c.lang : "(unset)") + " / " +
                     (c.lcAll ? c.lcAll : "(unset)"));
        // EXPECT rather than ASSERT matters here: a fatal failure would leave the function before
        // the environment is restored below.
        EXPECT_EQ(Device::getCurrentLanguageCode(), c.code);
        EXPECT_EQ(Device::getCurrentLanguage() == Device::Language::Japanese,
                  std::string(c.code) == "ja");
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }

    // A code set explicitly is normalised to lower case, and the language follows from it.
    Device::setLanguageCode("JA");
    EXPECT_EQ(Device::getCurrentLanguage(), Device::Language::Japanese);
    EXPECT_EQ(Device::getCurrentLanguageCode(), "ja");
}

TEST_F(DeviceTest, TargetPlatformIsOtherOnTheDesktopUnlessChosen) {
    EXPECT_EQ(Device::getTargetPlatform(), Device::TargetPlatform::Other);
    Device::setTargetPlatform(Device::TargetPlatform::Android);
    EXPECT_EQ(Device::getTargetPlatform(), Device::TargetPlatform::Android);
}

} // namespace
