#pragma once

#include "assetgen/Canvas.h"
#include "assetgen/Manifest.h"
#include "assetgen/TextRenderer.h"

#include <string>

namespace AssetGen {

// Draws one picture of the manifest onto a canvas of its size (at the canvas scale). The
// recipe names what kind of picture it is; its parameters say what it shows. Returns false
// with a reason for an unknown recipe or a missing parameter.
[[nodiscard]] bool paintPicture(const Entry& entry, Canvas& canvas, TextRenderer& text,
                                std::string& error);

// The friendly palette: a named colour ("orange", "green", ...) or "#rrggbb[aa]".
Color paletteColor(const std::string& name, const Color& fallback);

// The recipes, by family. Each draws in the entry's own pixel units (0..width, 0..height).
namespace Recipes {

// Pieces, boards and the marks drawn over squares.
void piece(const Entry& e, Canvas& c, TextRenderer& t);
void pieceAt(Canvas& c, TextRenderer& t, float x, float y, float w, float h,
             const std::string& kanji, bool promoted);
void board(const Entry& e, Canvas& c);
void miniBoard(const Entry& e, Canvas& c, TextRenderer& t);
void cursor(const Entry& e, Canvas& c);
void mark(const Entry& e, Canvas& c);

// Buttons, windows, captions and banners.
void button(const Entry& e, Canvas& c, TextRenderer& t);
void arrow(const Entry& e, Canvas& c);
void closeButton(const Entry& e, Canvas& c);
void toggle(const Entry& e, Canvas& c, TextRenderer& t);
void window(const Entry& e, Canvas& c, TextRenderer& t);
void ninePatch(const Entry& e, Canvas& c);
void shadePanel(const Entry& e, Canvas& c);
void caption(const Entry& e, Canvas& c, TextRenderer& t);
void tag(const Entry& e, Canvas& c, TextRenderer& t);
void value(const Entry& e, Canvas& c, TextRenderer& t);
void badge(const Entry& e, Canvas& c, TextRenderer& t);
void banner(const Entry& e, Canvas& c, TextRenderer& t);
void stars(const Entry& e, Canvas& c);
void balloon(const Entry& e, Canvas& c);
void gear(const Entry& e, Canvas& c);
void solidFill(const Entry& e, Canvas& c);

// Backgrounds and the title decorations.
void sky(const Entry& e, Canvas& c);
void meadow(const Entry& e, Canvas& c);
void tatami(const Entry& e, Canvas& c);
void dots(const Entry& e, Canvas& c);
void bunting(const Entry& e, Canvas& c);
void parade(const Entry& e, Canvas& c, TextRenderer& t);
void logo(const Entry& e, Canvas& c, TextRenderer& t);

} // namespace Recipes
} // namespace AssetGen
