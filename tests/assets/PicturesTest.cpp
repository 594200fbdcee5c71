/*
 * Compares the generated pictures with the manifest they were made from. Tests take entries from
 * one shared manifest, turn each into a path for a resolution set, and load the file or cut the
 * frame from its sheet. Sizes and sheet layout are checked in both sets; whether a picture shows
 * something, and whether a pressed button looks pressed, is judged on the full-size set alone.
 */
#include "GeneratedFiles.h"

#include "assetgen/Manifest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace AssetGen;
using namespace AssetTest;

namespace {

struct ResolutionSet {
    const char* directory;
    float scale;
};
// Manifest sizes are those of the first set; the second has half of them. The content tests use
// kSets[0] and so depend on this order.
const ResolutionSet kSets[] = {{"resources-iphonehd", 1.0f}, {"resources-iphone", 0.5f}};

// Loaded on first use and kept for the whole run, so the entry pointers handed out stay valid
// between tests. After a failed load the flag stays false, and the next call tries again and
// reports again.
const Manifest& manifest() {
    static Manifest m;
    static bool loaded = false;
    if (!loaded) {
        ParseError error;
        loaded = m.load(manifestPath(), error);
        EXPECT_TRUE(loaded) << manifestPath() << ":" << error.line << ": " << error.message;
    }
    return m;
}

// The search path comes before the set's directory: "ui/ok1.png" in ManualPublished is looked up
// as ManualPublished/resources-iphonehd/ui/ok1.png under the resource directory.
std::string pathOf(const Entry& e, const ResolutionSet& set) {
    return resourceDir() + "/" + e.searchPath + "/" + set.directory + "/" + e.name;
}

// Rounds to the nearest whole pixel, so a width of 56 is 28 in the half-size set.
int scaled(int size, float scale) {
    return static_cast<int>(std::lround(size * scale));
}

// The picture of an entry as the game gets it: a file, or a frame cut from its sheet.
std::optional<Image> pictureOf(const Entry& e, const ResolutionSet& set) {
    if (e.kind == EntryKind::File) {
        return loadPng(pathOf(e, set));
    }
    // Anything that is not a file is taken for a frame, so callers pass only pictures. The sheet
    // is used without a null check, relying on the parser refusing a frame that has no sheet
    // before it.
    const Entry* sheetEntry = manifest().find(EntryKind::Sheet, e.sheet);
    const std::string sheetPath = pathOf(*sheetEntry, set);
    const auto sheet = loadSheet(sheetPath);
    if (!sheet || sheet->frames.count(e.name) == 0) {
        return std::nullopt;
    }
    // The sheet gives the texture's name relative to its own folder, so the path is kept up to and
    // including its last '/'.
    const auto texture = loadPng(sheetPath.substr(0, sheetPath.rfind('/') + 1) + sheet->texture);
    if (!texture) {
        return std::nullopt;
    }
    const SheetFrame& f = sheet->frames.at(e.name);
    return texture->crop(f.x, f.y, f.width, f.height);
}

TEST(GeneratedPictures, FilesHaveTheManifestSizeInBothSets) {
    for (const ResolutionSet& set : kSets) {
        for (const Entry* e : manifest().ofKind(EntryKind::File)) {
            SCOPED_TRACE(std::string(set.directory) + " " + e->name);
            const auto image = loadPng(pathOf(*e, set));
            ASSERT_TRUE(image.has_value()) << "not written: " << pathOf(*e, set);
            EXPECT_EQ(image->width, scaled(e->width, set.scale));
            EXPECT_EQ(image->height, scaled(e->height, set.scale));
        }
    }
}

// Every frame is in its sheet at its size, inside the texture, clear of the other frames; the
// sheet lists nothing else.
TEST(GeneratedPictures, SheetsHoldEveryFrameAtItsSize) {
    for (const ResolutionSet& set : kSets) {
        for (const Entry* s : manifest().ofKind(EntryKind::Sheet)) {
            SCOPED_TRACE(std::string(set.directory) + " " + s->name);
            const std::string path = pathOf(*s, set);
            const auto sheet = loadSheet(path);
            ASSERT_TRUE(sheet.has_value()) << "not written: " << path;
            const auto texture = loadPng(path.substr(0, path.rfind('/') + 1) + sheet->texture);
            ASSERT_TRUE(texture.has_value()) << "texture missing: " << sheet->texture;
            EXPECT_LE(texture->width, 2048);
            EXPECT_LE(texture->height, 2048);

            const auto frames = manifest().framesOf(s->name);
            // Equal counts, together with finding each expected frame below, leave no room for an
            // extra one.
            EXPECT_EQ(sheet->frames.size(), frames.size());
            for (const Entry* e : frames) {
                SCOPED_TRACE(e->name);
                ASSERT_EQ(sheet->frames.count(e->name), 1u);
                const SheetFrame& f = sheet->frames.at(e->name);
                EXPECT_EQ(f.width, scaled(e->width, set.scale));
                EXPECT_EQ(f.height, scaled(e->height, set.scale));
                EXPECT_GE(f.x, 0);
                EXPECT_GE(f.y, 0);
                EXPECT_LE(f.x + f.width, texture->width);
                EXPECT_LE(f.y + f.height, texture->height);
                for (const auto& [other, g] : sheet->frames) {
                    if (other != e->name) {
                        // Two rectangles are apart when one ends before or exactly where the other
                        // begins, on either axis. Frames at x 0 and x 56, both 56 wide, touch but
                        // do not overlap.
                        const bool apart = f.x + f.width <= g.x || g.x + g.width <= f.x ||
                                           f.y + f.height <= g.y || g.y + g.height <= f.y;
                        EXPECT_TRUE(apart) << "overlaps " << other;
                    }
                }
            }
        }
    }
}

// A picture that came out (nearly) empty means a recipe drew nothing.
TEST(GeneratedPictures, EveryPictureShowsSomething) {
    for (const Entry& e : manifest().entries()) {
        if (!e.isPicture()) {
            continue;
        }
        SCOPED_TRACE(e.name);
        const auto image = pictureOf(e, kSets[0]);
        ASSERT_TRUE(image.has_value());
        size_t opaque = 0;
        // Alpha is the fourth byte of each pixel, so the walk starts at 3; faint pixels of alpha
        // 32 or less do not count.
        for (size_t i = 3; i < image->pixels.size(); i += 4) {
            opaque += image->pixels[i] > 32;
        }
        // Multiplying by 20 avoids a rounded division. A 200x70 picture has 14000 pixels and needs
        // at least 701 that count.
        EXPECT_GT(opaque * 20, image->pixels.size() / 4) << "less than 5% of it is drawn";
    }
}

// A button's pressed picture is its normal picture visibly pushed in: same size, clearly
// different, and darker on the whole.
TEST(GeneratedPictures, PressedButtonsLookPressed) {
    int pairs = 0;
    for (const Entry& pressed : manifest().entries()) {
        if (!pressed.isPicture() || !pressed.has("pressed")) {
            continue;
        }
        const Entry* normal = nullptr;
        for (const Entry& e : manifest().entries()) {
            // The partner must have exactly the same parameters once "pressed" is taken away,
            // which also rules out other pressed entries. Recipe, size and the name up to its last
            // '/' must agree too; if several entries fit, the last one is used.
            auto params = pressed.params;
            params.erase("pressed");
            if (e.isPicture() && &e != &pressed && e.recipe == pressed.recipe &&
                e.params == params && e.width == pressed.width && e.height == pressed.height &&
                e.name.substr(0, e.name.rfind('/')) ==
                    pressed.name.substr(0, pressed.name.rfind('/'))) {
                normal = &e;
            }
        }
        SCOPED_TRACE(pressed.name);
        ASSERT_NE(normal, nullptr) << "no normal picture with the same look";
        const auto a = pictureOf(*normal, kSets[0]);
        const auto b = pictureOf(pressed, kSets[0]);
        ASSERT_TRUE(a && b);
        // The loop below reads b with a's width and height, so the buffers have to match first.
        ASSERT_EQ(a->pixels.size(), b->pixels.size());
        long difference = 0, brightnessA = 0, brightnessB = 0;
        for (int y = 0; y < a->height; ++y) {
            for (int x = 0; x < a->width; ++x) {
                const Rgba p = a->at(x, y), q = b->at(x, y);
                // Alpha counts as well as luminance, so a change in the shape alone still
                // registers as a difference.
                difference += std::abs(p.luminance() - q.luminance()) + std::abs(p.a - q.a);
                // Brightness is weighted by alpha, so the colour of transparent pixels adds
                // nothing: luminance 200 at alpha 128 counts as 100.
                brightnessA += p.luminance() * p.a / 255;
                brightnessB += q.luminance() * q.a / 255;
            }
        }
        const long pixels = static_cast<long>(a->width) * a->height;
        // The mean is a whole-number division, so it has to reach 11: for 14000 pixels, a sum of
        // at least 154000.
        EXPECT_GT(difference / pixels, 10) << "hardly differs from " << normal->name;
        EXPECT_LT(brightnessB, brightnessA) << "not darker than " << normal->name;
        ++pairs;
    }
    // Without this the test would pass on a manifest that has no pressed pictures.
    EXPECT_GT(pairs, 0);
}

} // namespace
