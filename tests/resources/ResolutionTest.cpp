/*
 * Checks how a frame in pixels maps to a 640 by 960 design area under the resolution policies, and
 * how a file name is resolved through search paths and resolution directories. The director, its
 * surface and the file utilities are reached as singletons, so each test opens a headless session
 * and configures them before it reads any result.
 */
#include "support/TempDir.h"

#include "platform/backend/headless/Headless.h"

#include "platform/resources/FileUtils.h"
#include "platform/resources/Surface.h"
#include "platform/scene/Director.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(Resolution, PoliciesGiveTheVisibleSizeOfEachFrame) {
    struct Case {
        const char* name;
        int frameW, frameH;
        ResolutionPolicy policy;
        float visibleW, visibleH;
        float pixelsPerUnit;
    };
    // A fixed side sets the scale and the other side follows from it. Fixed width at 1080x1920
    // gives 1080 / 640 = 1.6875 pixels per unit and a visible height of about 1137.8; fixed height
    // at 768x1024 gives 1024 / 960 and a width of 720. Show all takes the smaller ratio: of 2 and
    // 1 at 1280x960 it is 1, and the visible size stays 640x960.
    const Case cases[] = {
        {"640x960 fixed height", 640, 960, ResolutionPolicy::FixedHeight, 640, 960, 1.0f},
        {"1080x1920 fixed width", 1080, 1920, ResolutionPolicy::FixedWidth, 640, 1920 / 1.6875f,
         1.6875f},
        {"768x1024 fixed height", 768, 1024, ResolutionPolicy::FixedHeight, 720, 960,
         1024 / 960.0f},
        {"480x800 fixed width", 480, 800, ResolutionPolicy::FixedWidth, 640, 800 / 0.75f, 0.75f},
        {"1280x960 show all", 1280, 960, ResolutionPolicy::ShowAll, 640, 960, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session lives for one pass of the loop, so it ends before the next case opens one
        // with another frame size.
        Headless::Session session(Headless::Options{c.frameW, c.frameH, {}});
        Director* director = Director::getInstance();
        director->getSurface()->setDesignResolutionSize(640, 960, c.policy);
        EXPECT_FLOAT_EQ(director->getVisibleSize().width, c.visibleW);
        EXPECT_FLOAT_EQ(director->getVisibleSize().height, c.visibleH);
        EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
        EXPECT_EQ(director->getFrameSize(), Size(c.frameW, c.frameH));
        EXPECT_FLOAT_EQ(director->getSurface()->getScaleX(), c.pixelsPerUnit);
    }
}

TEST(Resolution, FramePixelsMapToDesignUnitsWithYUpAndTheSafeAreaShrinksTheVisibleRect) {
    Headless::Options options{1080, 1920, {}};
    options.safeArea.top = 135; // 80 design units at 1.6875 pixels per unit
    options.safeArea.bottom = 67.5f;
    Headless::Session session(options);
    Surface* surface = Director::getInstance()->getSurface();
    surface->setDesignResolutionSize(640, 960, ResolutionPolicy::FixedWidth);
    // Frame pixels count downwards from the top, so y = 1920 is the bottom edge and becomes design
    // y = 0.
    const Vec2 bottomLeft = surface->framePixelToDesign(0, 1920);
    EXPECT_NEAR(bottomLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(bottomLeft.y, 0.0f, 1e-3f);
    const Vec2 centre = surface->framePixelToDesign(540, 960);
    EXPECT_NEAR(centre.x, 320.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 1920 / 1.6875f / 2, 1e-3f);
    const Vec2 back = surface->designToFramePixel(centre);
    EXPECT_NEAR(back.x, 540.0f, 1e-3f);
    EXPECT_NEAR(back.y, 960.0f, 1e-3f);

    // The bottom inset of 67.5 pixels is 40 units and lifts the origin; the height loses both
    // insets, 80 + 40 = 120 units.
    const Rect safe = Director::getInstance()->getSafeAreaRect();
    EXPECT_NEAR(safe.origin.y, 40.0f, 1e-3f);
    EXPECT_NEAR(safe.size.height, 1920 / 1.6875f - 120.0f, 1e-3f);
    EXPECT_NEAR(safe.size.width, 640.0f, 1e-3f);
}

TEST(FileSearch, SearchPathsInOrderInsideTheResolutionDirectoryFirstMatchWins) {
    Headless::Session session;
    TestSupport::TempDir dir;
    const std::string hdInPublished = dir.write("Published/resources-iphonehd/a.png", "1");
    const std::string hdInManual = dir.write("ManualPublished/resources-iphonehd/b.png", "2");
    dir.write("ManualPublished/resources-iphonehd/a.png", "3"); // loses to Published
    const std::string sdOnly = dir.write("Published/resources-iphone/c.png", "4");
    const std::string bare = dir.write("Published/images/d.png", "5");
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoots({dir.path()});
    files->setSearchPaths({"Published", "ManualPublished"});
    files->setSearchResolutionsOrder({"resources-iphonehd"});

    EXPECT_EQ(files->fullPathForFilename("a.png"), hdInPublished);
    EXPECT_EQ(files->fullPathForFilename("b.png"), hdInManual);
    EXPECT_EQ(files->fullPathForFilename("c.png"), ""); // only in the other resolution set
    // This file lies in no resolution directory, so the search also has to try the bare path under
    // Published.
    EXPECT_EQ(files->fullPathForFilename("images/d.png"), bare);
    EXPECT_EQ(files->fullPathForFilename("missing.png"), "");

    files->setSearchResolutionsOrder({"resources-iphone"});
    // The same name gave an empty path above, so a miss must not be remembered once the order
    // changes.
    EXPECT_EQ(files->fullPathForFilename("c.png"), sdOnly);
    const auto data = files->getDataFromFile("c.png");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), "4");
}
