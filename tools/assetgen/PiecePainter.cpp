#include "assetgen/Painter.h"
#include "assetgen/Shapes.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace AssetGen::Recipes {

namespace {

using namespace Shapes;

// Light, slightly streaked wood; the streaks follow a gentle wave so they look grown.
Paint woodPaint(const Color& light, const Color& dark, float y0, float y1, float grain) {
    return [=](float x, float y) {
        const float t = y1 == y0 ? 0.0f : (y - y0) / (y1 - y0);
        Color base = Color::mix(light, dark, std::fmin(1.0f, std::fmax(0.0f, t)));
        const float wave = std::sin(x * grain + std::sin(y * grain * 0.37f) * 2.2f) * 0.5f + 0.5f;
        return base.shade(1.0f - 0.05f * wave * wave);
    };
}

// The classic pentagon of a piece in the box (x, y, w, h): pointed top, sloping shoulders,
// a base a little wider than the shoulders.
Shape pentagon(float x, float y, float w, float h, float round) {
    const float r = round;
    const std::vector<Vec> points = {
        {x + w * 0.5f, y + r * 1.2f},
        {x + w * 0.86f - r * 0.4f, y + h * 0.22f + r * 0.3f},
        {x + w - r, y + h - r},
        {x + r, y + h - r},
        {x + w * 0.14f + r * 0.4f, y + h * 0.22f + r * 0.3f},
    };
    return grow(polygon(points), r);
}

// Where the square centres of a board picture are: the same rule the board view uses to
// place pieces, in the picture's own coordinates with y up from its bottom edge. A small
// board fills the top-right corner of the 9 x 9 model, so its model columns and rows are
// the last ones.
struct BoardGrid {
    int cols = 9, rows = 9;
    int pitchX = 60, pitchY = 64;
    int offsetX = 0, offsetY = 0;
    int width = 0, height = 0;

    int firstCol() const { return 9 - cols; }
    int firstRow() const { return 9 - rows; }
    float centreX(int x) const {
        return offsetX + std::trunc(width / 2.0f + (x - 4) * static_cast<float>(pitchX));
    }
    float centreYUp(int y) const {
        return offsetY + std::trunc(height / 2.0f + (y - 4) * static_cast<float>(pitchY));
    }
    // Lines between neighbouring squares and around the outside, picture x (left to right).
    std::vector<float> linesX() const {
        std::vector<float> xs{centreX(firstCol()) - pitchX * 0.5f};
        for (int x = firstCol(); x < 8; ++x) {
            xs.push_back((centreX(x) + centreX(x + 1)) * 0.5f);
        }
        xs.push_back(centreX(8) + pitchX * 0.5f);
        return xs;
    }
    // The same for rows, as picture y with y down.
    std::vector<float> linesY() const {
        std::vector<float> ys{height - (centreYUp(firstRow()) - pitchY * 0.5f)};
        for (int y = firstRow(); y < 8; ++y) {
            ys.push_back(height - (centreYUp(y) + centreYUp(y + 1)) * 0.5f);
        }
        ys.push_back(height - (centreYUp(8) + pitchY * 0.5f));
        return ys;
    }
};

bool parsePair(const std::string& text, char sep, int& a, int& b) {
    const size_t at = text.find(sep);
    if (at == std::string::npos) {
        return false;
    }
    a = std::atoi(text.substr(0, at).c_str());
    b = std::atoi(text.substr(at + 1).c_str());
    return true;
}

const Color kInk = Color::hex("#24160a");
const Color kRedInk = Color::hex("#d21f2b");
const Color kLine = Color::hex("#4a2c12");

} // namespace

void pieceAt(Canvas& c, TextRenderer& t, float x, float y, float w, float h,
             const std::string& kanji, bool promoted) {
    const float round = w * 0.06f;
    const float depth = h * 0.05f;
    const Shape body = pentagon(x + w * 0.03f, y + h * 0.02f, w * 0.94f, h * 0.93f, round);
    // The thickness of the piece under its face, then the face with a border and a sheen.
    c.fill(translate(body, 0.0f, depth), Color::hex("#a86f34"));
    c.fill(body, woodPaint(Color::hex("#fde7b0"), Color::hex("#e7b766"), y, y + h, 0.9f / w * 20));
    c.fill(outline(body, w * 0.035f), Color::hex("#8a5a2b"));
    c.fill(outline(grow(body, -w * 0.06f), w * 0.02f), Color::hex("#ffffff55"));

    const std::vector<char32_t> glyphs = decodeUtf8(kanji);
    TextStyle style;
    style.face = "heavy";
    style.color = promoted ? kRedInk : kInk;
    if (glyphs.size() >= 2) {
        // Two characters stand one above the other, as on a real promoted piece.
        std::string stacked;
        size_t start = 0;
        for (size_t i = 0; i < kanji.size(); ++i) {
            if (i > 0 && (static_cast<unsigned char>(kanji[i]) & 0xc0) != 0x80) {
                stacked += kanji.substr(start, i - start) + "|";
                start = i;
            }
        }
        stacked += kanji.substr(start);
        style.size = h * 0.4f;
        style.lineSpacing = 0.96f;
        style.maxWidth = w * 0.6f;
        style.maxHeight = h * 0.72f;
        t.draw(c, stacked, x + w * 0.5f, y + h * 0.59f, style);
    } else {
        style.size = w * 0.64f;
        style.maxWidth = w * 0.66f;
        style.maxHeight = h * 0.56f;
        t.draw(c, kanji, x + w * 0.5f, y + h * 0.6f, style);
    }
}

void piece(const Entry& e, Canvas& c, TextRenderer& t) {
    pieceAt(c, t, 0.0f, 0.0f, static_cast<float>(e.width), static_cast<float>(e.height),
            e.get("text"), e.has("promoted"));
}

void board(const Entry& e, Canvas& c) {
    BoardGrid g;
    g.cols = std::atoi(e.get("cols", "9").c_str());
    g.rows = std::atoi(e.get("rows", "9").c_str());
    parsePair(e.get("pitch", "60x64"), 'x', g.pitchX, g.pitchY);
    parsePair(e.get("offset", "0,0"), ',', g.offsetX, g.offsetY);
    g.width = e.width;
    g.height = e.height;
    const float w = static_cast<float>(e.width), h = static_cast<float>(e.height);

    // Wooden slab with a darker rim.
    const Shape slab = roundRect(0.0f, 0.0f, w, h, w * 0.02f);
    c.fill(slab, woodPaint(Color::hex("#f3c77c"), Color::hex("#e2a95a"), 0.0f, h, 0.045f));
    c.fill(outline(grow(slab, -3.0f), 6.0f), Color::hex("#c4873f"));

    const std::vector<float> xs = g.linesX();
    const std::vector<float> ys = g.linesY();
    // At least 1.6 pixels wide, so a line stays dark in the half-size set too.
    const float thin = std::fmax(g.pitchX >= 90 ? 3.0f : 2.0f, 1.6f / c.pixelsPerUnit());
    const float left = xs.front(), right = xs.back();
    const float top = ys.back(), bottom = ys.front();
    const float rim = (thin + 2.0f) * 0.5f; // half the outer line, so the corners close
    for (size_t i = 0; i < xs.size(); ++i) {
        const float lw = i == 0 || i + 1 == xs.size() ? thin + 2.0f : thin;
        c.fill(rect(xs[i] - lw * 0.5f, top - rim, lw, bottom - top + 2.0f * rim), kLine);
    }
    for (size_t i = 0; i < ys.size(); ++i) {
        const float lw = i == 0 || i + 1 == ys.size() ? thin + 2.0f : thin;
        c.fill(rect(left - rim, ys[i] - lw * 0.5f, right - left + 2.0f * rim, lw), kLine);
    }
    if (e.has("stars") && g.cols == 9 && g.rows == 9) {
        // The four star points mark the corners of the middle three by three squares.
        for (int i : {3, 6}) {
            for (int j : {3, 6}) {
                c.fill(circle(xs[i], ys[j], thin * 2.2f), kLine);
            }
        }
    }
}

void miniBoard(const Entry& e, Canvas& c, TextRenderer& t) {
    const int cols = std::atoi(e.get("cols", "4").c_str());
    const int rows = std::atoi(e.get("rows", "4").c_str());
    const float w = static_cast<float>(e.width), h = static_cast<float>(e.height);
    const float areaH = h * 0.74f;
    const float cell = std::fmin((w * 0.84f) / cols, (areaH - 10.0f) / rows);
    const float bw = cell * cols, bh = cell * rows;
    const float bx = (w - bw) * 0.5f, by = (areaH - bh) * 0.5f + 2.0f;
    const Shape slab = roundRect(bx - 5.0f, by - 5.0f, bw + 10.0f, bh + 10.0f, 5.0f);
    c.fill(translate(slab, 0.0f, 3.0f), Color::hex("#00000033"));
    c.fill(slab, woodPaint(Color::hex("#f3c77c"), Color::hex("#e2a95a"), by, by + bh, 0.1f));
    const float lw = std::fmax(1.2f, cell * 0.08f);
    for (int i = 0; i <= cols; ++i) {
        c.fill(rect(bx + i * cell - lw * 0.5f, by, lw, bh), kLine);
    }
    for (int j = 0; j <= rows; ++j) {
        c.fill(rect(bx - lw * 0.5f, by + j * cell - lw * 0.5f, bw + lw, lw), kLine);
    }
    TextStyle style;
    style.size = h * 0.24f;
    style.color = Color::hex("#ffffff");
    style.outline = h * 0.05f;
    style.outlineColor = Color::hex("#8a5a2b");
    style.embolden = h * 0.012f;
    style.maxWidth = w * 0.9f;
    t.draw(c, e.get("text"), w * 0.5f, h * 0.87f, style);
}

void cursor(const Entry& e, Canvas& c) {
    const float w = static_cast<float>(e.width), h = static_cast<float>(e.height);
    const Color color = paletteColor(e.get("color"), Color::hex("#ffb000"));
    const Shape box = roundRect(2.0f, 2.0f, w - 4.0f, h - 4.0f, w * 0.18f);
    c.fill(box, Color::hex("#fff6a0").withAlpha(0.55f));
    c.fill(outline(grow(box, -2.5f), 5.0f), color);
}

void mark(const Entry& e, Canvas& c) {
    const float w = static_cast<float>(e.width), h = static_cast<float>(e.height);
    const Color color = paletteColor(e.get("color"), Color::hex("#3cba6f"));
    const Shape box = roundRect(3.0f, 3.0f, w - 6.0f, h - 6.0f, w * 0.2f);
    if (e.get("style") == "fill") {
        c.fill(box, color.withAlpha(0.8f));
        c.fill(outline(grow(box, -2.0f), 3.0f), color.shade(0.75f));
        return;
    }
    // A soft square with a bright dot: "you can go here".
    c.fill(box, color.withAlpha(0.45f));
    c.fill(circle(w * 0.5f, h * 0.5f, w * 0.2f), Color::hex("#ffffff"));
    c.fill(circle(w * 0.5f, h * 0.5f, w * 0.14f), color);
}

} // namespace AssetGen::Recipes
