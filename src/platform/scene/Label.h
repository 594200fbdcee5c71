#pragma once

#include "platform/resources/Image.h"
#include "platform/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Texture2D;

enum class TextHAlignment : int32_t { Left, Center, Right };
enum class TextVAlignment : int32_t { Top, Center, Bottom };
// Shrink: with a box of width and height set, the font size is lowered (in whole steps,
// down to 1) until the wrapped text fits the box.
enum class LabelOverflow : int32_t { None, Shrink };

// A text, laid out and measured with FreeType in the core, so sizes and line counts are
// true in every backend. Text is UTF-8; "\n" breaks a line.
//
// Without a box (dimensions 0 x 0) the text is not wrapped and the content size is the
// text's extent. With a box width the text wraps at that width (between words, and between
// any two Japanese characters except before closing punctuation and small kana); with a box
// height too, the content size is the box and the lines are aligned inside it.
// The label draws as one textured quad: the text rasterised (white, alpha = coverage) at the
// surface's pixel density and tinted with the node colour.
// The anchor is the centre.
class Label : public Node {
public:
    // A label in a font file found through the file search (see FontLibrary for what is used
    // when it is not found). Never nullptr.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    // A label in a named system font (mapped to the installed Japanese font). Never nullptr.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return m_dimensions; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, m_vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(m_hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }
    void setOverflow(LabelOverflow overflow);
    LabelOverflow getOverflow() const { return m_overflow; }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_fontSize; }
    // The text colour (the node colour).
    void setTextColor(const Color3B& color) { setColor(color); }

    // What the font was asked for, and the file used (empty when no font was found).
    const std::string& getFontName() const { return m_fontName; }
    const std::string& getFontPath() const { return m_fontPath; }
    bool isSystemFont() const { return m_systemFont; }

    // The layout: the size actually used (lower under Shrink), the lines as laid out, and
    // per line its width; all in design units.
    float getRenderedFontSize() const;
    int getStringNumLines() const;
    const std::vector<std::string>& getLines() const;
    const std::vector<float>& getLineWidths() const;
    float getLineHeight() const;
    // The text's own extent (may differ from the content size when a box is set).
    Size getTextSize() const;

    // The text drawn into pixels at pixelsPerUnit pixels per design unit (the size of the
    // content box, rounded up); for backends and tests.
    Image renderToImage(float pixelsPerUnit) const;

    void draw(detail::Renderer& renderer, const AffineTransform& world, const Color3B& color,
              uint8_t opacity) override;

private:
    Label();
    static Label* createWithFont(const std::string& text, const std::string& fontName,
                                 bool systemFont, const std::string& fontPath, float fontSize,
                                 const Size& dimensions, TextHAlignment hAlignment,
                                 TextVAlignment vAlignment);
    // Lays the text out again and sets the content size; called by every setter.
    void relayout();

    std::string m_text;
    std::string m_fontName;
    std::string m_fontPath;
    bool m_systemFont = false;
    float m_fontSize = 12.0f;
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::Left;
    TextVAlignment m_vAlign = TextVAlignment::Top;
    LabelOverflow m_overflow = LabelOverflow::None;

    struct Layout {
        float fontSize = 0.0f;
        float lineHeight = 0.0f;
        float ascender = 0.0f;
        std::vector<std::string> lines;
        std::vector<std::vector<uint32_t>> codepoints;
        std::vector<float> widths;
        Size textSize;
    };
    Layout m_layout;
    // The rasterised text and the pixel density it was made for.
    std::shared_ptr<Texture2D> m_texture;
    float m_textureDensity = 0.0f;
};

} // namespace Platform
