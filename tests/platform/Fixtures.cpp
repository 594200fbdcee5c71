/*
 * Test fixtures for files, logs and a headless scene. TempDir makes a unique directory under the
 * system's temporary path and puts text or generated PNG bytes there through one binary write.
 * LogCapture puts itself in as the log sink while it lives and answers questions about the lines
 * it gathered.
 */
#include "Fixtures.h"

#include "platform/scene/Director.h"
#include "platform/base/Log.h"
#include "platform/resources/Surface.h"

#include "support/Png.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace PlatformTest {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "shogi-platform-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place and needs a terminated, writable string, hence the copy.
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr) {
        m_path = buffer.data();
    }
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    if (!m_path.empty()) {
        std::filesystem::remove_all(m_path, ec);
    }
}

std::string TempDir::write(const std::string& relative, const std::string& content) const {
    const std::filesystem::path full = std::filesystem::path(m_path) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << content;
    return full.string();
}

std::vector<uint8_t> pngBytes(int w, int h, uint32_t rgba) {
    return TestSupport::SolidPng(w, h, rgba);
}

std::string TempDir::writePng(const std::string& relative, int w, int h, uint32_t rgba) const {
    const std::vector<uint8_t> bytes = pngBytes(w, h, rgba);
    return write(relative, std::string(bytes.begin(), bytes.end()));
}

LogCapture::LogCapture() {
    Platform::setLogSink([this](const std::string& tag, const std::string& message) {
        m_lines.emplace_back(tag, message);
    });
}

LogCapture::~LogCapture() {
    // The sink holds this, so it has to go before m_lines does.
    Platform::setLogSink(nullptr);
}

bool LogCapture::contains(const std::string& tag, const std::string& fragment) const {
    for (const auto& [t, m] : m_lines) {
        if (t == tag && m.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

size_t LogCapture::count(const std::string& fragment) const {
    size_t n = 0;
    for (const auto& [t, m] : m_lines) {
        n += m.find(fragment) != std::string::npos ? 1 : 0;
    }
    return n;
}

HeadlessTest::HeadlessTest() {
    // m_session is a member, so it is already built when this body asks for the surface.
    Platform::Director::getInstance()->getSurface()->setDesignResolutionSize(
        640, 960, Platform::ResolutionPolicy::FixedHeight);
}

} // namespace PlatformTest
