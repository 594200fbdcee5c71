/*
 * Checks the two halves of the picture gallery separately: index text is parsed into items, and
 * items are laid out on pages. The layout test makes its own items, so it needs neither an index
 * nor picture files. It recomputes each drawn box from the item's size and the scale of its place,
 * and judges the pages by those boxes.
 */
#include "Gallery.h"

#include <gtest/gtest.h>

using namespace Desktop;

namespace {

// Five lines go in and two items come out: the comment, the line without a size and the one with
// zero width are dropped. The sheet is optional and reads as empty when absent.
TEST(Gallery, ReadsTheIndexSkippingBadLines) {
    const auto items = parseGalleryIndex("# comment\nsgl08.png 56x60 koma.plist\n"
                                         "images/a.png 400x120\nbroken line\nx.png 0x5\n");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "sgl08.png");
    EXPECT_EQ(items[0].sheet, "koma.plist");
    EXPECT_EQ(items[0].height, 60);
    EXPECT_EQ(items[1].sheet, "");
    EXPECT_EQ(items[1].width, 400);
}

// Every picture is on exactly one page, inside the page, clear of the others.
TEST(Gallery, PagesHoldEveryPictureOnceWithoutOverlap) {
    std::vector<GalleryItem> items;
    // Some pictures are wider than the page, so they must be shrunk: 1120 fits into 640 only at a
    // scale of about 0.57 or less.
    const int sizes[][2] = {{56, 60},   {580, 616},  {1120, 440}, {400, 120}, {72, 72},
                            {368, 704}, {1000, 240}, {150, 70},   {56, 60},   {760, 560}};
    for (int round = 0; round < 3; ++round) {
        for (const auto& s : sizes) {
            items.push_back({"p" + std::to_string(items.size()), "", s[0], s[1]});
        }
    }
    const float pageW = 640, pageH = 832;
    const auto pages = layOutGallery(items, pageW, pageH);
    std::vector<int> placed(items.size(), 0);
    for (const auto& page : pages) {
        EXPECT_FALSE(page.empty());
        for (size_t i = 0; i < page.size(); ++i) {
            const GalleryPlace& p = page[i];
            ++placed[p.item];
            // A place holds the centre of its picture, so the edges lie half a scaled size away.
            const float w = items[p.item].width * p.scale, h = items[p.item].height * p.scale;
            EXPECT_GE(p.x - w / 2, -0.01f);
            EXPECT_LE(p.x + w / 2, pageW + 0.01f);
            EXPECT_GE(p.y - h / 2, -0.01f);
            EXPECT_LE(p.y + h / 2, pageH + 0.01f);
            for (size_t j = i + 1; j < page.size(); ++j) {
                const GalleryPlace& q = page[j];
                const float qw = items[q.item].width * q.scale, qh = items[q.item].height * q.scale;
                // Two boxes are clear when their centres are far enough apart on either axis;
                // touching edges pass. Two unscaled pictures 56 wide need 56 between their
                // centres.
                const bool apart =
                    std::abs(p.x - q.x) >= (w + qw) / 2 || std::abs(p.y - q.y) >= (h + qh) / 2;
                EXPECT_TRUE(apart) << items[p.item].name << " and " << items[q.item].name;
            }
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(placed[i], 1) << items[i].name;
    }
}

} // namespace
