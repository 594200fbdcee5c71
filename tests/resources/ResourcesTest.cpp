/*
 * Checks the way from files to drawn quads: sheets and pictures are found in one of two resolution
 * sets, decoded into textures, wrapped in sprites and recorded by the headless backend. The
 * fixture writes the same sheet at full and half pixel size, and useResolution chooses between
 * them. Sizes are compared in design units, which must not depend on the set, while textures are
 * compared in pixels. Failures are expected as a null or false result, in many cases with a log
 * line.
 */
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"
#include "support/Png.h"
#include "support/TempDir.h"

#include "platform/backend/headless/RecordingBackend.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Director.h"
#include "platform/scene/NineSliceSprite.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

#include <gtest/gtest.h>

using namespace Platform;
using TestSupport::HeadlessTest;

namespace {

class ResourcesTest : public HeadlessTest {
protected:
    ResourcesTest() {
        // Both resolution sets: the small one holds pictures at half the pixel size.
        m_dir.writePng("Published/resources-iphonehd/koma.png", 128, 64);
        m_dir.writePng("Published/resources-iphone/koma.png", 64, 32);
        // A frame line gives the name, then x, y, width and height in texture pixels. The two
        // frames split the 128 pixel width into 60 + 68.
        const std::string sheetHd = "texture koma.png\n"
                                    "frame sgl08.png 0 0 60 64\n"
                                    "frame sgl02.png 60 0 68 64\n";
        // The same frames with each number halved, to match the 64x32 picture of this set.
        const std::string sheetSd = "texture koma.png\n"
                                    "frame sgl08.png 0 0 30 32\n"
                                    "frame sgl02.png 30 0 34 32\n";
        m_dir.write("Published/resources-iphonehd/koma.plist", sheetHd);
        m_dir.write("Published/resources-iphone/koma.plist", sheetSd);
        m_dir.writePng("ManualPublished/resources-iphonehd/images/button.png", 100, 40);
        FileUtils::getInstance()->setResourceRoots({m_dir.path()});
        FileUtils::getInstance()->setSearchPaths({"Published", "ManualPublished"});
        Director::getInstance()->runWithScene(Scene::create());
    }
    // The directory and the scale must change together, because design size is pixels divided by
    // the scale. With the half-size files and a scale of 1, each sprite would come out at half its
    // size.
    void useResolution(const char* directory, float contentScale) {
        FileUtils::getInstance()->setSearchResolutionsOrder({directory});
        Director::getInstance()->setContentScaleFactor(contentScale);
    }
    TestSupport::TempDir m_dir;
};

} // namespace

TEST_F(ResourcesTest, SheetFramesHaveTheSameDesignSizeInBothResolutionSets) {
    struct Case {
        const char* directory;
        float scale;
        float texturePixelsWide;
    };
    for (const Case& c :
         {Case{"resources-iphonehd", 1.0f, 128}, Case{"resources-iphone", 0.5f, 64}}) {
        SCOPED_TRACE(c.directory);
        useResolution(c.directory, c.scale);
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("koma.plist"));
        Sprite* fu = Sprite::createWithSpriteFrameName("sgl08.png");
        ASSERT_NE(fu, nullptr);
        // Both sets lead here: 60 / 1.0 and 30 / 0.5 are both 60 units, and 64 / 1.0 and 32 / 0.5
        // are both 64.
        EXPECT_EQ(fu->getContentSize(), Size(60, 64));
        EXPECT_EQ(fu->getSpriteFrameName(), "sgl08.png");
        EXPECT_FLOAT_EQ(static_cast<float>(fu->getTexture()->getPixelsWide()), c.texturePixelsWide);
        Sprite* hisya = Sprite::createWithSpriteFrameName("sgl02.png");
        EXPECT_EQ(hisya->getContentSize(), Size(68, 64));
        // The next case loads the same file and frame names from the other directory, so the
        // director is ended and given a new scene in between. A texture kept from the first case
        // would still be 128 pixels wide where 64 is expected.
        Director::getInstance()->end();
        Director::getInstance()->runWithScene(Scene::create());
    }
}

TEST_F(ResourcesTest, MissingFilesFramesAndBadLinesGiveALogLineAndNoSprite) {
    useResolution("resources-iphonehd", 1.0f);
    TestSupport::LogCapture logs;
    EXPECT_EQ(Sprite::create("images/none.png"), nullptr);
    EXPECT_TRUE(logs.contains("Sprite", "images/none.png"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("sgl08.png"), nullptr); // sheet not loaded
    EXPECT_TRUE(logs.contains("Sprite", "sgl08.png"));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("nothing.plist"));
    EXPECT_TRUE(logs.contains("SpriteFrameCache", "nothing.plist"));

    // A sheet with one good frame among broken lines keeps the good frame.
    m_dir.write("Published/resources-iphonehd/mixed.plist",
                "# generated\nsheet 1\ntexture koma.png\nframe good.png 0 0 10 10\n"
                "frame short.png 1 2\nframe outside.png 120 0 20 20\nbogus line\n");
    // Loading still succeeds, because one usable frame is enough.
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mixed.plist"));
    EXPECT_NE(Sprite::createWithSpriteFrameName("good.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("outside.png"), nullptr);
    // Log positions count from one and include the comment line, so 5 is the frame with only two
    // numbers.
    EXPECT_TRUE(logs.contains("SpriteFrameCache", "mixed.plist:5"));
    // The frame starts at x = 120 and is 20 wide, so it would end at 140, beyond the 128 pixels of
    // koma.png.
    EXPECT_TRUE(logs.contains("SpriteFrameCache", "outside its 128x64 texture"));
    EXPECT_TRUE(logs.contains("SpriteFrameCache", "mixed.plist:7"));

    // A sheet whose texture is missing loads nothing.
    m_dir.write("Published/resources-iphonehd/lost.plist",
                "texture lost.png\nframe x.png 0 0 1 1\n");
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("lost.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("x.png"), nullptr);
}

TEST_F(ResourcesTest, TexturesFromBytesDecodePngAndRefuseGarbage) {
    TestSupport::LogCapture logs;
    const std::vector<uint8_t> png = TestSupport::SolidPng(300, 200, 0x00ff00ff);
    std::shared_ptr<Texture2D> texture = Texture2D::createWithData(png, "ad picture");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 300);
    // The colour is written as red, green, blue, alpha from the high byte down, so the second byte
    // of a pixel holds the green value.
    EXPECT_EQ(texture->getImage().getPixels()[1], 0xff); // green
    Sprite* picture = Sprite::createWithTexture(texture);
    EXPECT_EQ(picture->getContentSize(), Size(300, 200));

    const std::vector<uint8_t> garbage = {'<', 'h', 't', 'm', 'l', '>'};
    EXPECT_EQ(Texture2D::createWithData(garbage, "ad picture"), nullptr);
    EXPECT_TRUE(logs.contains("Image", "ad picture"));
    // Half of the file still starts with a valid PNG signature, so the decoder has to notice that
    // the data ends early and must not hand back a partial picture.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_EQ(Texture2D::createWithData(truncated), nullptr);
    EXPECT_EQ(Texture2D::createWithData(nullptr, 0), nullptr);
}

TEST_F(ResourcesTest, DrawnTexturesReachTheBackendOnceAndAreReleasedWithTheirLastHolder) {
    useResolution("resources-iphonehd", 1.0f);
    Scene* scene = Director::getInstance()->getRunningScene();
    Sprite* a = Sprite::create("images/button.png");
    Sprite* b = Sprite::create("images/button.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture()); // one texture from the cache
    scene->addChild(a);
    scene->addChild(b);
    // The backend sees a texture only when something is drawn, so a frame is stepped before
    // counting.
    Headless::step(0.0f);
    EXPECT_EQ(Headless::backend().getLiveTextureCount(), 1u);
    // Two sprites give two quads, although both use the one live texture.
    EXPECT_EQ(Headless::backend().getLastFrame().size(), 2u);
    // Ending the director lets go of the scene and its sprites as well as the cache, so nothing
    // holds the texture any more. The sprite pointers a and b must not be used after this.
    Director::getInstance()->end();
    EXPECT_EQ(Headless::backend().getLiveTextureCount(), 0u);
}

TEST_F(ResourcesTest, NineSliceKeepsCornersAndStretchesEdgesAndCentre) {
    m_dir.writePng("Published/resources-iphonehd/OwnAd/adv_ui_back.png", 256, 256);
    useResolution("resources-iphonehd", 1.0f);
    // The first rectangle is the whole picture and the second its stretchable centre: 256 - 216
    // leaves 40, a border of 20 on each side.
    NineSliceSprite* panel = NineSliceSprite::create("OwnAd/adv_ui_back.png", Rect(0, 0, 256, 256),
                                                     Rect(20, 20, 216, 216));
    ASSERT_NE(panel, nullptr);
    panel->setContentSize(Size(600, 700));
    panel->setPosition(320, 480);
    Director::getInstance()->getRunningScene()->addChild(panel);
    Headless::step(0.0f);
    const auto& quads = Headless::backend().getLastFrame();
    ASSERT_EQ(quads.size(), 9u);
    // Rows from the top of the picture: the first quad is the top-left corner.
    EXPECT_EQ(quads[0].size, Size(20, 20));
    EXPECT_EQ(quads[0].textureRect, Rect(0, 0, 20, 20));
    // The borders keep their 20 units, so the centre takes the rest: 600 - 40 = 560 wide and 700 -
    // 40 = 660 high.
    EXPECT_EQ(quads[4].size, Size(560, 660)); // centre
    EXPECT_EQ(quads[4].textureRect, Rect(20, 20, 216, 216));
    EXPECT_EQ(quads[8].size, Size(20, 20));
    // The top-left corner sits at the panel's top-left in the scene (panel centred on 320, 480).
    const Vec2 corner = quads[0].world.apply(Vec2(0, 0));
    // The panel's left edge is 320 - 300 = 20 and its top is 480 + 350 = 830. The quad's own
    // origin is its lower left corner, 20 units below the top, hence 810.
    EXPECT_FLOAT_EQ(corner.x, 20.0f);
    EXPECT_FLOAT_EQ(corner.y, 810.0f);

    // On the half-size set the same design rectangles pick half the pixels.
    useResolution("resources-iphone", 0.5f);
    m_dir.writePng("Published/resources-iphone/OwnAd/adv_ui_back.png", 128, 128);
    NineSliceSprite* small = NineSliceSprite::create("OwnAd/adv_ui_back.png", Rect(0, 0, 256, 256),
                                                     Rect(20, 20, 216, 216));
    // Content size is in design units and stays 256, while the centre rectangle is held in texture
    // pixels: 20 * 0.5 = 10 and 216 * 0.5 = 108.
    EXPECT_EQ(small->getContentSize(), Size(256, 256));
    EXPECT_EQ(small->getCentreRect(), Rect(10, 10, 108, 108));
}
