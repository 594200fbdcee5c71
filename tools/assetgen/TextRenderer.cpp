/*
 * Draws styled, centred text on a canvas with FreeType. Faces are added first; draw then decodes
 * the text, splits it into lines, finds a face for each character and lays the glyphs out,
 * repeating at a smaller size while the ink exceeds the style's limits. Only after that does it
 * touch the canvas, in separate passes for shadow, borders and fills. Characters that no face has
 * are left out and collected in m_missing.
 */
#include "assetgen/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace AssetGen {

// Owned through m_faces and freed in the destructor; m_byName only points at the same objects.
// path is the candidate file that actually opened.
struct TextRenderer::Face {
    std::string name;
    std::string path;
    FT_Face face = nullptr;
};

namespace {

FT_Library lib(void* p) {
    return static_cast<FT_Library>(p);
}

// The reverse of decodeUtf8 for one code point, splitting it into groups of six bits: U+3042
// becomes e3 81 82.
std::string encodeUtf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xc0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xe0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        s += static_cast<char>(0xf0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (c & 0x3f));
    }
    return s;
}

// One rendered glyph, placed in canvas pixels.
struct Placed {
    FT_BitmapGlyph fill = nullptr;
    FT_BitmapGlyph border = nullptr; // none without an outline
    float x = 0.0f;                  // pen position of the glyph origin
    float y = 0.0f;                  // baseline
};

// Takes over the glyph: success replaces it with a bitmap that the caller must free, and failure
// frees it and returns null. The caller must not use the old handle afterwards.
FT_BitmapGlyph render(FT_Glyph glyph, float x, float y) {
    FT_Vector origin;
    // Subpixel pen position: move by the fraction, place by the whole pixels later.
    origin.x = static_cast<FT_Pos>(std::lround((x - std::floor(x)) * 64.0f));
    // FreeType's y points up and the canvas's down, so the baseline is rounded down the canvas and
    // the glyph raised by the difference: y=10.25 is placed at row 11 and raised by 48/64 of a
    // pixel.
    origin.y = static_cast<FT_Pos>(std::lround((std::ceil(y) - y) * 64.0f));
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, 1) != 0) {
        FT_Done_Glyph(glyph);
        return nullptr;
    }
    return reinterpret_cast<FT_BitmapGlyph>(glyph);
}

// Accepts null so that callers can pass a border that does not exist. (ox, oy) is the glyph origin
// in whole pixels.
void blit(Canvas& canvas, FT_BitmapGlyph g, int ox, int oy, const Color& color) {
    if (g == nullptr) {
        return;
    }
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row) {
        for (unsigned col = 0; col < bm.width; ++col) {
            // Rows are pitch bytes apart, which can be more than the width.
            const unsigned char v = bm.buffer[row * bm.pitch + col];
            if (v != 0) {
                // left runs right from the origin but top runs up from the baseline, hence the
                // subtraction. The coverage of 0 to 255 becomes an opacity of 0 to 1.
                canvas.blend(ox + g->left + static_cast<int>(col),
                             oy - g->top + static_cast<int>(row), color, v / 255.0f);
            }
        }
    }
}

} // namespace

// Does not fail on malformed input: each bad byte becomes U+FFFD and decoding resumes at the next
// byte.
std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes announced by the lead byte's high bits, or -1 for a
        // byte that cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below cannot read
        // past it.
        if (extra < 0 || i + extra > text.size() - 1) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // Keeps only the lead byte's payload: the mask is 1f, 0f or 07 for one, two or three
        // continuation bytes.
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            ok = ok && (cc & 0xc0) == 0x80;
            cp = (cp << 6) | (cc & 0x3f);
        }
        out.push_back(ok ? cp : 0xfffd);
        // Skips a single byte after a broken sequence so that valid characters behind it survive:
        // e3 followed by "AB" gives U+FFFD, A, B.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// A failed start is not reported here; addFace finds the null library and returns the error.
TextRenderer::TextRenderer() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        m_library = library;
    }
}

TextRenderer::~TextRenderer() {
    // Faces go before the library, because closing the library destroys its faces and would leave
    // these handles dangling.
    for (Face* f : m_faces) {
        FT_Done_Face(f->face);
        delete f;
    }
    if (m_library != nullptr) {
        FT_Done_FreeType(lib(m_library));
    }
}

// Tries the paths in order and keeps the first that opens, skipping the rest. It fails only when
// none does.
bool TextRenderer::addFace(const std::string& name, const std::vector<std::string>& paths,
                           std::string& error) {
    if (m_library == nullptr) {
        error = "FreeType did not start";
        return false;
    }
    for (const std::string& path : paths) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            continue;
        }
        FT_Face face = nullptr;
        if (FT_New_Face(lib(m_library), path.c_str(), 0, &face) != 0) {
            continue;
        }
        Face* f = new Face{name, path, face};
        // The order of adding is also the order in which draw searches for missing characters.
        // Reusing a name redirects it to the new face, while the old one stays here as a fallback
        // and is still freed.
        m_faces.push_back(f);
        m_byName[name] = f;
        return true;
    }
    error = "face '" + name + "': none of its font files opens (is scripts/setup done?)";
    return false;
}

// An unknown name gives an empty string.
std::string TextRenderer::facePath(const std::string& name) const {
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? std::string() : it->second->path;
}

// (cx, cy) is in drawing units and marks the centre of the visible ink, not of the baseline or the
// advance widths. An unknown face or empty text draws nothing.
void TextRenderer::draw(Canvas& canvas, const std::string& text, float cx, float cy,
                        const TextStyle& style) {
    const auto it = m_byName.find(style.face);
    if (it == m_byName.end() || text.empty()) {
        return;
    }
    const float ppu = canvas.pixelsPerUnit();
    // Lines of code points.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : decodeUtf8(text)) {
        // A bar breaks the line like a newline does, so it cannot be drawn itself. Two breaks in a
        // row leave an empty line that still takes up its spacing.
        if (c == U'|' || c == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    // Prefers the style's own face, then the others in the order added. Index 0 is FreeType's mark
    // for a missing character.
    auto faceFor = [&](char32_t c) -> std::pair<FT_Face, FT_UInt> {
        if (FT_UInt index = FT_Get_Char_Index(it->second->face, c)) {
            return {it->second->face, index};
        }
        for (Face* f : m_faces) {
            if (FT_UInt index = FT_Get_Char_Index(f->face, c)) {
                return {f->face, index};
            }
        }
        return {nullptr, 0};
    };

    float sizePx = style.size * ppu;
    std::vector<Placed> placed;
    float inkMinX = 0, inkMinY = 0, inkMaxX = 0, inkMaxY = 0;
    FT_Stroker stroker = nullptr;
    // Released at the very end of the function, so a return added in between would have to free it
    // along with the placed glyphs.
    FT_Stroker_New(lib(m_library), &stroker);

    auto release = [&]() {
        for (Placed& p : placed) {
            // fill needs no null test, since glyphs without one are never placed.
            FT_Done_Glyph(reinterpret_cast<FT_Glyph>(p.fill));
            if (p.border != nullptr) {
                FT_Done_Glyph(reinterpret_cast<FT_Glyph>(p.border));
            }
        }
        placed.clear();
    };

    // Lay out at sizePx; when the ink is wider or taller than allowed, shrink and lay out again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Drops the glyphs of the previous attempt, which were rendered at a larger size.
        release();
        // 1 on the first attempt. Embolden and outline shrink by the same factor, so the text
        // keeps its proportions.
        const float scale = sizePx / (style.size * ppu);
        const float emboldenPx = style.embolden * ppu * scale;
        const float outlinePx = style.outline * ppu * scale;
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outlinePx * 64.0f), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        bool first = true;
        for (size_t li = 0; li < lines.size(); ++li) {
            const float baseline = li * style.lineSpacing * sizePx;
            // Measure the line's advance to centre it.
            std::vector<std::pair<FT_Glyph, float>> glyphs;
            float pen = 0.0f;
            for (char32_t c : lines[li]) {
                const auto [face, index] = faceFor(c);
                // A missing character takes up no width, so its neighbours close up.
                if (face == nullptr) {
                    m_missing.insert(encodeUtf8(c));
                    continue;
                }
                // At 72 dpi a point equals a pixel, so the size in 1/64 units is sizePx * 64. It
                // is set for every glyph because neighbours may come from different faces.
                FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(sizePx * 64.0f), 72, 72);
                // Emboldening and stroking need outlines, so embedded bitmaps are refused. Leaving
                // out hinting keeps the shapes proportional from one size to the next.
                if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) {
                    continue;
                }
                FT_GlyphSlot slot = face->glyph;
                if (emboldenPx > 0.0f && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                    FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(emboldenPx * 64.0f));
                }
                FT_Glyph glyph = nullptr;
                // Takes a copy out of the slot, which the next load overwrites.
                if (FT_Get_Glyph(slot, &glyph) != 0) {
                    continue;
                }
                glyphs.push_back({glyph, pen});
                // The advance is in 1/64 pixel, so 1280 means 20 pixels. Emboldening the outline
                // does not change it, so the extra width is added here.
                pen += slot->advance.x / 64.0f + emboldenPx;
            }
            // Moves the line left by half its advance: a pen of 60 starts at -30. Lines of
            // different widths thus share the centre x = 0.
            const float start = -pen * 0.5f;
            for (auto& [glyph, x] : glyphs) {
                Placed p;
                p.x = start + x;
                p.y = baseline;
                if (outlinePx > 0.0f) {
                    FT_Glyph copy = nullptr;
                    // Stroking replaces the glyph it is given, so it works on a copy and leaves
                    // the original for the fill.
                    FT_Glyph_Copy(glyph, &copy);
                    if (FT_Glyph_StrokeBorder(&copy, stroker, 0, 1) == 0) {
                        p.border = render(copy, p.x, p.y);
                    } else {
                        FT_Done_Glyph(copy);
                    }
                }
                p.fill = render(glyph, p.x, p.y);
                if (p.fill == nullptr) {
                    if (p.border != nullptr) {
                        FT_Done_Glyph(reinterpret_cast<FT_Glyph>(p.border));
                    }
                    continue;
                }
                // The border reaches further out than the fill, so it sets the ink box when there
                // is one.
                FT_BitmapGlyph ink = p.border != nullptr ? p.border : p.fill;
                const float x0 = std::floor(p.x) + ink->left;
                const float y0 = std::ceil(p.y) - ink->top;
                const float x1 = x0 + ink->bitmap.width;
                const float y1 = y0 + ink->bitmap.rows;
                // Spaces have an empty bitmap and would stretch the box without showing anything.
                if (ink->bitmap.width > 0 && ink->bitmap.rows > 0) {
                    if (first) {
                        inkMinX = x0, inkMinY = y0, inkMaxX = x1, inkMaxY = y1;
                        first = false;
                    } else {
                        inkMinX = std::min(inkMinX, x0), inkMinY = std::min(inkMinY, y0);
                        inkMaxX = std::max(inkMaxX, x1), inkMaxY = std::max(inkMaxY, y1);
                    }
                }
                placed.push_back(p);
            }
        }
        const float w = inkMaxX - inkMinX, h = inkMaxY - inkMinY;
        float shrink = 1.0f;
        // A limit of 0 means none. When both limits are exceeded, the stricter ratio wins.
        if (style.maxWidth > 0.0f && w > style.maxWidth * ppu) {
            shrink = std::min(shrink, style.maxWidth * ppu / w);
        }
        if (style.maxHeight > 0.0f && h > style.maxHeight * ppu) {
            shrink = std::min(shrink, style.maxHeight * ppu / h);
        }
        if (shrink >= 0.999f) {
            break;
        }
        // The extra half percent makes up for ink bounds in whole pixels, which do not shrink
        // exactly in proportion. Ink 200 wide with a limit of 100 takes size 40 to 19.9.
        sizePx *= shrink * 0.995f;
    }

    float pcx = 0.0f, pcy = 0.0f;
    canvas.toPixels(cx, cy, pcx, pcy);
    // Moves the ink's centre to the requested point: ink from -30 to 34 has its centre at 2, so a
    // target of 100 gives 98. Whole pixels are needed because the fractions are already rendered
    // into the bitmaps.
    const int ox = static_cast<int>(std::lround(pcx - (inkMinX + inkMaxX) * 0.5f));
    const int oy = static_cast<int>(std::lround(pcy - (inkMinY + inkMaxY) * 0.5f));
    // An offset under half a pixel rounds to 0 and drops the shadow.
    const int shadow = static_cast<int>(std::lround(style.shadowDy * ppu));
    // Must round as render does, or the glyphs shift against their subpixel rendering.
    auto at = [](const Placed& p, float& x, float& y) {
        x = std::floor(p.x);
        y = std::ceil(p.y);
    };
    // Shadow, then every border, then every fill, so no border covers a neighbour's fill.
    if (shadow != 0) {
        for (const Placed& p : placed) {
            float x, y;
            at(p, x, y);
            // The shadow takes the outlined shape where there is one, so it matches the full
            // silhouette.
            blit(canvas, p.border != nullptr ? p.border : p.fill, ox + static_cast<int>(x),
                 oy + static_cast<int>(y) + shadow, style.shadowColor);
        }
    }
    for (const Placed& p : placed) {
        float x, y;
        at(p, x, y);
        blit(canvas, p.border, ox + static_cast<int>(x), oy + static_cast<int>(y),
             style.outlineColor);
    }
    for (const Placed& p : placed) {
        float x, y;
        at(p, x, y);
        blit(canvas, p.fill, ox + static_cast<int>(x), oy + static_cast<int>(y), style.color);
    }
    release();
    FT_Stroker_Done(stroker);
}

} // namespace AssetGen
