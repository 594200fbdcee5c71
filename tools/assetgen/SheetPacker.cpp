/*
 * Arranges pictures into one texture and writes out the results. packSheet orders picture indexes
 * by height, tries a range of widths with packAt, lays out again at the cheapest width and then
 * copies the pixels. Frames are stored by picture index rather than by packing order, which is
 * what lets the copying loop pair them up. sheetText and writePng then turn the layout and a
 * picture into their file forms.
 */
#include "assetgen/SheetPacker.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <sstream>

namespace AssetGen {

namespace {

constexpr int kBorder = 1; // copied edge pixels around each frame
constexpr int kGap = 1;    // transparent pixels between bordered frames

// Clamping the source position repeats the edge: row -1 reads row 0, and row height reads the last
// row. The picture needs at least one pixel each way for the clamp to have a valid range.
void copyFrame(Picture& dst, const Picture& src, int x, int y) {
    // The frame itself plus its border of repeated edge pixels.
    for (int row = -kBorder; row < src.height + kBorder; ++row) {
        const int sy = std::clamp(row, 0, src.height - 1);
        const int dy = y + row;
        if (dy < 0 || dy >= dst.height) {
            continue;
        }
        for (int col = -kBorder; col < src.width + kBorder; ++col) {
            const int sx = std::clamp(col, 0, src.width - 1);
            const int dx = x + col;
            if (dx < 0 || dx >= dst.width) {
                continue;
            }
            const uint8_t* s = &src.rgba[(static_cast<size_t>(sy) * src.width + sx) * 4];
            uint8_t* d = &dst.rgba[(static_cast<size_t>(dy) * dst.width + dx) * 4];
            std::copy(s, s + 4, d);
        }
    }
}

} // namespace

namespace {

// Shelf packing at one texture width; returns the height used.
int packAt(const std::vector<Picture>& pictures, const std::vector<size_t>& order, int width,
           std::vector<PackedFrame>& frames) {
    // Room for one frame's border, the gap and the next frame's border: 1 + 1 + 1 = 3. At width
    // 32, three 10 x 10 pictures land at (1,1), (14,1) and (1,14), as the third would end at 38,
    // and the height used is 25.
    const int pad = kBorder * 2 + kGap;
    frames.assign(pictures.size(), {});
    int x = kBorder, y = kBorder, shelf = 0;
    for (size_t i : order) {
        const Picture& p = pictures[i];
        // The first test stops a picture wider than the texture from opening an empty shelf before
        // it.
        if (x > kBorder && x + p.width + kBorder > width) {
            x = kBorder;
            y += shelf + pad;
            shelf = 0;
        }
        frames[i] = {p.name, x, y, p.width, p.height};
        x += p.width + pad;
        shelf = std::max(shelf, p.height);
    }
    return y + shelf + kBorder;
}

} // namespace

PackedSheet packSheet(const std::vector<Picture>& pictures) {
    PackedSheet sheet;
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps pictures of equal height in the order given, so the same input yields
    // the same sheet.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pictures[a].height > pictures[b].height; });
    int widest = 1;
    for (const Picture& p : pictures) {
        widest = std::max(widest, p.width + kBorder * 2);
    }
    // Try widths in steps of 32 pixels up to 2048 x 2048 (which every device draws) and keep the
    // one wasting the least area, preferring squarer textures when two come out alike.
    long best = -1;
    // Also the fallback when the loop never runs: a widest frame of 2049 rounds up to 2080, which
    // is over the limit, so 2049 itself is used. With no pictures the result is a transparent 32 x
    // 2 texture.
    int bestWidth = widest;
    std::vector<PackedFrame> frames;
    for (int width = (widest + 31) / 32 * 32; width <= std::max(2048, widest); width += 32) {
        const int height = packAt(pictures, order, width, frames);
        // Area plus 64 for each pixel of difference between the sides: 256 x 256 costs 65536,
        // while 512 x 128 has the same area but costs 90112.
        long cost = static_cast<long>(width) * height + std::labs(width - height) * 64L;
        if (height > 2048) {
            cost += 1L << 40; // only when nothing fits 2048 x 2048
        }
        if (best < 0 || cost < best) {
            best = cost;
            bestWidth = width;
        }
        // Tested after the cost comparison, so the width that ends the search can still win.
        if (height <= kBorder * 2 + 64) {
            break; // one shelf: wider only wastes
        }
    }
    // Packs again because the trial frames belong to the last width tried, not necessarily the
    // best one.
    const int height = packAt(pictures, order, bestWidth, sheet.frames);
    sheet.texture.width = bestWidth;
    sheet.texture.height = height;
    // Zero filling makes the gaps and unused space transparent; copyFrame writes only frames and
    // their borders.
    sheet.texture.rgba.assign(static_cast<size_t>(bestWidth) * height * 4, 0);
    for (size_t i = 0; i < pictures.size(); ++i) {
        copyFrame(sheet.texture, pictures[i], sheet.frames[i].x, sheet.frames[i].y);
    }
    return sheet;
}

std::string sheetText(const PackedSheet& sheet, const std::string& textureFile) {
    std::ostringstream out;
    out << "# sprite sheet written by shogi-assetgen: frame NAME X Y WIDTH HEIGHT, in pixels of\n"
        << "# the texture from its top left\n";
    out << "sheet 1\n";
    out << "texture " << textureFile << "\n";
    // Names are written unquoted between spaces, so a frame name must contain no whitespace.
    for (const PackedFrame& f : sheet.frames) {
        out << "frame " << f.name << " " << f.x << " " << f.y << " " << f.width << " " << f.height
            << "\n";
    }
    return out.str();
}

bool writePng(const std::string& path, const Picture& picture) {
    // The last argument is the row stride in bytes, as rows are packed without padding. A zero
    // result from the library means failure.
    return stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                          picture.width * 4) != 0;
}

} // namespace AssetGen
