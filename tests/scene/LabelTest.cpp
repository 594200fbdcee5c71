/*
 * Checks how labels find their font, break text into lines, shrink to a box and are drawn, using
 * real glyph measurements. Expected line counts mostly come from one fact: a full-width kana is
 * about as wide as the font size. The wrapping tests join the resulting lines again and compare
 * them with the source text, which catches lost characters and breaks in the wrong place. Each
 * test needs an installed default font and is skipped when there is none.
 */
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "platform/backend/headless/RecordingBackend.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/Font.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

using namespace Platform;
using TestSupport::HeadlessTest;

namespace {

// A relative name that is looked up in the search paths; when no such file is found, the label
// uses the default font, the one SetUp asks for.
const char* const kGameFont = "fonts/MPLUSRounded1c-Regular.ttf";

// Joins without a separator, so it suits only texts broken between characters. Where a break
// replaces a space, the tests put the space back themselves.
std::string joined(const std::vector<std::string>& lines) {
    return std::accumulate(lines.begin(), lines.end(), std::string());
}

// The leftmost and rightmost columns with any ink.
std::pair<int, int> inkColumns(const Image& image) {
    // The start values lie outside the image on purpose: the first inked pixel replaces both, and
    // an image without ink gives {width, -1}.
    int minX = image.getWidth(), maxX = -1;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            // Pixels are stored row by row with four bytes each, alpha last. In an image 300 wide,
            // the alpha of x = 10, y = 2 is at (2 * 300 + 10) * 4 + 3 = 2443. The cast makes the
            // product use size_t instead of int.
            if (image.getPixels()[(static_cast<size_t>(y) * image.getWidth() + x) * 4 + 3] > 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    return {minX, maxX};
}

class LabelTest : public HeadlessTest {
protected:
    void SetUp() override {
        if (detail::FontLibrary::instance().defaultFontPath().empty()) {
            // A skip in SetUp also keeps the test's body from running, so the tests can use the
            // default font without checking for it.
            GTEST_SKIP() << "no Japanese font installed (scripts/setup installs one)";
        }
    }
};

} // namespace

TEST_F(LabelTest, LinesAndSizesComeFromTheRealFont) {
    Label* one = Label::createWithTTF("2", kGameFont, 24);
    Label* three = Label::createWithTTF("先手\n後手\nおしまい", kGameFont, 24);
    EXPECT_EQ(one->getStringNumLines(), 1);
    EXPECT_EQ(three->getStringNumLines(), 3);
    EXPECT_EQ(three->getLines(), (std::vector<std::string>{"先手", "後手", "おしまい"}));
    // A digit is narrower than a full-width character, so its width has to stay below the font
    // size.
    EXPECT_GT(one->getContentSize().width, 5.0f);
    EXPECT_LT(one->getContentSize().width, 24.0f);
    EXPECT_NEAR(three->getContentSize().height, 3 * one->getContentSize().height, 2.0f);
    // Full-width kana are about one em wide: four of them about four times the size.
    EXPECT_NEAR(three->getLineWidths()[2], 4 * 24.0f, 4.0f);
    // Twice the size, twice the extent.
    Label* big = Label::createWithTTF("おしまい", kGameFont, 48);
    EXPECT_NEAR(big->getContentSize().width, 2 * three->getLineWidths()[2], 2.0f);
}

TEST_F(LabelTest, ABoxWrapsJapaneseAndLatinTextWithinItsWidth) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        // The exact number of lines, or 0 where it depends on the font's Latin widths and only a
        // minimum of three is checked. The Japanese text has 24 full-width characters, about 960
        // units at size 40; twelve fit into 500, which gives two lines.
        int lines;
    };
    const Case cases[] = {
        {"japanese", "しょうぎはたのしいゲームです。みんなであそぼう。", 500, 2},
        {"latin words", "the quick brown fox jumps over the lazy dog", 200, 0},
        {"explicit breaks", "あ\nい\nう", 500, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithSystemFont(c.text, "Thonburi", 40, Size(c.width, 0),
                                                   TextHAlignment::Center, TextVAlignment::Center);
        if (c.lines > 0) {
            EXPECT_EQ(label->getStringNumLines(), c.lines);
        } else {
            EXPECT_GE(label->getStringNumLines(), 3);
        }
        for (float w : label->getLineWidths()) {
            EXPECT_LE(w, c.width + 0.01f);
        }
        // With a fixed width the label reports the width of the box, not that of its longest line,
        // while a box height of 0 lets the height follow the number of lines.
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.width);
        EXPECT_NEAR(label->getContentSize().height,
                    label->getLineHeight() * label->getStringNumLines(), 1.0f);
    }
    // Latin text breaks between words only: no line starts or ends inside a word.
    Label* latin = Label::createWithSystemFont("the quick brown fox jumps over the lazy dog",
                                               "Thonburi", 40, Size(200, 0));
    std::string rebuilt;
    for (const std::string& line : latin->getLines()) {
        // A break uses up the space it falls on, so one space is put back between lines. A word
        // cut in two would come out with an extra space and fail the comparison.
        rebuilt += (rebuilt.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(rebuilt, "the quick brown fox jumps over the lazy dog");
}

TEST_F(LabelTest, ClosingPunctuationNeverStartsALine) {
    // Twelve kana fit a 500-wide line at size 40; the full stop is the thirteenth character.
    const std::string text = "あいうえおかきくけこさし。すせそ";
    // Twelve kana take 480 of the 500 units and a thirteenth character would need 520, so plain
    // wrapping would put the full stop first on the second line.
    Label* label = Label::createWithTTF(text, kGameFont, 40, Size(500, 0));
    ASSERT_GE(label->getStringNumLines(), 2);
    for (const std::string& line : label->getLines()) {
        // A backward search limited to position 0 can only match at the very start, so a result of
        // 0 means the line begins with the mark.
        EXPECT_NE(line.rfind("。", 0), 0u) << line;
    }
    EXPECT_EQ(joined(label->getLines()), text);
}

TEST_F(LabelTest, JapaneseWithSpacesBreaksAtTheSpacesAndKeepsItsWordsWhole) {
    // Each width would fit a line cut inside a word ("こどもも おと / なも ..."): the words
    // move to the next line whole instead.
    struct Case {
        const char* text;
        float width;
    };
    const Case cases[] = {
        {"こどもも おとなも たのしい パズルです。", 300},
        {"こどもも おとなも たのしい パズルです。", 420},
        {"ならべて けして あそぼう！", 250},
        {"the game is ふたりで あそべる", 330},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
        Label* label = Label::createWithTTF(c.text, kGameFont, 40, Size(c.width, 0));
        // Without at least one break the comparison below would hold for any wrapping rule.
        ASSERT_GE(label->getStringNumLines(), 2);
        std::string rebuilt;
        for (size_t i = 0; i < label->getLines().size(); ++i) {
            // Widths and lines are parallel lists, so one index serves both. In the first case two
            // words of four kana need 320 units plus the space, more than the 300 available, so
            // they cannot share a line.
            EXPECT_LE(label->getLineWidths()[i], c.width + 0.01f);
            rebuilt += (rebuilt.empty() ? "" : " ") + label->getLines()[i];
        }
        EXPECT_EQ(rebuilt, c.text);
    }
}

TEST_F(LabelTest, WithoutASpaceALineBreaksOnlyBetweenCharactersThatMayPart) {
    // A word longer than its line (spaces elsewhere in the text) still breaks, by characters.
    Label* longWord =
        Label::createWithTTF("あ ながいながいながいことば", kGameFont, 40, Size(200, 0));
    ASSERT_GE(longWord->getStringNumLines(), 3);
    // The long word has twelve kana, about 480 units for a 200-wide line, and must be split. It
    // still starts on a line of its own and does not fill the rest of the first one.
    EXPECT_EQ(longWord->getLines()[0], "あ");
    for (float w : longWord->getLineWidths()) {
        EXPECT_LE(w, 200.01f);
    }
    // An opening bracket stays with what it opens; small kana and the prolonged sound mark
    // stay with what they follow. At size 40, five kana fill a 200-wide line.
    struct Case {
        const char* text;
        // A null pointer in this field or the next means that end of the line is not checked. The
        // texts place the critical character at the fifth or sixth position, right where a
        // 200-wide line is full.
        const char* notAtLineEnd;
        const char* notAtLineStart;
    };
    const Case cases[] = {
        {"あいうえ「かきくけこ」", "「", nullptr},
        {"あいうえおっとせい", nullptr, "っ"},
        {"あいうえおーるあい", nullptr, "ー"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, kGameFont, 40, Size(200, 0));
        ASSERT_GE(label->getStringNumLines(), 2);
        // Moving a character to another line to keep a pair together must not drop or repeat it.
        EXPECT_EQ(joined(label->getLines()), c.text);
        for (const std::string& line : label->getLines()) {
            if (c.notAtLineEnd != nullptr) {
                const std::string tail = c.notAtLineEnd;
                // The length is compared first because the subtraction is unsigned and would wrap
                // around for a line shorter than the mark.
                EXPECT_FALSE(line.size() >= tail.size() &&
                             line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                    << line;
            }
            if (c.notAtLineStart != nullptr) {
                EXPECT_NE(line.rfind(c.notAtLineStart, 0), 0u) << line;
            }
        }
    }
}

TEST_F(LabelTest, ShrinkToFitLowersTheSizeUntilTheTextFitsTheBox) {
    const std::string title = "こどもしょうぎ・どうぶつのもりのおともだちとあそぼう";
    Label* label = Label::createWithSystemFont(title, "Thonburi", 46, Size(540, 90),
                                               TextHAlignment::Center, TextVAlignment::Center);
    // Read before shrinking is switched on, since that lays the text out again. The 26 characters
    // take about 1196 units at size 46, so a 540-wide box needs three lines, too tall for 90.
    const int unshrunkLines = label->getStringNumLines();
    label->setOverflow(LabelOverflow::Shrink);
    EXPECT_LT(label->getRenderedFontSize(), 46.0f);
    EXPECT_LE(label->getLineHeight() * label->getStringNumLines(), 90.0f + 0.01f);
    EXPECT_LE(label->getStringNumLines(), unshrunkLines);
    // Shrinking changes the font size only; the label keeps the size of its box.
    EXPECT_EQ(label->getContentSize(), Size(540, 90));
    // A text that fits already keeps its size.
    Label* shortTitle = Label::createWithSystemFont("しょうぎ", "Thonburi", 46, Size(540, 90));
    shortTitle->setOverflow(LabelOverflow::Shrink);
    // Four kana at size 46 take about 184 units, well inside the box, so there is nothing to
    // shrink.
    EXPECT_FLOAT_EQ(shortTitle->getRenderedFontSize(), 46.0f);
}

TEST_F(LabelTest, GameFontNameResolvesToAFileInTheSearchPathsOrToTheInstalledFont) {
    // Capturing starts before the first label is made, because the missing font is reported only
    // at the first lookup.
    TestSupport::LogCapture logs;
    Label* a = Label::createWithTTF("1", "fonts/NotShipped.ttf", 24);
    Label* b = Label::createWithTTF("2", "fonts/NotShipped.ttf", 24);
    EXPECT_EQ(a->getFontPath(), detail::FontLibrary::instance().defaultFontPath());
    EXPECT_EQ(b->getFontPath(), a->getFontPath());
    EXPECT_EQ(logs.count("fonts/NotShipped.ttf"), 1u); // said once
    Label* system = Label::createWithSystemFont("広告", "Thonburi", 24);
    EXPECT_TRUE(system->isSystemFont());
    // The requested name is kept for the caller, whichever font file is used to draw the text.
    EXPECT_EQ(system->getFontName(), "Thonburi");
    EXPECT_FALSE(system->getFontPath().empty());

    // A font file placed in a search path is used as it is.
    TestSupport::TempDir dir;
    const std::string shipped = dir.path() + "/Published/fonts/Shipped.ttf";
    std::filesystem::create_directories(dir.path() + "/Published/fonts");
    // A copy of the default font is enough here: the check compares paths, so a fallback would
    // show even though the glyphs are the same.
    std::filesystem::copy_file(detail::FontLibrary::instance().defaultFontPath(), shipped);
    // The file is found by joining the root, the search path and the font name, which must give
    // exactly the path the copy was written to.
    FileUtils::getInstance()->setResourceRoots({dir.path()});
    FileUtils::getInstance()->setSearchPaths({"Published"});
    EXPECT_EQ(Label::createWithTTF("3", "fonts/Shipped.ttf", 24)->getFontPath(), shipped);
}

TEST_F(LabelTest, TheTextIsRasterisedAlignedInItsBoxAndDrawnAsOneQuad) {
    Label* right = Label::createWithTTF("OK", kGameFont, 32, Size(300, 60), TextHAlignment::Right,
                                        TextVAlignment::Center);
    // At scale 1 one unit is one pixel, so the image has the size of the box and ink columns can
    // be compared with box positions.
    const Image image = right->renderToImage(1.0f);
    EXPECT_EQ(image.getWidth(), 300);
    EXPECT_EQ(image.getHeight(), 60);
    const auto [minX, maxX] = inkColumns(image);
    EXPECT_GT(minX, 200); // ink only at the right
    EXPECT_LE(maxX, 299);
    Label* left = Label::createWithTTF("OK", kGameFont, 32, Size(300, 60));
    EXPECT_LT(inkColumns(left->renderToImage(1.0f)).first, 10);

    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    right->setPosition(320, 480);
    right->setColor(Color3B(0, 0, 0));
    scene->addChild(right);
    // A step of zero length is enough to get a frame drawn.
    Headless::step(0.0f);
    const auto& quads = Headless::backend().getLastFrame();
    // The scene holds nothing but the label, so a single quad means the whole text is drawn as one
    // picture and not glyph by glyph.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].node, right);
    EXPECT_EQ(quads[0].size, Size(300, 60));
    EXPECT_EQ(quads[0].color, Color3B(0, 0, 0));
}
