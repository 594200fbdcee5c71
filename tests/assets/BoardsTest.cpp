#include "GeneratedFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace AssetTest;

namespace {

// The board view's geometry: square pitch, offsets, and which columns and rows of the 9 x 9
// model each board occupies (the small boards sit in its top-right corner).
struct BoardCase {
    const char* frame;
    int firstCol, firstRow; // model squares (x, y) run from these to 8
    int pitchX, pitchY;
    int offsetX, offsetY;
};
const BoardCase kBoards[] = {
    {"shogi_board.png", 0, 0, 60, 64, 0, 0},
    {"4_4.png", 5, 5, 133, 133, -332, -333},
    {"5_5.png", 4, 4, 110, 110, -220, -222},
    {"5_6.png", 4, 3, 93, 93, -186, -140},
};

struct ResolutionSet {
    const char* directory;
    float scale;
};
const ResolutionSet kSets[] = {{"resources-iphonehd", 1.0f}, {"resources-iphone", 0.5f}};

// A square's centre inside the board picture, design units, y up from the bottom edge: the
// same rule that places the pieces.
float centreX(const BoardCase& b, float width, int x) {
    return b.offsetX + std::trunc(width / 2 + (x - 4) * static_cast<float>(b.pitchX));
}
float centreY(const BoardCase& b, float height, int y) {
    return b.offsetY + std::trunc(height / 2 + (y - 4) * static_cast<float>(b.pitchY));
}

class BoardPicture {
public:
    BoardPicture(Image image, float scale) : m_image(std::move(image)), m_scale(scale) {}
    float width() const { return m_image.width / m_scale; } // design units
    float height() const { return m_image.height / m_scale; }
    // Darkest and mean luminance within one design unit of (x, y up).
    int darkest(float x, float yUp) const {
        int best = 255;
        forAround(x, yUp, [&](const Rgba& p) { best = std::min(best, p.luminance()); });
        return best;
    }
    int brightness(float x, float yUp) const {
        int sum = 0, n = 0;
        forAround(x, yUp, [&](const Rgba& p) { sum += p.luminance(), ++n; });
        return n == 0 ? 0 : sum / n;
    }

private:
    template <class F> void forAround(float x, float yUp, F f) const {
        const float px = x * m_scale, py = (height() - yUp) * m_scale;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int ix = static_cast<int>(std::floor(px)) + dx;
                const int iy = static_cast<int>(std::floor(py)) + dy;
                if (ix >= 0 && iy >= 0 && ix < m_image.width && iy < m_image.height) {
                    f(m_image.at(ix, iy));
                }
            }
        }
    }
    Image m_image;
    float m_scale;
};

constexpr int kLine = 110; // grid lines are darker than this
constexpr int kWood = 130; // the board between them is lighter

TEST(GeneratedBoards, GridLinesFallBetweenTheSquareCentres) {
    for (const ResolutionSet& set : kSets) {
        const std::string dir = resourceDir() + "/Published/" + set.directory + "/";
        const auto sheet = loadSheet(dir + "board.plist");
        ASSERT_TRUE(sheet.has_value());
        const auto texture = loadPng(dir + sheet->texture);
        ASSERT_TRUE(texture.has_value());
        for (const BoardCase& b : kBoards) {
            SCOPED_TRACE(std::string(set.directory) + " " + b.frame);
            ASSERT_EQ(sheet->frames.count(b.frame), 1u);
            const SheetFrame& f = sheet->frames.at(b.frame);
            const BoardPicture board(texture->crop(f.x, f.y, f.width, f.height), set.scale);
            const float w = board.width(), h = board.height();
            const int cols[] = {b.firstCol, (b.firstCol + 8) / 2, 8};
            const int rows[] = {b.firstRow, (b.firstRow + 8) / 2, 8};
            for (int x : cols) {
                for (int y : rows) {
                    SCOPED_TRACE("square " + std::to_string(x) + "," + std::to_string(y));
                    const float cx = centreX(b, w, x), cy = centreY(b, h, y);
                    EXPECT_GT(board.brightness(cx, cy), kWood) << "a line crosses the centre";
                    // The lines left and right of the square, and below and above it.
                    const float left =
                        x == b.firstCol ? cx - b.pitchX / 2.0f : (centreX(b, w, x - 1) + cx) / 2;
                    const float right =
                        x == 8 ? cx + b.pitchX / 2.0f : (centreX(b, w, x + 1) + cx) / 2;
                    const float below =
                        y == b.firstRow ? cy - b.pitchY / 2.0f : (centreY(b, h, y - 1) + cy) / 2;
                    const float above =
                        y == 8 ? cy + b.pitchY / 2.0f : (centreY(b, h, y + 1) + cy) / 2;
                    EXPECT_LT(board.darkest(left, cy), kLine) << "no line on the left";
                    EXPECT_LT(board.darkest(right, cy), kLine) << "no line on the right";
                    EXPECT_LT(board.darkest(cx, below), kLine) << "no line below";
                    EXPECT_LT(board.darkest(cx, above), kLine) << "no line above";
                    // Between a line and the centre there is only wood.
                    EXPECT_GT(board.brightness((left + cx) / 2, cy), kWood);
                    EXPECT_GT(board.brightness(cx, (above + cy) / 2), kWood);
                }
            }
            // The grid covers the playing area and no more: no line a little outside it.
            const float outerLeft = centreX(b, w, b.firstCol) - b.pitchX / 2.0f;
            const float outerRight = centreX(b, w, 8) + b.pitchX / 2.0f;
            const float outerBottom = centreY(b, h, b.firstRow) - b.pitchY / 2.0f;
            const float outerTop = centreY(b, h, 8) + b.pitchY / 2.0f;
            const float midX = centreX(b, w, cols[1]), midY = centreY(b, h, rows[1]);
            EXPECT_GT(board.darkest(outerLeft - 8, midY), kLine);
            EXPECT_GT(board.darkest(outerRight + 8, midY), kLine);
            EXPECT_GT(board.darkest(midX, outerBottom - 8), kLine);
            EXPECT_GT(board.darkest(midX, outerTop + 8), kLine);
        }
    }
}

} // namespace
