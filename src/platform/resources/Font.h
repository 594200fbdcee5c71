#pragma once

#include "platform/resources/Image.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform::detail {

// One font file opened with FreeType. Metrics are in design units for a font size given in
// design units (one unit per pixel at content scale 1). Advances are taken unhinted, so a
// text measures the same at every size it is drawn at.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // nullptr (with a log line) when FreeType cannot open the file.
    static std::unique_ptr<FontFace> open(const std::string& path);

    const std::string& getPath() const { return m_path; }
    float lineHeight(float fontSize) const;
    float ascender(float fontSize) const;
    float advance(uint32_t codepoint, float fontSize);
    bool hasGlyph(uint32_t codepoint) const;

    // Draws one glyph's coverage into the alpha channel of image (RGB set to white) with its
    // origin (pen position on the baseline) at (penX, baselineY) in image pixels.
    void drawGlyph(uint32_t codepoint, float pixelSize, float penX, float baselineY, Image& image);

private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_path;
    std::unordered_map<uint32_t, float> m_advances; // at the reference size
};

// Finds font files and keeps them open for the life of the process.
//
// A TrueType file name is looked up through the file search; when it is not found, and for
// every "system font" name (as "Thonburi"), the installed rounded Japanese font is used:
// the first that exists of $SHOGI_FONT, Motoya L Maruberi (fonts-motoya-l-maruberi),
// M+ 1 and M+ 2 (fonts-mplus), Noto Sans CJK (fonts-noto-cjk), DejaVu Sans. Each substitution
// is logged once per name; a machine with none of them logs that once and labels measure
// empty.
class FontLibrary {
public:
    static FontLibrary& instance();

    std::string resolveTtf(const std::string& fileName);
    std::string resolveSystemFont(const std::string& fontName);
    // The fallback font file, or an empty string.
    const std::string& defaultFontPath();
    // The open face for a resolved path, or nullptr.
    FontFace* face(const std::string& path);

private:
    FontLibrary() = default;
    std::map<std::string, std::unique_ptr<FontFace>> m_faces;
    std::map<std::string, std::string> m_resolved;
    std::string m_default;
    bool m_defaultSearched = false;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::vector<uint32_t>& codepoints, size_t begin, size_t end);

} // namespace Platform::detail
