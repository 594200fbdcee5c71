/*
 * Looks up the generated pictures, font and sounds by the names the game uses, so a wrong search
 * path, name or scale shows up as a failed load or a wrong size. The fixture first reads the
 * manifest, then points the process-wide file lookup and director at one resolution set. The tests
 * take names and expected sizes from that manifest, or use fixed file names. The whole suite runs
 * once per set, and each test finishes with a zero-time step that drops the nodes it created.
 */
#include "GeneratedFiles.h"

#include "assetgen/Manifest.h"
#include "platform/backend/headless/Headless.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/NineSliceSprite.h"
#include "platform/scene/Sprite.h"

#include <gtest/gtest.h>

using namespace AssetGen;

namespace {

// Directory and scale belong together. Sizes are compared with the same manifest numbers in both
// sets, so a picture listed as 100 wide must measure 100 under scale 0.5 as well, not 50.
struct ResolutionSet {
    const char* directory;
    float scale;
};

// The generated tree as the game sets it up: both search paths, one resolution directory and
// its content scale.
class GeneratedResources : public ::testing::TestWithParam<ResolutionSet> {
protected:
    void SetUp() override {
        ParseError error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the loops below never
        // pass merely because the manifest was empty.
        ASSERT_TRUE(m_manifest.load(AssetTest::manifestPath(), error)) << error.message;
        Platform::FileUtils* files = Platform::FileUtils::getInstance();
        files->setResourceRoots({AssetTest::resourceDir()});
        files->setSearchPaths({"Published", "ManualPublished"});
        files->setSearchResolutionsOrder({GetParam().directory});
        Platform::Director::getInstance()->setContentScaleFactor(GetParam().scale);
    }

    // Members are constructed before SetUp runs, so the session already exists when the singletons
    // are configured there.
    Platform::Headless::Session m_session;
    Manifest m_manifest;
};

// Every picture loads through the platform (sheets into the frame cache, files directly) and
// measures its manifest size in design units, whichever set is in use.
TEST_P(GeneratedResources, EveryPictureLoadsAtItsDesignSize) {
    for (const Entry* sheet : m_manifest.ofKind(EntryKind::Sheet)) {
        SCOPED_TRACE(sheet->name);
        EXPECT_TRUE(
            Platform::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet->name));
        for (const Entry* frame : m_manifest.framesOf(sheet->name)) {
            SCOPED_TRACE(frame->name);
            Platform::Sprite* sprite = Platform::Sprite::createWithSpriteFrameName(frame->name);
            // Guards the size checks against a null sprite. It leaves the test at once, so
            // pictures after the first missing one are not tried.
            ASSERT_NE(sprite, nullptr);
            EXPECT_FLOAT_EQ(sprite->getContentSize().width, static_cast<float>(frame->width));
            EXPECT_FLOAT_EQ(sprite->getContentSize().height, static_cast<float>(frame->height));
        }
    }
    for (const Entry* file : m_manifest.ofKind(EntryKind::File)) {
        SCOPED_TRACE(file->name);
        Platform::Sprite* sprite = Platform::Sprite::create(file->name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, static_cast<float>(file->width));
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, static_cast<float>(file->height));
    }
    Platform::Headless::step(0.0f); // the pool lets the sprites go
}

// The stretchable panels take the rectangles the dialogs give them.
TEST_P(GeneratedResources, PanelsStretchWithTheDialogsRectangles) {
    for (const char* file : {"OwnAd/adv_ui_back.png", "Review/adv_ui_back.png"}) {
        SCOPED_TRACE(file);
        // The inner rectangle leaves a border of 20 on every side of the outer one: 20 + 216 + 20
        // = 256.
        Platform::NineSliceSprite* panel = Platform::NineSliceSprite::create(
            file, Platform::Rect(0, 0, 256, 256), Platform::Rect(20, 20, 216, 216));
        ASSERT_NE(panel, nullptr);
        panel->setPreferredSize(Platform::Size(600, 700));
        EXPECT_FLOAT_EQ(panel->getContentSize().width, 600.0f);
    }
    Platform::Headless::step(0.0f);
}

// The game's font name and its sounds are found in the generated tree.
TEST_P(GeneratedResources, FontAndSoundsAreFound) {
    Platform::Label* label =
        Platform::Label::createWithTTF("歩", "fonts/MPLUSRounded1c-Regular.ttf", 24);
    // Searching backwards from position 0 can only match at the start, so this is a "starts with"
    // test: the font must come from the generated tree and not from some other place.
    EXPECT_EQ(label->getFontPath().rfind(AssetTest::resourceDir(), 0), 0u) << label->getFontPath();
    EXPECT_GT(label->getContentSize().width, 0.0f);
    for (const Entry* sound : m_manifest.ofKind(EntryKind::Sound)) {
        EXPECT_FALSE(Platform::FileUtils::getInstance()->fullPathForFilename(sound->name).empty())
            << sound->name;
    }
    Platform::Headless::step(0.0f);
}

INSTANTIATE_TEST_SUITE_P(BothSets, GeneratedResources,
                         ::testing::Values(ResolutionSet{"resources-iphonehd", 1.0f},
                                           ResolutionSet{"resources-iphone", 0.5f}),
                         [](const auto& info) {
                             // GoogleTest needs a distinct name for each parameter. A third set
                             // with a scale other than 1 would also be called "Small", so extend
                             // this choice when adding one.
                             return std::string(info.param.scale == 1.0f ? "Large" : "Small");
                         });

} // namespace
