#pragma once

#include <cstdint>
#include <string>

namespace TestSupport {

// A fresh folder under the system's temporary folder ($TMPDIR, else /tmp), removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // The full path of a file in the folder (not created).
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Writes a file (creating folders on the way) and returns its full path.
    std::string write(const std::string& relative, const std::string& content) const;
    // Writes a w x h PNG of one colour, 0xRRGGBBAA; returns its full path.
    std::string writePng(const std::string& relative, int w, int h,
                         uint32_t rgba = 0xff0000ff) const;

private:
    std::string m_path;
};

} // namespace TestSupport
