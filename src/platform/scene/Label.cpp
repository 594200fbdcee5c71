/*
 * Turns UTF-8 text into measured lines and then into one tinted texture, in two stages that run at
 * different times. relayout decodes the text, breaks it into lines, shrinks the size if asked, and
 * stores the result in m_layout and the content size. draw rasterises that layout through
 * renderToImage when it has no texture yet or the surface density has changed. An empty m_texture
 * is the signal between the stages, so a change to the pixels must reset it; colour and opacity
 * are applied to the quad and need no reset.
 */
#include "platform/scene/Label.h"

#include "platform/resources/Font.h"
#include "platform/resources/Renderer.h"
#include "platform/resources/Surface.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

using detail::FontFace;

// U+3000 is the ideographic space. It also falls inside the isCjk range, but breakParagraph tests
// for spaces first, so it acts as a space at a break.
bool isSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Scripts written without spaces: a line may break between any two of their characters.
bool isCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Characters that must not start a line (closing punctuation, small kana, prolonged sound).
bool mayNotStartLine(uint32_t cp) {
    // ASCII marks and the ellipsis lie outside isCjk but still need listing: a break is considered
    // when either neighbour is CJK, so without them a line could start with the full stop that
    // follows a kanji.
    static const uint32_t list[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF01,
                                    0xFF1F, 0xFF09, 0x300D, 0x300F, 0x3011, 0x3009, 0x300B, 0x30FC,
                                    0x301C, 0x2026, 0x2025, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049,
                                    0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5,
                                    0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, ')',
                                    ',',    '.',    '!',    '?',    ':',    ';'};
    return std::find(std::begin(list), std::end(list), cp) != std::end(list);
}

// Characters that must not end a line (opening brackets).
bool mayNotEndLine(uint32_t cp) {
    static const uint32_t list[] = {0x300C, 0x300E, 0x3010, 0x3008, 0x300A, 0xFF08, '('};
    return std::find(std::begin(list), std::end(list), cp) != std::end(list);
}

struct Line {
    std::vector<uint32_t> cps;
    float width = 0.0f;
};

float widthOf(FontFace* face, const std::vector<uint32_t>& cps, size_t begin, size_t end,
              float size) {
    // A plain sum of advances, matching how renderToImage moves its pen. Without a face every
    // width is 0, so nothing wraps and only newlines make lines.
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) {
        w += face != nullptr ? face->advance(cps[i], size) : 0.0f;
    }
    return w;
}

// Drops trailing spaces from a line's measured width.
void trimEnd(std::vector<uint32_t>& cps) {
    while (!cps.empty() && isSpace(cps.back())) {
        cps.pop_back();
    }
}

// Greedy line breaking of one paragraph at maxWidth (0: no wrapping). A line that holds a space
// breaks at its last space, so words written with spaces stay whole; only a line without one
// (a text without spaces, or a word longer than the line) breaks between two characters that
// may part, and a run with no allowed break at all is cut where it overflows.
void breakParagraph(FontFace* face, const std::vector<uint32_t>& para, float size, float maxWidth,
                    std::vector<Line>& out) {
    // An empty paragraph still yields one empty line, so "a\n\nb" lays out as three. Trailing
    // spaces stay in the measured width on this path; only wrapped lines are trimmed.
    if (maxWidth <= 0.0f || para.empty()) {
        Line line;
        line.cps = para;
        line.width = widthOf(face, para, 0, para.size(), size);
        out.push_back(std::move(line));
        return;
    }
    size_t start = 0;
    while (start < para.size()) {
        float width = 0.0f;
        size_t i = start;
        size_t spaceBreak = start; // the line may end before these indices (if > start)
        size_t charBreak = start;
        // Break positions are noted before the width test, so one that falls exactly at the
        // overflowing character counts. With every advance 10 and maxWidth 50, "ab cdef" overflows
        // at "e" (index 5) with spaceBreak 3: the line becomes "ab", width 20, and "cdef" starts
        // the next.
        for (; i < para.size(); ++i) {
            const uint32_t cp = para[i];
            if (i > start && !isSpace(cp)) {
                const uint32_t prev = para[i - 1];
                if (isSpace(prev)) {
                    spaceBreak = i;
                } else if ((isCjk(cp) || isCjk(prev)) && !mayNotStartLine(cp) &&
                           !mayNotEndLine(prev)) {
                    // Four kanji of advance 10 at maxWidth 30 split 3 and 1, the break being
                    // allowed before the fourth. If the fourth character is U+3001 instead,
                    // charBreak stays at 2 and the third moves down with it.
                    charBreak = i;
                }
            }
            const float adv = face != nullptr ? face->advance(cp, size) : 0.0f;
            // The i > start test keeps at least one character on a line, even one wider than
            // maxWidth; otherwise start would not advance and the outer loop would not end. Spaces
            // may hang past the edge because they are trimmed afterwards.
            if (width + adv > maxWidth && i > start && !isSpace(cp)) {
                break;
            }
            width += adv;
        }
        size_t end = i;
        if (i < para.size()) {
            if (spaceBreak > start) {
                end = spaceBreak;
            } else if (charBreak > start) {
                end = charBreak;
            }
        }
        Line line;
        line.cps.assign(para.begin() + static_cast<long>(start),
                        para.begin() + static_cast<long>(end));
        trimEnd(line.cps);
        line.width = widthOf(face, line.cps, 0, line.cps.size(), size);
        out.push_back(std::move(line));
        start = end;
        while (start < para.size() && isSpace(para[start])) {
            ++start; // spaces at a break vanish
        }
    }
}

std::vector<Line> layoutLines(FontFace* face, const std::vector<uint32_t>& cps, float size,
                              float maxWidth) {
    std::vector<Line> lines;
    std::vector<uint32_t> para;
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            breakParagraph(face, para, size, maxWidth, lines);
            para.clear();
        } else if (cp != '\r') {
            // Carriage returns are dropped, so a CR LF pair makes one break and a lone CR makes
            // none.
            para.push_back(cp);
        }
    }
    // The last paragraph has no newline to close it. Because it is always added, empty text gives
    // one line and "a\n" gives two.
    breakParagraph(face, para, size, maxWidth, lines);
    return lines;
}

} // namespace

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    return createWithFont(text, fontFile, false,
                          detail::FontLibrary::instance().resolveTtf(fontFile), fontSize,
                          dimensions, hAlignment, vAlignment);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createWithFont(text, fontName, true,
                          detail::FontLibrary::instance().resolveSystemFont(fontName), fontSize,
                          dimensions, hAlignment, vAlignment);
}

Label* Label::createWithFont(const std::string& text, const std::string& fontName, bool systemFont,
                             const std::string& fontPath, float fontSize, const Size& dimensions,
                             TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label;
    label->m_text = text;
    label->m_fontName = fontName;
    label->m_systemFont = systemFont;
    label->m_fontPath = fontPath;
    label->m_fontSize = fontSize > 0.0f ? fontSize : 1.0f;
    label->m_dimensions = dimensions;
    label->m_hAlign = hAlignment;
    label->m_vAlign = vAlignment;
    label->relayout();
    label->autorelease();
    return label;
}

void Label::setString(const std::string& text) {
    if (text != m_text) {
        m_text = text;
        relayout();
    }
}

void Label::setDimensions(float width, float height) {
    m_dimensions = Size(std::max(width, 0.0f), std::max(height, 0.0f));
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    m_hAlign = h;
    m_vAlign = v;
    // Line breaks, widths and the content size do not depend on alignment; only the pixels do, so
    // no new layout is needed.
    m_texture.reset();
}

void Label::setOverflow(LabelOverflow overflow) {
    m_overflow = overflow;
    relayout();
}

void Label::setFontSize(float fontSize) {
    m_fontSize = fontSize > 0.0f ? fontSize : 1.0f;
    relayout();
}

float Label::getRenderedFontSize() const {
    return m_layout.fontSize;
}
int Label::getStringNumLines() const {
    return static_cast<int>(m_layout.lines.size());
}
const std::vector<std::string>& Label::getLines() const {
    return m_layout.lines;
}
const std::vector<float>& Label::getLineWidths() const {
    return m_layout.widths;
}
float Label::getLineHeight() const {
    return m_layout.lineHeight;
}
Size Label::getTextSize() const {
    return m_layout.textSize;
}

void Label::relayout() {
    m_texture.reset();
    FontFace* face = detail::FontLibrary::instance().face(m_fontPath);
    const std::vector<uint32_t> cps = detail::decodeUtf8(m_text);
    const float boxW = m_dimensions.width;
    const float boxH = m_dimensions.height;

    // Shrink: the largest whole size, not above the asked one, at which the text fits the box.
    float size = m_fontSize;
    std::vector<Line> lines = layoutLines(face, cps, size, boxW);
    auto fits = [&](const std::vector<Line>& ls, float s) {
        const float lineHeight = face != nullptr ? face->lineHeight(s) : 0.0f;
        if (lineHeight * static_cast<float>(ls.size()) > boxH + 0.01f) {
            return false;
        }
        // Wrapping already keeps lines inside the box, except for a single character wider than
        // it, which gets a line of its own; this test makes Shrink go on in that case. The 0.01
        // margins absorb float rounding.
        return std::all_of(ls.begin(), ls.end(),
                           [&](const Line& l) { return l.width <= boxW + 0.01f; });
    };
    if (m_overflow == LabelOverflow::Shrink && boxW > 0.0f && boxH > 0.0f && face != nullptr) {
        // Each step is laid out again because smaller glyphs wrap differently. Asked for 20.5, it
        // tries 20.5, 20, 19 and so on: a fractional size first drops to its floor, a whole one by
        // 1. At 1 it stops, whether or not the text fits.
        while (size > 1.0f && !fits(lines, size)) {
            size = std::max(1.0f, std::floor(size) < size ? std::floor(size) : size - 1.0f);
            lines = layoutLines(face, cps, size, boxW);
        }
    }

    Layout layout;
    layout.fontSize = size;
    layout.lineHeight = face != nullptr ? face->lineHeight(size) : 0.0f;
    layout.ascender = face != nullptr ? face->ascender(size) : 0.0f;
    float maxWidth = 0.0f;
    for (Line& l : lines) {
        maxWidth = std::max(maxWidth, l.width);
        layout.lines.push_back(detail::encodeUtf8(l.cps, 0, l.cps.size()));
        layout.widths.push_back(l.width);
        layout.codepoints.push_back(std::move(l.cps));
    }
    layout.textSize =
        Size(std::ceil(maxWidth), std::ceil(layout.lineHeight * static_cast<float>(lines.size())));
    m_layout = std::move(layout);

    // Each axis is decided alone: with only a width set, the content is that wide and grows in
    // height with the number of lines.
    Size content = m_layout.textSize;
    if (boxW > 0.0f) {
        content.width = boxW;
    }
    if (boxH > 0.0f) {
        content.height = boxH;
    }
    setContentSize(content);
}

Image Label::renderToImage(float pixelsPerUnit) const {
    const float density = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    const Size content = getContentSize();
    const int w = static_cast<int>(std::ceil(content.width * density));
    const int h = static_cast<int>(std::ceil(content.height * density));
    Image image(w, h);
    FontFace* face = detail::FontLibrary::instance().face(m_fontPath);
    if (face == nullptr || w <= 0 || h <= 0) {
        return image;
    }
    const float lineHeight = m_layout.lineHeight;
    const float textHeight = lineHeight * static_cast<float>(m_layout.lines.size());
    // Top of the first line, measured down from the top of the box.
    float top = 0.0f;
    // Text taller than the box gives a negative top: with a height of 20 and 30 units of text,
    // centring starts at -5 and bottom alignment at -10.
    if (m_vAlign == TextVAlignment::Center) {
        top = (content.height - textHeight) * 0.5f;
    } else if (m_vAlign == TextVAlignment::Bottom) {
        top = content.height - textHeight;
    }
    for (size_t i = 0; i < m_layout.codepoints.size(); ++i) {
        const float lineWidth = m_layout.widths[i];
        float x = 0.0f;
        if (m_hAlign == TextHAlignment::Center) {
            x = (content.width - lineWidth) * 0.5f;
        } else if (m_hAlign == TextHAlignment::Right) {
            x = content.width - lineWidth;
        }
        // y counts downwards here. With top 20, line height 20 and ascender 16, the second line's
        // baseline is 56, which is 112 pixels down at density 2.
        const float baseline = top + lineHeight * static_cast<float>(i) + m_layout.ascender;
        for (uint32_t cp : m_layout.codepoints[i]) {
            face->drawGlyph(cp, m_layout.fontSize * density, x * density, baseline * density,
                            image);
            // The pen moves in design units by the advance at the layout size, and only drawing is
            // scaled, so glyph positions agree with the measured widths at every density.
            x += face->advance(cp, m_layout.fontSize);
        }
    }
    return image;
}

void Label::draw(detail::Renderer& renderer, const AffineTransform& world, const Color3B& color,
                 uint8_t opacity) {
    // Empty text still has one laid-out line, so the line count alone would not catch it.
    if (m_layout.lines.empty() || m_text.empty()) {
        return;
    }
    const Surface* surface = Director::getInstance()->getSurface();
    const float density = surface != nullptr ? surface->getScaleX() : 1.0f;
    if (!m_texture || m_textureDensity != density) {
        Image image = renderToImage(density);
        if (image.isEmpty()) {
            return;
        }
        m_texture = std::make_shared<Texture2D>(std::move(image), density);
        m_textureDensity = density;
    }
    const Rect whole(0.0f, 0.0f, static_cast<float>(m_texture->getPixelsWide()),
                     static_cast<float>(m_texture->getPixelsHigh()));
    renderer.addQuad(m_texture.get(), whole, world, getContentSize(), color, opacity, this);
}

} // namespace Platform
