/*
 * Paints the interface pictures: buttons, panels, labels, banners and small symbols. Each recipe
 * takes its size and options from an Entry, derives its measures from them, and fills Shapes on
 * the Canvas from back to front, so the order of the fill calls is the layering. Recipes with
 * words pass a TextStyle to the TextRenderer once the ground below the words is painted. The
 * recipes keep no state between calls and share just the constant colours and a few helpers.
 */
#include "assetgen/Painter.h"
#include "assetgen/Shapes.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace AssetGen::Recipes {

namespace {

using namespace Shapes;

const Color kWhite = Color::hex("#ffffff");
const Color kInk = Color::hex("#5a3a1a");
const Color kCream = Color::hex("#fff8e7");

// Sizes are in drawing units at content scale 1.0. The canvas is given the scale when it is made,
// so recipes must not multiply by it; fixed margins such as 3.0f are in the same units.
float W(const Entry& e) {
    return static_cast<float>(e.width);
}
float H(const Entry& e) {
    return static_cast<float>(e.height);
}

// Label text on coloured ground: white, rounded, with a border in a darker tone of the ground.
TextStyle onColor(const Color& ground, float size, float maxWidth) {
    TextStyle s;
    s.size = size;
    s.color = kWhite;
    // Border and thickening follow the size, so the look holds at any scale: size 40 gives a
    // border of 6.4 and a thickening of 2.
    s.outline = size * 0.16f;
    s.outlineColor = ground.shade(0.55f);
    s.embolden = size * 0.05f;
    // Limits the width alone; a caller that needs a height limit sets maxHeight on the returned
    // style.
    s.maxWidth = maxWidth;
    return s;
}

// "TEXT@x,y" places a text at a point given from the picture's centre.
bool placedText(const std::string& placed, std::string& text, float& x, float& y) {
    // The last '@' and the last ',' are used, so the text may contain both: "Hi, you@-120,40"
    // gives the text "Hi, you", x -120 and y 40.
    const size_t at = placed.rfind('@');
    const size_t comma = placed.rfind(',');
    // A comma before the '@' belongs to the text, which means y is absent. The outputs are left
    // untouched on failure.
    if (at == std::string::npos || comma == std::string::npos || comma < at) {
        return false;
    }
    text = placed.substr(0, at);
    // atof yields 0 for a part that is not a number, so "A@,5" places the text at x 0.
    x = static_cast<float>(std::atof(placed.substr(at + 1, comma - at - 1).c_str()));
    y = static_cast<float>(std::atof(placed.substr(comma + 1).c_str()));
    return true;
}

// For size 50 the tip lies 25 from cx and the flat side 20 behind it, before everything grows by
// 4. Flipping the direction also reverses the order of the points, which polygon allows.
void triangle(Canvas& c, float cx, float cy, float size, bool pointsRight, const Color& color) {
    const float s = size * 0.5f;
    const float dir = pointsRight ? 1.0f : -1.0f;
    c.fill(grow(polygon({{cx - dir * s * 0.8f, cy - s},
                         {cx + dir * s, cy},
                         {cx - dir * s * 0.8f, cy + s}}),
                size * 0.08f),
           color);
}

} // namespace

// Layers from the back: soft shadow, dark edge, body, white ring, gloss, icon, text. Every measure
// comes from the body's box, so the whole face moves together when pressed.
void button(const Entry& e, Canvas& c, TextRenderer& t) {
    const float w = W(e), h = H(e);
    const bool pressed = e.has("pressed");
    const Color base = paletteColor(e.get("color"), paletteColor("orange", {}));
    // The button stands on a darker edge; pressed, it sinks onto it.
    const float depth = h * 0.09f;
    // Sinking lowers the body while the edge stays put, because the edge is shifted by depth -
    // sink. With h 100 the body's top moves from 4 to 10.75, and the edge's top is at 13 in both
    // states.
    const float sink = pressed ? depth * 0.75f : 0.0f;
    const float margin = h * 0.04f;
    const float bx = margin, by = margin + sink;
    // Leaves room for the edge below the body: with h 100 the body is 83 high and the edge ends at
    // 96. The shadow reaches half a margin further, to 98, still inside the picture.
    const float bw = w - margin * 2.0f, bh = h - margin * 2.0f - depth;
    // The width share takes over on narrow buttons, so the corners never use up the whole top
    // side.
    const float radius = std::fmin(bh * 0.45f, bw * 0.25f);
    const Shape body = roundRect(bx, by, bw, bh, radius);

    c.fill(translate(body, 0.0f, depth - sink + margin * 0.5f), Color::hex("#00000030"));
    c.fill(translate(body, 0.0f, depth - sink), base.shade(0.62f));
    const Color top = pressed ? base.shade(0.82f) : base.shade(1.28f);
    const Color bottom = pressed ? base.shade(0.72f) : base;
    c.fill(body, verticalGradient(top, by, bottom, by + bh));
    // An outline is centred on its shape's edge. Shrinking the body by half the ring's width first
    // puts the ring wholly inside the body, flush with its edge; the other recipes inset their
    // rings in the same way.
    c.fill(outline(grow(body, -bh * 0.03f), bh * 0.06f), kWhite.withAlpha(pressed ? 0.7f : 1.0f));
    const Shape gloss =
        roundRect(bx + bh * 0.18f, by + bh * 0.1f, bw - bh * 0.36f, bh * 0.34f, bh * 0.17f);
    c.fill(gloss, kWhite.withAlpha(pressed ? 0.1f : 0.28f));

    const std::string icon = e.get("icon");
    float textX = bx + bw * 0.5f;
    float textW = bw * 0.8f;
    const float iconSize = bh * 0.42f;
    const Color iconColor = pressed ? kWhite.shade(0.85f) : kWhite;
    // The icon takes one end and the text moves and narrows to clear it. With bw 400 and bh 100,
    // "next" limits the text to 45 to 295 across the body, while the arrow starts near 330. Other
    // icon values leave the text centred.
    if (icon == "next") {
        triangle(c, bx + bw - bh * 0.5f, by + bh * 0.5f, iconSize, true, iconColor);
        textX -= bh * 0.3f;
        textW -= bh * 0.7f;
    } else if (icon == "prev") {
        triangle(c, bx + bh * 0.5f, by + bh * 0.5f, iconSize, false, iconColor);
        textX += bh * 0.3f;
        textW -= bh * 0.7f;
    }
    float textY = by + bh * 0.5f;
    TextStyle style = onColor(base, bh * 0.5f, textW);
    style.maxHeight = bh * 0.62f;
    if (e.has("textband")) {
        // The word in the lowest third, the rest left for a picture the game puts there.
        textY = by + bh * 0.8f;
        // Replaces the whole style, height limit included, but keeps the textX and textW chosen
        // for the icon. The word may fill from 0.65 to 0.95 of the body's height.
        style = onColor(base, bh * 0.26f, textW);
        style.maxHeight = bh * 0.3f;
    }
    // Must come after the textband branch, which builds a fresh style with a white fill.
    if (pressed) {
        style.color = kWhite.shade(0.88f);
    }
    t.draw(c, e.get("text"), textX, textY, style);
}

// A round button built like button: the lower disc stays in place while the face sinks onto it.
void arrow(const Entry& e, Canvas& c) {
    const float w = W(e), h = H(e);
    const bool pressed = e.has("pressed");
    const Color base = paletteColor(e.get("color"), paletteColor("orange", {}));
    const float depth = h * 0.07f;
    const float sink = pressed ? depth * 0.8f : 0.0f;
    // Leaves 2 units free around the discs. At 100 by 100, r is 44.5, the face is centred at 46.5,
    // and the lower disc at 53.5 ends at 98.
    const float r = std::fmin(w, h - depth) * 0.5f - 2.0f;
    const float cx = w * 0.5f, cy = r + 2.0f + sink;
    c.fill(circle(cx, cy + depth - sink, r), base.shade(0.62f));
    c.fill(circle(cx, cy, r), verticalGradient(pressed ? base.shade(0.8f) : base.shade(1.25f),
                                               cy - r, pressed ? base.shade(0.7f) : base, cy + r));
    // The ring runs from 3.75 to 0.25 inside the rim, so it does not spill past the disc.
    c.fill(outline(circle(cx, cy, r - 2.0f), 3.5f), kWhite);
    // Any other value, or none, points left.
    const bool right = e.get("dir") == "right";
    // The triangle's centre of mass lies behind its given centre by a fifth of its half size, here
    // 0.095 r. Moving it 0.08 r towards the tip makes it look centred in the disc.
    triangle(c, cx + (right ? r * 0.08f : -r * 0.08f), cy, r * 0.95f, right, kWhite);
}

// Shares arrow's geometry, with a flat face instead of a gradient and a cross instead of a
// triangle.
void closeButton(const Entry& e, Canvas& c) {
    const float w = W(e), h = H(e);
    const bool pressed = e.has("pressed");
    const Color base = paletteColor(e.get("color"), paletteColor("red", {}));
    const float depth = h * 0.07f;
    const float sink = pressed ? depth * 0.8f : 0.0f;
    const float r = std::fmin(w, h - depth) * 0.5f - 2.0f;
    const float cx = w * 0.5f, cy = r + 2.0f + sink;
    c.fill(circle(cx, cy + depth - sink, r), base.shade(0.6f));
    c.fill(circle(cx, cy, r), pressed ? base.shade(0.78f) : base);
    c.fill(outline(circle(cx, cy, r - 2.5f), 4.0f), kWhite);
    // Keeps the cross clear of the ring: with r 44.5 its round ends reach about 32 from the
    // centre, and the ring begins at 40.
    const float a = r * 0.42f;
    c.fill(unite(segment(cx - a, cy - a, cx + a, cy + a, r * 0.26f),
                 segment(cx - a, cy + a, cx + a, cy - a, r * 0.26f)),
           kWhite);
}

// The dim option swaps the ground for grey whatever colour the entry names.
void toggle(const Entry& e, Canvas& c, TextRenderer& t) {
    const float w = W(e), h = H(e);
    const bool dim = e.has("dim");
    const Color lit = paletteColor(e.get("color"), paletteColor("green", {}));
    const Color base = dim ? Color::hex("#c9c9cc") : lit;
    const float depth = h * 0.08f;
    const Shape body = roundRect(3.0f, 3.0f, w - 6.0f, h - 6.0f - depth, (h - depth) * 0.42f);
    c.fill(translate(body, 0.0f, depth), base.shade(0.65f));
    c.fill(body, verticalGradient(base.shade(dim ? 1.05f : 1.25f), 0.0f, base, h));
    c.fill(outline(grow(body, -2.0f), 4.0f), kWhite);
    TextStyle style = onColor(base, (h - depth) * 0.5f, w * 0.8f);
    // onColor would give white letters with a border derived from the grey ground; both are
    // replaced here to lower the contrast, while size and limits stay.
    if (dim) {
        style.color = Color::hex("#f4f4f4");
        style.outlineColor = Color::hex("#9a9a9f");
    }
    // The body's centre is at half of h - depth, not of h, since the edge takes the lowest part;
    // the text sits 1 unit below that centre.
    t.draw(c, e.get("text"), w * 0.5f, (h - depth) * 0.5f + 1.0f, style);
}

// Draws the panel first, then each optional part in turn: title, text, notes, labels. Later parts
// cover earlier ones where they overlap.
void window(const Entry& e, Canvas& c, TextRenderer& t) {
    const float w = W(e), h = H(e);
    const Color accent = paletteColor(e.get("color"), paletteColor("orange", {}));
    const float radius = std::fmin(w, h) * 0.09f;
    const float shadow = h * 0.02f;
    // The panel gives up the shadow's height, so the shifted shadow ends 6 units above the
    // picture's bottom, matching the other margins.
    const Shape panel = roundRect(6.0f, 6.0f, w - 12.0f, h - 12.0f - shadow, radius);
    c.fill(translate(panel, 0.0f, shadow), Color::hex("#00000040"));
    c.fill(panel, kCream);
    // The share takes over once the shorter side passes 320 units; at 400 the border is 10 wide.
    const float border = std::fmax(8.0f, std::fmin(w, h) * 0.025f);
    c.fill(outline(grow(panel, -border * 0.5f), border), accent);
    // A thin inner line from 1.475 to 1.725 borders inside the panel's edge, leaving a cream gap
    // beside the main border.
    c.fill(outline(grow(panel, -border * 1.6f), border * 0.25f), accent.withAlpha(0.35f));
    // Little dots in the corners, like a picture book's frame.
    const float inset = border * 3.0f;
    for (float px : {inset, w - inset}) {
        // The lower dots are raised by the shadow's height, so all four sit equally far from the
        // panel's edges.
        for (float py : {inset, h - shadow - inset}) {
            c.fill(circle(px, py, border * 0.55f), accent.withAlpha(0.6f));
        }
    }
    if (e.has("title")) {
        // A header strip with the window's name.
        const float th = h * 0.14f;
        const Shape strip = roundRect(w * 0.25f, border * 1.8f, w * 0.5f, th, th * 0.5f);
        c.fill(translate(strip, 0.0f, th * 0.08f), accent.shade(0.6f));
        c.fill(strip, verticalGradient(accent.shade(1.2f), border, accent, border + th));
        t.draw(c, e.get("title"), w * 0.5f, border * 1.8f + th * 0.5f,
               onColor(accent, th * 0.55f, w * 0.45f));
    }
    if (e.has("text")) {
        TextStyle style;
        style.size = e.number("textsize", h * 0.1f);
        style.color = kInk;
        style.embolden = style.size * 0.04f;
        style.maxWidth = w * 0.85f;
        style.lineSpacing = 1.35f;
        // texty moves the text from the picture's middle, downwards when positive.
        t.draw(c, e.get("text"), w * 0.5f, h * 0.5f + static_cast<float>(e.number("texty", 0.0)),
               style);
    }
    if (e.get("deco") == "notes") {
        // Music notes floating below the header, above the rows the window's labels name.
        const char* notes[] = {"♪", "♪", "♪"};
        const Color tints[] = {paletteColor("pink", {}), paletteColor("blue", {}),
                               paletteColor("yellow", {})};
        for (int i = 0; i < 3; ++i) {
            TextStyle style;
            // The middle note is larger and higher than its neighbours: 0.16 h at height 0.29 h,
            // against 0.13 h at 0.33 h.
            style.size = h * (0.13f + 0.03f * (i % 2));
            style.color = tints[i].withAlpha(0.8f);
            style.outline = style.size * 0.08f;
            style.outlineColor = kWhite;
            t.draw(c, notes[i], w * (0.3f + 0.2f * i), h * (0.33f - 0.04f * (i % 2)), style);
        }
    }
    for (const char* key : {"label1", "label2", "label3"}) {
        std::string text;
        float x = 0.0f, y = 0.0f;
        // A label that is absent or has no valid position is skipped without an error, and the
        // remaining ones are still drawn.
        if (!e.has(key) || !placedText(e.get(key), text, x, y)) {
            continue;
        }
        TextStyle style;
        style.size = e.number("labelsize", h * 0.08f);
        style.color = kInk;
        style.embolden = style.size * 0.05f;
        // The position is measured from the centre of the whole picture, with positive y pointing
        // down.
        t.draw(c, text, w * 0.5f + x, h * 0.5f + y, style);
    }
}

void ninePatch(const Entry& e, Canvas& c) {
    // Corners and edges stay the same along each side, so the picture stretches cleanly with
    // any centre rectangle inside the border.
    const float w = W(e), h = H(e);
    const float border = static_cast<float>(e.number("border", 20.0));
    const Color accent = paletteColor(e.get("color"), paletteColor("orange", {}));
    // The corner must end inside the border or stretching would distort it. With border 20 the
    // radius is 18, so the curve ends 19 units in.
    const Shape panel = roundRect(1.0f, 1.0f, w - 2.0f, h - 2.0f, border * 0.9f);
    c.fill(panel, kCream);
    // The accent line also stays inside the border: with border 20 it covers 2 to 10 units from
    // the picture's side.
    c.fill(outline(grow(panel, -border * 0.25f), border * 0.4f), accent);
}

void shadePanel(const Entry& e, Canvas& c) {
    const float w = W(e), h = H(e);
    const Shape panel = roundRect(4.0f, 4.0f, w - 8.0f, h - 8.0f, std::fmin(w, h) * 0.08f);
    c.fill(panel, Color::hex("#2b1d3a").withAlpha(0.5f));
    // Lies 1 to 5 units inside the edge, so a narrow dark rim remains around the light line.
    c.fill(outline(grow(panel, -3.0f), 4.0f), kWhite.withAlpha(0.55f));
}

// Draws no ground of its own; the white border separates the letters from whatever lies behind the
// picture.
void caption(const Entry& e, Canvas& c, TextRenderer& t) {
    const float w = W(e), h = H(e);
    TextStyle style;
    style.size = h * 0.62f;
    style.color = paletteColor(e.get("color"), kInk);
    style.outline = h * 0.1f;
    style.outlineColor = kWhite;
    style.embolden = h * 0.03f;
    style.maxWidth = w * 0.94f;
    style.maxHeight = h * 0.8f;
    t.draw(c, e.get("text"), w * 0.5f, h * 0.5f, style);
}

void tag(const Entry& e, Canvas& c, TextRenderer& t) {
    const float w = W(e), h = H(e);
    const Color base = paletteColor(e.get("color"), paletteColor("brown", {}));
    // A radius of half the body's height makes the ends full half circles.
    const Shape body = roundRect(3.0f, 3.0f, w - 6.0f, h - 6.0f, (h - 6.0f) * 0.5f);
    c.fill(body, verticalGradient(base.shade(1.2f), 0.0f, base, h));
    c.fill(outline(grow(body, -1.5f), 3.0f), kWhite);
    t.draw(c, e.get("text"), w * 0.5f, h * 0.5f, onColor(base, h * 0.56f, w * 0.82f));
}

void value(const Entry& e, Canvas& c, TextRenderer& t) {
    const float w = W(e), h = H(e);
    const Color accent = paletteColor(e.get("color"), paletteColor("orange", {}));
    const Shape body = roundRect(3.0f, 3.0f, w - 6.0f, h - 6.0f, (h - 6.0f) * 0.3f);
    c.fill(body, kWhite);
    c.fill(outline(grow(body, -2.0f), 4.0f), accent);
    TextStyle style;
    // textsize: one size in pixels for a family of values, whatever each one's length;
    // textwidth: the share of the width the text may fill before it shrinks.
    style.size = static_cast<float>(e.number("textsize", h * 0.62f));
    style.color = accent.shade(0.8f);
    style.embolden = style.size * 0.056f;
    // textwidth is a share: with w 200 the default lets the text reach 168 units before it
    // shrinks.
    style.maxWidth = w * static_cast<float>(e.number("textwidth", 0.84));
    t.draw(c, e.get("text"), w * 0.5f, h * 0.5f, style);
}

// Two separate looks: plain returns early, so the inset, ring and face options have no effect on
// it.
void badge(const Entry& e, Canvas& c, TextRenderer& t) {
    const float w = W(e), h = H(e);
    const Color base = paletteColor(e.get("color"), paletteColor("orange", {}));
    if (e.has("plain")) {
        // A label, not a button: coloured letters in a white border on a flat underline,
        // with no raised body to press.
        c.fill(roundRect(w * 0.12f, h * 0.82f, w * 0.76f, h * 0.08f, h * 0.04f), base);
        TextStyle style;
        // Here textsize is a share of the height, unlike in value and window, where it is a size
        // in drawing units. At h 160 the default gives 99.2.
        style.size = h * static_cast<float>(e.number("textsize", 0.62));
        style.color = base.shade(0.75f);
        style.outline = style.size * 0.14f;
        style.outlineColor = kWhite;
        style.embolden = style.size * 0.05f;
        style.maxWidth = w * 0.8f;
        // Centred above the middle to leave room for the underline, which starts at 0.82 h.
        t.draw(c, e.get("text"), w * 0.5f, h * 0.45f, style);
        return;
    }
    // inset: the margin left for the shadow; ring: the white border; small badges ask for
    // thinner ones than the defaults, which suit the 160-high turn badges.
    const float inset = static_cast<float>(e.number("inset", 6.0));
    const float ring = static_cast<float>(e.number("ring", 10.0));
    const float bodyH = h - 2.0f * inset;
    const Shape body = roundRect(inset, inset, w - 2.0f * inset, bodyH, bodyH * 0.5f);
    // Shifts the edge by less than the margin so it is not cut off: inset 6 gives about 4, leaving
    // 2 free below.
    c.fill(translate(body, 0.0f, inset * 0.66f), base.shade(0.6f));
    c.fill(body, verticalGradient(base.shade(1.25f), 0.0f, base, h));
    c.fill(outline(grow(body, -ring * 0.5f), ring), kWhite);
    TextStyle style = onColor(base, h * static_cast<float>(e.number("textsize", 0.6)), w * 0.72f);
    if (e.has("face")) {
        // Must be a name registered with TextRenderer::addFace.
        style.face = e.get("face");
    }
    t.draw(c, e.get("text"), w * 0.5f, h * 0.5f, style);
}

void banner(const Entry& e, Canvas& c, TextRenderer& t) {
    const float w = W(e), h = H(e);
    const Color base = paletteColor(e.get("color"), paletteColor("orange", {}));
    // Ribbon: two folded tails behind a rounded body.
    const float bodyH = h * 0.62f, bodyY = (h - bodyH) * 0.5f;
    // The body starts one tail in and each tail piece is 1.6 tails long, so the body, painted
    // later, hides the inner ends and the ribbon seems to pass behind it.
    const float tail = w * 0.09f;
    for (int side = 0; side < 2; ++side) {
        const float x0 = side == 0 ? 4.0f : w - 4.0f;
        const float dir = side == 0 ? 1.0f : -1.0f;
        // The fifth point cuts the notch. For the left side of a 600 by 100 banner the tail spans
        // x 4 to 90.4 and y 34.5 to 90.3, with the notch reaching x 33.7.
        const std::vector<Vec> points = {
            {x0, bodyY + bodyH * 0.25f},
            {x0 + dir * tail * 1.6f, bodyY + bodyH * 0.25f},
            {x0 + dir * tail * 1.6f, bodyY + bodyH * 1.15f},
            {x0, bodyY + bodyH * 1.15f},
            {x0 + dir * tail * 0.55f, bodyY + bodyH * 0.7f},
        };
        c.fill(polygon(points), base.shade(0.7f));
    }
    const Shape body = roundRect(tail, bodyY, w - tail * 2.0f, bodyH, bodyH * 0.3f);
    c.fill(translate(body, 0.0f, h * 0.03f), base.shade(0.55f));
    c.fill(body, verticalGradient(base.shade(1.3f), bodyY, base, bodyY + bodyH));
    c.fill(outline(grow(body, -bodyH * 0.05f), bodyH * 0.07f), kWhite);
    if (e.has("stars")) {
        const Color gold = paletteColor("yellow", {});
        const float r = h * 0.13f;
        // Each row holds x and y as shares of the picture and a size factor. At 600 by 100 the
        // first star is centred at (42, 15) with an outer radius of 13.
        const float spots[][3] = {{0.07f, 0.15f, 1.0f},
                                  {0.93f, 0.16f, 0.8f},
                                  {0.05f, 0.86f, 0.7f},
                                  {0.95f, 0.85f, 1.0f},
                                  {0.5f, 0.08f, 0.6f}};
        for (const auto& s : spots) {
            const Shape st = star(w * s[0], h * s[1], r * s[2], r * s[2] * 0.45f, 5);
            // The grown copy goes first and shows as a white border 3 units wide around the gold.
            c.fill(grow(st, 3.0f), kWhite);
            c.fill(st, gold);
        }
    }
    if (e.has("calm")) {
        // Soft pale drops in place of stars: a quiet picture for a game lost.
        const Color pale = base.shade(1.6f);
        const float spots[][3] = {
            {0.06f, 0.2f, 1.0f}, {0.94f, 0.22f, 0.8f}, {0.08f, 0.82f, 0.6f}, {0.92f, 0.8f, 0.9f}};
        for (const auto& s : spots) {
            const float r = h * 0.07f * s[2];
            // A square whose corner radius is half its side is a circle.
            c.fill(roundRect(w * s[0] - r, h * s[1] - r, 2.0f * r, 2.0f * r, r),
                   pale.withAlpha(0.85f));
        }
    }
    // The limit leaves one tail's width free at each end of the body: at w 600 the body is 492
    // wide and the text at most 384.
    TextStyle style = onColor(base, bodyH * 0.62f, w - tail * 4.0f);
    // Replaces the border from onColor with a slightly thinner one, tied to the body's height.
    style.outline = bodyH * 0.09f;
    style.shadowDy = bodyH * 0.05f;
    style.shadowColor = base.shade(0.4f).withAlpha(0.6f);
    t.draw(c, e.get("text"), w * 0.5f, bodyY + bodyH * 0.5f, style);
}

// Draws a row of "of" stars with the first "count" lit; a count above "of" lights them all, and
// zero or less lights none.
void stars(const Entry& e, Canvas& c) {
    const float w = W(e), h = H(e);
    const int count = std::atoi(e.get("count", "1").c_str());
    const int of = std::atoi(e.get("of", "5").c_str());
    const float step = w / of;
    // The radius follows the tighter of slot width and height, so stars neither overlap nor
    // outgrow the row. At 500 by 100 with five stars it is 46, with centres 100 apart.
    const float r = std::fmin(step, h) * 0.46f;
    for (int i = 0; i < of; ++i) {
        const Shape st = star(step * (i + 0.5f), h * 0.53f, r, r * 0.47f, 5);
        const bool on = i < count;
        c.fill(grow(st, 2.0f), on ? Color::hex("#e08a00") : Color::hex("#b9b4ad"));
        c.fill(st, on ? Color::hex("#ffc928") : Color::hex("#ece8e1"));
    }
}

// A white pill with a coloured ring, its middle left plain.
void balloon(const Entry& e, Canvas& c) {
    const float w = W(e), h = H(e);
    const Shape body = roundRect(3.0f, 3.0f, w - 6.0f, h - 6.0f, (h - 6.0f) * 0.5f);
    c.fill(body, kWhite);
    c.fill(outline(grow(body, -2.0f), 4.0f),
           paletteColor(e.get("color"), paletteColor("orange", {})));
}

void gear(const Entry& e, Canvas& c) {
    const float w = W(e), h = H(e);
    // The colour is compared with "dark" alone and not looked up in the palette; any other value
    // gives the white gear.
    const bool dark = e.get("color") == "dark";
    const Color fillColor = dark ? Color::hex("#3d3d46") : kWhite;
    const Color rimColor = dark ? Color::hex("#1d1d22") : Color::hex("#5b6470");
    const float cx = w * 0.5f, cy = h * 0.5f;
    const float outer = std::fmin(w, h) * 0.46f, inner = outer * 0.76f;
    const int teeth = 8;
    std::vector<Vec> points;
    for (int i = 0; i < teeth; ++i) {
        const float base = i * 2.0f * 3.14159265f / teeth;
        const float half = 3.14159265f / teeth;
        // Angles must rise so the outline does not cross itself. The first tooth has corners at
        // about -21.4, -10.1, 10.1 and 21.4 degrees, and the next begins at 23.6, leaving a short
        // valley on the inner radius.
        const float a[] = {base - half * 0.95f, base - half * 0.45f, base + half * 0.45f,
                           base + half * 0.95f};
        const float r[] = {inner, outer, outer, inner};
        for (int k = 0; k < 4; ++k) {
            points.push_back({cx + r[k] * std::cos(a[k]), cy + r[k] * std::sin(a[k])});
        }
    }
    // The body is grown before the hole is cut, so the hole keeps its radius of 0.3 outer.
    const Shape wheel =
        subtract(grow(polygon(points), outer * 0.04f), circle(cx, cy, outer * 0.3f));
    // Growing the wheel also narrows its hole, so the rim colour shows around the hole as well as
    // around the teeth.
    c.fill(grow(wheel, outer * 0.07f), rimColor);
    c.fill(wheel, fillColor);
}

// Fills the full rectangle with no margin, in black when the entry names no colour.
void solidFill(const Entry& e, Canvas& c) {
    c.fill(rect(0.0f, 0.0f, W(e), H(e)), paletteColor(e.get("color"), Color::hex("#000000")));
}

} // namespace AssetGen::Recipes
