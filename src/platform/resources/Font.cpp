/*
 * Measures and draws text glyphs with FreeType, and picks the font file to use for a requested
 * name. A name is first resolved to a path, from the file search or the fallback list, and the
 * path then gives a FontFace that the library keeps open. Advances are measured at one reference
 * size and cached per code point, while drawing sets the face to the wanted pixel size; both share
 * the one FreeType face, so its current size is tracked. The UTF-8 helpers convert between strings
 * and the code points these calls take.
 */
#include "platform/resources/Font.h"

#include "platform/base/Log.h"
#include "platform/resources/FileUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>

namespace Platform::detail {

namespace {

// Advances are measured once at this size and scaled.
constexpr float kReferenceSize = 64.0f;

FT_Library library() {
    // Opened on first use, never closed: faces live as long as the process.
    static FT_Library lib = [] {
        // The initialiser runs once and its result is kept even when null, so a failed start is
        // logged a single time and every later open returns nullptr.
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            log("Font", "FreeType could not be initialised; labels will be empty");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    // Must follow every successful size change on the face, because drawGlyph skips setting the
    // size when this already matches.
    float pixelSize = 0.0f; // size the face is set to now
};

FontFace::~FontFace() {
    if (m_impl && m_impl->face != nullptr) {
        FT_Done_Face(m_impl->face);
    }
}

std::unique_ptr<FontFace> FontFace::open(const std::string& path) {
    FT_Library lib = library();
    if (lib == nullptr) {
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        logf("Font", "cannot open font file %s", path.c_str());
        return nullptr;
    }
    // The metrics below divide by units_per_EM, which FreeType fills in only for scalable faces,
    // so bitmap-only fonts are turned away. No FontFace owns the handle yet, hence the explicit
    // release.
    if (!FT_IS_SCALABLE(face)) {
        logf("Font", "font file %s is not scalable", path.c_str());
        FT_Done_Face(face);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<FontFace> result(new FontFace);
    result->m_impl = std::make_unique<Impl>();
    result->m_impl->face = face;
    result->m_path = path;
    return result;
}

float FontFace::lineHeight(float fontSize) const {
    const FT_Face f = m_impl->face;
    // Font units become design units by fontSize / units_per_EM: a height of 1200 in a 1000-unit
    // em at size 20 gives 24.
    return static_cast<float>(f->height) * fontSize / static_cast<float>(f->units_per_EM);
}

float FontFace::ascender(float fontSize) const {
    const FT_Face f = m_impl->face;
    return static_cast<float>(f->ascender) * fontSize / static_cast<float>(f->units_per_EM);
}

bool FontFace::hasGlyph(uint32_t codepoint) const {
    // FreeType returns index 0 for a character the font does not map.
    return FT_Get_Char_Index(m_impl->face, codepoint) != 0;
}

// Looks up the width measured at the reference size and scales it linearly: 60 at size 64 becomes
// 30 at size 32. The first request for a code point loads the glyph and changes the face's current
// size.
float FontFace::advance(uint32_t codepoint, float fontSize) {
    auto it = m_advances.find(codepoint);
    if (it == m_advances.end()) {
        FT_Face f = m_impl->face;
        float adv = 0.0f;
        const FT_UInt index = FT_Get_Char_Index(f, codepoint);
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(kReferenceSize)) == 0 &&
            FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            // linearHoriAdvance is unhinted 16.16 fixed point, so 3932160 stands for 60 pixels. A
            // glyph that cannot be loaded is cached with width 0.
            adv = static_cast<float>(f->glyph->linearHoriAdvance) / 65536.0f;
        }
        m_impl->pixelSize = kReferenceSize;
        it = m_advances.emplace(codepoint, adv).first;
    }
    return it->second * fontSize / kReferenceSize;
}

void FontFace::drawGlyph(uint32_t codepoint, float pixelSize, float penX, float baselineY,
                         Image& image) {
    FT_Face f = m_impl->face;
    // FreeType takes whole pixel sizes here, so 17.6 draws at 18 and anything smaller than 1 draws
    // at 1.
    const FT_UInt size = static_cast<FT_UInt>(std::max(1.0f, std::round(pixelSize)));
    if (m_impl->pixelSize != static_cast<float>(size)) {
        if (FT_Set_Pixel_Sizes(f, 0, size) != 0) {
            return;
        }
        m_impl->pixelSize = static_cast<float>(size);
    }
    if (FT_Load_Char(f, codepoint, FT_LOAD_RENDER) != 0) {
        return;
    }
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return;
    }
    // bitmap_left runs right from the pen and bitmap_top runs up from the baseline, while image
    // rows run down, so the top is subtracted: baseline 20 with a top of 15 starts at row 5.
    // Pixels outside the image are clipped below.
    const int x0 = static_cast<int>(std::lround(penX)) + f->glyph->bitmap_left;
    const int y0 = static_cast<int>(std::lround(baselineY)) - f->glyph->bitmap_top;
    const int width = image.getWidth();
    const int height = image.getHeight();
    std::vector<uint8_t>& pixels = image.getPixels();
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = y0 + static_cast<int>(row);
        if (y < 0 || y >= height) {
            continue;
        }
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = x0 + static_cast<int>(col);
            if (x < 0 || x >= width) {
                continue;
            }
            const uint8_t coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col];
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Keeping the larger coverage lets neighbouring glyphs overlap without the empty
            // corner of one erasing the edge of the other.
            p[3] = std::max(p[3], coverage);
        }
    }
}

FontLibrary& FontLibrary::instance() {
    // Allocated and never deleted, so no destructor closes the faces during process exit and
    // returned pointers stay usable.
    static FontLibrary* lib = new FontLibrary;
    return *lib;
}

const std::string& FontLibrary::defaultFontPath() {
    if (m_defaultSearched) {
        return m_default;
    }
    // Set before the search so that finding nothing is remembered too, and the disk is probed and
    // the warning logged just once.
    m_defaultSearched = true;
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("SHOGI_FONT")) {
        candidates.push_back(env);
    }
    for (const char* path : {
             "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf",
             "/usr/share/fonts/opentype/mplus/Mplus1-Regular.otf",
             "/usr/share/fonts/truetype/mplus/mplus-1c-regular.ttf",
             "/usr/share/fonts/opentype/mplus/Mplus2-Regular.otf",
             "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         }) {
        candidates.push_back(path);
    }
    for (const std::string& c : candidates) {
        if (fileExists(c)) {
            m_default = c;
            return m_default;
        }
    }
    log("Font", "no Japanese font installed (install fonts-motoya-l-maruberi or fonts-mplus); "
                "labels will be empty");
    return m_default;
}

std::string FontLibrary::resolveTtf(const std::string& fileName) {
    // The prefix keeps file names and system font names apart in the shared map, as the same text
    // may resolve differently in each.
    auto it = m_resolved.find("ttf:" + fileName);
    if (it != m_resolved.end()) {
        return it->second;
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        path = defaultFontPath();
        if (!path.empty()) {
            logf("Font", "font file %s not in the search paths; using %s", fileName.c_str(),
                 path.c_str());
        }
    }
    // Empty results are stored as well, so later changes to the search paths do not affect a name
    // already asked for.
    m_resolved["ttf:" + fileName] = path;
    return path;
}

std::string FontLibrary::resolveSystemFont(const std::string& fontName) {
    auto it = m_resolved.find("sys:" + fontName);
    if (it != m_resolved.end()) {
        return it->second;
    }
    const std::string path = defaultFontPath();
    if (!path.empty()) {
        logf("Font", "system font %s drawn with %s", fontName.c_str(), path.c_str());
    }
    m_resolved["sys:" + fontName] = path;
    return path;
}

FontFace* FontLibrary::face(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    auto it = m_faces.find(path);
    if (it == m_faces.end()) {
        // A failed open is stored as a null entry, so a broken file is neither retried nor logged
        // again. The map owns the face; callers only borrow the pointer.
        it = m_faces.emplace(path, FontFace::open(path)).first;
    }
    return it->second.get();
}

// The lead byte tells how many continuation bytes follow, and each adds six bits: E3 81 82 starts
// as 3, becomes 0xC1, then U+3042.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so decoding picks up again at the very next byte: E3
            // 81 41 gives U+FFFD twice and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Encodes the half-open range [begin, end), with end clamped to the vector's size; an empty or
// reversed range gives an empty string.
std::string encodeUtf8(const std::vector<uint32_t>& cps, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end && i < cps.size(); ++i) {
        const uint32_t cp = cps[i];
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

} // namespace Platform::detail
