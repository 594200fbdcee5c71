#pragma once

#include "assetgen/Canvas.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace AssetGen {

struct TextStyle {
    std::string face = "rounded";
    float size = 40.0f; // em size in drawing units
    Color color = Color::hex("#ffffff");
    float outline = 0.0f; // width of the border around the glyphs, drawing units
    Color outlineColor = Color::hex("#5a3a1a");
    float shadowDy = 0.0f; // a drop shadow of the bordered glyphs, moved down
    Color shadowColor = Color::hex("#00000055");
    float embolden = 0.0f;    // thickens thin faces, drawing units
    float lineSpacing = 1.2f; // baseline distance in em
    float maxWidth = 0.0f;    // the text shrinks to fit; 0 means no limit
    float maxHeight = 0.0f;
};

// Draws text with FreeType. Faces are registered by name from a list of candidate files (the
// first that opens wins); a character missing from a face is taken from the other faces in
// the order they were added, and one missing from all is remembered for the caller to report.
class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    [[nodiscard]] bool addFace(const std::string& name, const std::vector<std::string>& paths,
                               std::string& error);
    std::string facePath(const std::string& name) const;

    // Draws the text centred (by its ink) on (cx, cy). '|' breaks a line.
    void draw(Canvas& canvas, const std::string& text, float cx, float cy, const TextStyle& style);

    const std::set<std::string>& missingGlyphs() const { return m_missing; }

private:
    struct Face;
    void* m_library = nullptr; // FT_Library
    std::vector<Face*> m_faces;
    std::map<std::string, Face*> m_byName;
    std::set<std::string> m_missing;
};

// Splits UTF-8 text into code points; invalid bytes become U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& text);

} // namespace AssetGen
