#pragma once

#include "platform/backend/headless/Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace PlatformTest {

// A fresh temporary directory, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    // Writes a file (creating directories on the way) and returns its full path.
    std::string write(const std::string& relative, const std::string& content) const;
    // Writes a w x h PNG filled with one colour; returns its full path.
    std::string writePng(const std::string& relative, int w, int h,
                         uint32_t rgba = 0xff0000ff) const;

private:
    std::string m_path;
};

// PNG bytes of a w x h picture of one colour.
std::vector<uint8_t> pngBytes(int w, int h, uint32_t rgba = 0xff0000ff);

// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::pair<std::string, std::string>>& lines() const { return m_lines; }
    bool contains(const std::string& tag, const std::string& fragment) const;
    size_t count(const std::string& fragment) const;

private:
    std::vector<std::pair<std::string, std::string>> m_lines;
};

// A headless session of a 640 x 960 frame with the design resolution set to it.
class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest();
    Platform::Headless::Session m_session;
};

} // namespace PlatformTest
