/*
 * Paints the backgrounds and the title decorations: sky, hills, mats, dots, a string of flags, a
 * row of pieces and the lettered title. Each recipe takes its size from the entry, lays out its
 * main parts as fractions of it, and paints from back to front, because later fills cover earlier
 * ones. Nothing is kept between calls; variety comes from loop counters and a fixed hash, so equal
 * entries give equal layouts.
 */
#include "assetgen/Painter.h"
#include "assetgen/Shapes.h"

#include <cmath>
#include <vector>

namespace AssetGen::Recipes {

namespace {

using namespace Shapes;

float W(const Entry& e) {
    return static_cast<float>(e.width);
}
float H(const Entry& e) {
    return static_cast<float>(e.height);
}

const Color kWhite = Color::hex("#ffffff");

// A puffy cloud of overlapping circles.
Shape cloud(float cx, float cy, float size) {
    // The parts are united into one shape because the sky fills its clouds with alpha below 1;
    // filled one by one, they would show denser patches where they overlap.
    Shape s = roundRect(cx - size, cy - size * 0.1f, size * 2.0f, size * 0.55f, size * 0.27f);
    s = unite(s, circle(cx - size * 0.45f, cy, size * 0.42f));
    s = unite(s, circle(cx + size * 0.1f, cy - size * 0.22f, size * 0.55f));
    s = unite(s, circle(cx + size * 0.62f, cy + size * 0.05f, size * 0.36f));
    return s;
}

// Small deterministic pseudo-random numbers, so every build draws the same picture.
float hash01(int i) {
    // Unsigned multiplication wraps by definition, so the overflow here is intended and
    // repeatable.
    unsigned x = static_cast<unsigned>(i) * 2654435761u + 12345u;
    x ^= x >> 13;
    x *= 1274126177u;
    x ^= x >> 16;
    // The low 24 bits divided by 2^24 give 0 up to but not including 1. A float holds 24 bits
    // exactly, so the largest value does not round up to 1.
    return (x & 0xffffff) / static_cast<float>(0x1000000);
}

} // namespace

void sky(const Entry& e, Canvas& c) {
    const float w = W(e), h = H(e);
    c.fill(rect(0, 0, w, h),
           verticalGradient(Color::hex("#7fcaff"), 0.0f, Color::hex("#fff3d6"), h * 0.8f));
    // Sun with soft rays.
    const float sx = w * 0.2f, sy = h * 0.12f, sr = w * 0.08f;
    // Twelve rays stand 30 degrees apart. They start at 1.35 radii, outside the halo of 1.1 radii,
    // so a ring of sky stays visible between the two.
    for (int i = 0; i < 12; ++i) {
        const float a = i * 3.14159265f / 6.0f;
        c.fill(segment(sx + std::cos(a) * sr * 1.35f, sy + std::sin(a) * sr * 1.35f,
                       sx + std::cos(a) * sr * 1.8f, sy + std::sin(a) * sr * 1.8f, sr * 0.18f),
               Color::hex("#ffd23f").withAlpha(0.8f));
    }
    c.fill(circle(sx, sy, sr * 1.1f), Color::hex("#fff0a0").withAlpha(0.6f));
    c.fill(circle(sx, sy, sr), Color::hex("#ffd23f"));
    c.fill(cloud(w * 0.72f, h * 0.1f, w * 0.12f), kWhite.withAlpha(0.92f));
    c.fill(cloud(w * 0.35f, h * 0.27f, w * 0.09f), kWhite.withAlpha(0.85f));
    c.fill(cloud(w * 0.85f, h * 0.36f, w * 0.07f), kWhite.withAlpha(0.8f));
}

// Rolling hills with flowers, on a clear ground: the strip the scenes set on the window's
// bottom edge, whatever the window's height, so no flower is cut.
void meadow(const Entry& e, Canvas& c) {
    const float w = W(e), h = H(e);
    // Both hill centres lie below the bottom edge, so only the upper parts of the ellipses show.
    c.fill(ellipse(w * 0.15f, h * 1.35f, w * 0.75f, h * 1.0f), Color::hex("#9edb7a"));
    c.fill(ellipse(w * 0.95f, h * 1.5f, w * 0.7f, h * 1.0f), Color::hex("#7dcc63"));
    for (int i = 0; i < 14; ++i) {
        const float fx = w * (0.04f + 0.92f * hash01(i));
        // Adding 50 gives the height a different hash input from the sideways position; it must
        // stay at or above the number of flowers, or one flower's height would reuse another's
        // sideways number. Heights run from 0.62 to just under 0.88 of h.
        const float fy = h * (0.62f + 0.26f * hash01(i + 50));
        const Color petal = i % 3 == 0   ? Color::hex("#ff8fb1")
                            : i % 3 == 1 ? Color::hex("#fff06a")
                                         : kWhite;
        c.fill(circle(fx, fy, w * 0.012f), petal);
    }
}

void tatami(const Entry& e, Canvas& c) {
    const float w = W(e), h = H(e);
    const Color base = paletteColor(e.get("color"), Color::hex("#d9e8a6"));
    c.fill(rect(0, 0, w, h), verticalGradient(base.shade(1.08f), 0.0f, base.shade(0.95f), h));
    // The woven rush: fine stripes across, and the cloth edges of the mats.
    for (float y = 2.0f; y < h; y += 5.0f) {
        c.fill(rect(0, y, w, 1.2f), base.shade(0.9f).withAlpha(0.35f));
    }
    const Color edge = paletteColor(e.get("edge"), Color::hex("#4f7f47"));
    // The bands are a fixed 10 units thick, unlike their positions. At h = 960 the first is
    // centred on 19.2 and covers 14.2 to 24.2.
    for (float y : {h * 0.02f, h * 0.5f, h * 0.98f}) {
        c.fill(rect(0, y - 5.0f, w, 10.0f), edge.withAlpha(0.85f));
        c.fill(rect(0, y - 1.0f, w, 2.0f), edge.shade(1.4f).withAlpha(0.6f));
    }
    c.fill(rect(w * 0.5f - 5.0f, 0, 10.0f, h), edge.withAlpha(0.25f));
}

void dots(const Entry& e, Canvas& c) {
    const float w = W(e), h = H(e);
    c.fill(rect(0, 0, w, h),
           verticalGradient(Color::hex("#ffe1ec"), 0.0f, Color::hex("#fff6d9"), h));
    const Color colors[] = {Color::hex("#ffb3cb"), Color::hex("#b8e3ff"), Color::hex("#c9f0b0"),
                            Color::hex("#ffe08a")};
    const float step = w / 7.0f;
    int k = 0;
    // k counts dots and rows together. A row of eight dots moves it on by nine, which flips its
    // parity, so the next row shifts by half a step and starts one colour later. An odd number of
    // dots in a row would leave the parity unchanged and line the rows up. A shifted neighbour is
    // half a step across and 0.87 of a step down, about one step away.
    for (float y = step * 0.5f; y < h + step; y += step * 0.87f, ++k) {
        for (float x = (k % 2) * step * 0.5f; x < w + step; x += step, ++k) {
            c.fill(circle(x, y, step * 0.16f), colors[k % 4].withAlpha(0.8f));
        }
    }
}

void bunting(const Entry& e, Canvas& c) {
    const float w = W(e), h = H(e);
    const Color colors[] = {paletteColor("red", {}),    paletteColor("orange", {}),
                            paletteColor("yellow", {}), paletteColor("green", {}),
                            paletteColor("blue", {}),   paletteColor("purple", {}),
                            paletteColor("pink", {})};
    const int flags = 11;
    // A parabola: t runs from -0.5 to 0.5 across the picture, so the rope hangs at 0.12 h at both
    // ends and sags to 0.32 h in the middle, y pointing down.
    auto ropeY = [&](float x) {
        const float t = x / w - 0.5f;
        return h * 0.12f + (0.25f - t * t) * h * 0.8f;
    };
    for (float x = 0.0f; x < w; x += 4.0f) {
        c.fill(segment(x, ropeY(x), x + 4.0f, ropeY(x + 4.0f), 3.0f), Color::hex("#8a5a2b"));
    }
    const float fw = w / flags;
    for (int i = 0; i < flags; ++i) {
        const float x0 = fw * i + fw * 0.1f, x1 = fw * (i + 1) - fw * 0.1f;
        const float xm = (x0 + x1) * 0.5f;
        const float y0 = ropeY(x0), y1 = ropeY(x1);
        // The tip is measured from the lower of the two top corners, so a flag on the sloping rope
        // keeps its full length.
        const float tip = std::fmax(y0, y1) + h * 0.45f;
        const Shape flag = grow(polygon({{x0, y0}, {x1, y1}, {xm, tip}}), 2.0f);
        c.fill(translate(flag, 2.0f, 3.0f), Color::hex("#00000022"));
        c.fill(flag, colors[i % 7]);
        c.fill(circle(xm, (y0 + y1) * 0.5f + h * 0.14f, fw * 0.09f), kWhite.withAlpha(0.8f));
    }
}

void parade(const Entry& e, Canvas& c, TextRenderer& t) {
    const float w = W(e), h = H(e);
    c.fill(ellipse(w * 0.5f, h * 1.05f, w * 0.6f, h * 0.42f), Color::hex("#8fd46f"));
    c.fill(ellipse(w * 0.5f, h * 1.08f, w * 0.56f, h * 0.36f), Color::hex("#7cc85d"));
    const char* kinds[] = {"歩", "香", "桂", "銀", "玉", "金", "角", "飛"};
    // Must match the number of entries in kinds, which the loop indexes directly.
    const int n = 8;
    // The extra 1.5 leaves equal margins: the first piece starts at 0.8 pw and the last ends at
    // 8.7 pw of 9.5.
    const float pw = w / (n + 1.5f);
    for (int i = 0; i < n; ++i) {
        const float ph = pw * 1.08f;
        const float x = pw * (0.75f + i * 1.0f) + pw * 0.05f;
        const float hop = (i % 2 == 0 ? 0.0f : -h * 0.07f);
        const float y = h * 0.72f - ph + hop;
        // The shadow stays at ground level and ignores hop, which is what makes every second piece
        // look as if it is in the air.
        c.fill(ellipse(x + pw * 0.45f, h * 0.74f, pw * 0.36f, h * 0.04f), Color::hex("#00000022"));
        pieceAt(c, t, x, y, pw * 0.9f, ph, kinds[i], false);
    }
}

void logo(const Entry& e, Canvas& c, TextRenderer& t) {
    const float w = W(e), h = H(e);
    const Color colors[] = {paletteColor("orange", {}), paletteColor("green", {}),
                            paletteColor("blue", {}), paletteColor("pink", {}),
                            paletteColor("purple", {})};
    // The name, one bouncy letter at a time, each in its own colour.
    const std::string text = e.get("text");
    std::vector<std::string> letters;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length: 0xE3, which starts the kana,
        // shifted right by 4 is 14, so three bytes are taken.
        const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        letters.push_back(text.substr(i, len));
        i += len;
    }
    // The smaller limit wins: with w = 600, h = 300 and six letters, the height allows 132 but the
    // width only 78. The fmax keeps the divisor at 1 or more when there are no letters.
    const float size = std::fmin(h * 0.44f, w * 0.78f / std::fmax(1.0f, letters.size()));
    const float step = size * 1.04f;
    const float startX = w * 0.5f - step * (letters.size() - 1) * 0.5f;
    const float baseY = h * 0.37f;
    // The passes form the outer loop so that all dark rims are down before any white rim, and all
    // white rims before any coloured face. Letters stand only 1.04 sizes apart, so finishing them
    // one at a time would let a rim cover its neighbour's face. The outline shrinks from 0.24 to
    // 0.13 to 0.02 of the size, leaving a ring of each earlier pass visible.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < letters.size(); ++i) {
            const float x = startX + step * i;
            const float y = baseY + (i % 2 == 0 ? -size * 0.06f : size * 0.06f);
            TextStyle s;
            s.size = size;
            s.embolden = size * 0.06f;
            if (pass == 0) { // dark outer rim and shadow
                s.color = Color::hex("#5a3a1a");
                s.outline = size * 0.24f;
                s.outlineColor = Color::hex("#5a3a1a");
                s.shadowDy = size * 0.07f;
                s.shadowColor = Color::hex("#00000040");
            } else if (pass == 1) { // white inner rim
                s.color = kWhite;
                s.outline = size * 0.13f;
                s.outlineColor = kWhite;
            } else {
                s.color = colors[i % 5];
                s.outline = size * 0.02f;
                s.outlineColor = colors[i % 5].shade(0.7f);
            }
            t.draw(c, letters[i], x, y, s);
        }
    }
    // The word "shogi" on a ribbon below the name.
    if (e.has("sub")) {
        const float rw = w * 0.52f, rh = h * 0.26f;
        // The ribbon spans 0.68 h to 0.94 h, and its darker copy, moved down by a tenth of its
        // height, ends at about 0.97 h, still inside the picture.
        const float rx = (w - rw) * 0.5f, ry = h * 0.68f;
        const Color red = paletteColor("red", {});
        const Shape ribbon = roundRect(rx, ry, rw, rh, rh * 0.5f);
        c.fill(translate(ribbon, 0.0f, rh * 0.1f), red.shade(0.55f));
        c.fill(ribbon, verticalGradient(red.shade(1.25f), ry, red, ry + rh));
        c.fill(outline(grow(ribbon, -rh * 0.05f), rh * 0.08f), kWhite);
        TextStyle s;
        s.size = rh * 0.62f;
        s.color = kWhite;
        s.outline = rh * 0.08f;
        s.outlineColor = red.shade(0.5f);
        s.embolden = rh * 0.03f;
        s.maxWidth = rw * 0.8f;
        t.draw(c, e.get("sub"), w * 0.5f, ry + rh * 0.5f, s);
    }
}

} // namespace AssetGen::Recipes
