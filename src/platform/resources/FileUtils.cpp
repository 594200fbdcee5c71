/*
 * Turns a file name into the path of an existing regular file, and reads such files whole. One
 * shared instance holds three ordered lists: search paths, resolution directories and resource
 * roots. A lookup combines them into base directories, strongest first, and probes the disk until
 * a candidate exists. Nothing is cached, so a change to the lists or to the disk shows in the next
 * lookup.
 */
#include "platform/resources/FileUtils.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace Platform {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty or "." left side adds nothing, so a file under the working directory comes back as a
// plain relative path such as "img/a.png", not "./img/a.png".
std::string join(const std::string& a, const std::string& b) {
    if (a.empty() || a == ".") {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return a.back() == '/' ? a + b : a + "/" + b;
}

// SHOGI_RESOURCE_ROOTS (colon-separated) first, then the working directory.
std::vector<std::string> defaultRoots() {
    std::vector<std::string> roots;
    if (const char* env = std::getenv("SHOGI_RESOURCE_ROOTS")) {
        std::string list = env;
        size_t start = 0;
        while (start <= list.size()) {
            const size_t end = list.find(':', start);
            const std::string item =
                list.substr(start, end == std::string::npos ? end : end - start);
            // Empty items are skipped: "/a::/b:" gives /a and /b, and the working directory is
            // still appended last.
            if (!item.empty()) {
                roots.push_back(item);
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    roots.push_back(".");
    return roots;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() : m_roots(defaultRoots()) {}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths = paths;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& directories) {
    m_resolutions = directories;
}

void FileUtils::setResourceRoots(const std::vector<std::string>& roots) {
    m_roots = roots;
}

void FileUtils::addResourceRoot(const std::string& root) {
    m_roots.push_back(root);
}

void FileUtils::reset() {
    m_searchPaths.clear();
    m_resolutions.clear();
    m_roots = defaultRoots();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    if (name.front() == '/') {
        return isRegularFile(name) ? name : std::string();
    }
    // Search path outermost, so the search paths' order decides; inside one search path the
    // resolution directories in order, then the search path itself; each over every root.
    std::vector<std::string> bases;
    std::vector<std::string> resolutions = m_resolutions;
    // The empty entry stands for the search path itself, since join returns its left side
    // unchanged. Being last, it loses to every resolution directory.
    resolutions.push_back("");
    for (const std::string& path : m_searchPaths) {
        for (const std::string& resolution : resolutions) {
            if (!path.empty() && path.front() == '/') {
                bases.push_back(join(path, resolution));
                continue;
            }
            for (const std::string& root : m_roots) {
                bases.push_back(join(join(root, path), resolution));
            }
        }
    }
    // With roots /a and ".", search path "res" and resolution "hd", x.png is tried as
    // /a/res/hd/x.png, res/hd/x.png, /a/res/x.png, res/x.png, /a/x.png and x.png.
    for (const std::string& root : m_roots) {
        bases.push_back(root);
    }
    for (const std::string& base : bases) {
        const std::string candidate = join(base, name);
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file yields an empty vector, which callers can tell apart from nullopt.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return bytes;
}

} // namespace Platform
