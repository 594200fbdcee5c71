#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// Finds the game's files. A relative name is looked up, for each search path in order, first
// inside each resolution directory in order and then in the search path itself:
//     <root>/<search path>/<resolution directory>/<name>,  <root>/<search path>/<name>
// and, when none of those exists, as <root>/<name>. Each candidate is tried under every
// resource root in order; the first file that exists wins. An absolute search path is used
// without a root; an absolute name is used as it is.
class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    void setSearchResolutionsOrder(const std::vector<std::string>& directories);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return m_resolutions; }

    // Resource roots are tried in order; the default list is the working directory alone.
    void setResourceRoots(const std::vector<std::string>& roots);
    void addResourceRoot(const std::string& root);
    const std::vector<std::string>& getResourceRoots() const { return m_roots; }

    // The full path of the first match, or an empty string.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    // The bytes of the file found for name; nothing (and no log line: the caller says what it
    // was looking for) when no file matches or it cannot be read.
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;

    // Back to no search paths, no resolution directories and the default roots.
    void reset();

private:
    FileUtils();
    std::vector<std::string> m_searchPaths;
    std::vector<std::string> m_resolutions;
    std::vector<std::string> m_roots;
};

} // namespace Platform
