/*
 * Creates a uniquely named folder in the constructor, writes test files below it and deletes the
 * whole tree in the destructor.
 */
#include "support/TempDir.h"

#include "support/Png.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace TestSupport {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    const std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/shogi-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    // If it fails, m_path stays empty.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr) {
        m_path = name.data();
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!m_path.empty()) {
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::filesystem::remove_all(m_path, ec);
    }
}

std::string TempDir::write(const std::string& relative, const std::string& content) const {
    const std::filesystem::path full = std::filesystem::path(m_path) / relative;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of this statement, so the file is flushed before its
    // path is returned.
    std::ofstream(full, std::ios::binary) << content;
    return full.string();
}

std::string TempDir::writePng(const std::string& relative, int w, int h, uint32_t rgba) const {
    const std::vector<uint8_t> bytes = SolidPng(w, h, rgba);
    return write(relative, std::string(bytes.begin(), bytes.end()));
}

} // namespace TestSupport
