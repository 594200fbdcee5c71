/*
 * Checks the manifest parser on text held in memory, so no asset file is needed. One good text is
 * used twice: first to check how each kind of entry is read, then as the content that must survive
 * a series of failed parses. The failing texts are each paired with the line number the parser has
 * to report.
 */
#include "assetgen/Manifest.h"

#include <gtest/gtest.h>

using namespace AssetGen;

namespace {

// One entry of each kind, with the awkward syntax mixed in: a trailing comment beside a '#' inside
// a value, a space and a '|' inside quotes, and a quoted value continued over a backslash.
const char* kGood = "face rounded /no/such.ttf /also/none.otf\n"
                    "font fonts/a.ttf rounded   # the game's font name\n"
                    "sheet koma.plist\n"
                    "frame sgl08.png 56x60 piece text=歩 color=#ff9f1c promoted\n"
                    "file ui/ok1.png 200x70 button text=\"は い|いいえ\" in=ManualPublished\n"
                    "sound se/a.wav 0.25 tune gain=0.4 \\\n"
                    "    melody=\"C5:1 \\\n"
                    "            D5:1\"\n";

TEST(Manifest, ReadsEntriesWithTheirParameters) {
    Manifest m;
    ParseError error;
    ASSERT_TRUE(m.parse(kGood, error)) << error.line << ": " << error.message;
    ASSERT_EQ(m.entries().size(), 6u);
    const Entry* frame = m.find(EntryKind::Frame, "sgl08.png");
    ASSERT_NE(frame, nullptr);
    // The frame line does not name its sheet; the frame belongs to the sheet line before it.
    EXPECT_EQ(frame->sheet, "koma.plist");
    EXPECT_EQ(frame->width, 56);
    EXPECT_EQ(frame->height, 60);
    EXPECT_EQ(frame->get("color"), "#ff9f1c"); // a colour is no comment
    EXPECT_TRUE(frame->has("promoted"));
    const Entry* file = m.find(EntryKind::File, "ui/ok1.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->get("text"), "は い|いいえ");
    EXPECT_EQ(file->searchPath, "ManualPublished");
    // Without an "in=" parameter the search path falls back to this one.
    EXPECT_EQ(frame->searchPath, "Published");
    const Entry* sound = m.find(EntryKind::Sound, "se/a.wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_DOUBLE_EQ(sound->seconds, 0.25);
    EXPECT_DOUBLE_EQ(sound->number("gain", 1.0), 0.4);
    EXPECT_EQ(sound->get("melody"), "C5:1              D5:1"); // continued over two lines
    EXPECT_EQ(sound->line, 6);
    // Six entries give five names, in manifest order, because the face is no asset.
    EXPECT_EQ(m.assetNames(), (std::vector<std::string>{"fonts/a.ttf", "koma.plist", "sgl08.png",
                                                        "ui/ok1.png", "se/a.wav"}));
}

TEST(Manifest, RejectsBadLinesByLineAndKeepsWhatItHad) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"sheet a.plist\nwidget x.png 2x2 solid\n", 2},      // unknown kind
        {"frame x.png 2x2 solid\n", 1},                      // frame before a sheet
        {"file x.png 3x2 solid\n", 1},                       // odd size
        {"file x.png 2by2 solid\n", 1},                      // bad size
        {"file x.png 2x2\n", 1},                             // no recipe
        {"file x.png 2x2 solid\nfile x.png 4x4 solid\n", 2}, // listed twice
        {"file x.png 2x2 button text=\"open\n", 1},          // unterminated quote
        {"sound a.wav long tap\n", 1},                       // bad length
        {"face r /a.ttf\nfont f.ttf heavy\n", 2},            // unknown face
        {"file x.png 2x2 solid\nfile y.png \\\n 2x2\n", 2},  // continued, still no recipe
    };
    // The same manifest goes through all the cases. None of the bad texts could yield six entries,
    // so the count shows that a failed parse did not replace or clear the old ones.
    Manifest m;
    ParseError error;
    ASSERT_TRUE(m.parse(kGood, error));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh error for each case, so a line number left by the previous one cannot satisfy
        // the check.
        ParseError e;
        EXPECT_FALSE(m.parse(c.text, e));
        EXPECT_EQ(e.line, c.line);
        EXPECT_FALSE(e.message.empty());
        EXPECT_EQ(m.entries().size(), 6u);
    }
}

} // namespace
