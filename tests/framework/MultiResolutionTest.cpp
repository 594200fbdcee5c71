/*
 * Runs the resolution setup on a table of window sizes and reads back what it left in three
 * places: the policy on the surface, the content scale on the director, and the search paths and
 * picture folder in the file utilities. Each case opens its own headless session, which ends
 * before the next one begins.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/MultiResolution.h"
#include "platform/backend/headless/Headless.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/Surface.h"
#include "platform/scene/Director.h"

namespace {

using Platform::ResolutionPolicy;

TEST(MultiResolution, EachFrameGetsItsPolicyPictureSetAndVisibleSize) {
    struct Case {
        int frameW, frameH;
        ResolutionPolicy policy;
        const char* directory;
        float contentScale;
        float visibleW, visibleH;
    };
    // The kept side sets the scale and the other follows: 768 x 1024 is scaled by 1024 / 960,
    // which leaves 768 / 1.0667 = 720 across. Frames narrower in proportion than 640:960 keep the
    // width, the others the height.
    const Case cases[] = {
        {640, 960, ResolutionPolicy::FixedHeight, "resources-iphonehd", 1.0f, 640, 960},
        {1080, 1920, ResolutionPolicy::FixedWidth, "resources-iphonehd", 1.0f, 640, 1920 / 1.6875f},
        {480, 800, ResolutionPolicy::FixedWidth, "resources-iphone", 0.5f, 640, 800 / 0.75f},
        {768, 1024, ResolutionPolicy::FixedHeight, "resources-iphonehd", 1.0f, 720, 960},
        // Wider than the design and short: the height limits, and it is below 960.
        {1024, 768, ResolutionPolicy::FixedHeight, "resources-iphone", 0.5f, 1280, 960},
        // Tall but narrower than 640: fixed width, small set.
        {600, 1200, ResolutionPolicy::FixedWidth, "resources-iphone", 0.5f, 640, 1280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.frameH));
        Platform::Headless::Session session(Platform::Headless::Options{c.frameW, c.frameH, {}});
        Platform::Director* director = Platform::Director::getInstance();
        PiroFramework::MultiResolution::GetInstance()->SetResolution(director->getSurface());

        EXPECT_EQ(director->getSurface()->getResolutionPolicy(), c.policy);
        EXPECT_EQ(director->getContentScaleFactor(), c.contentScale);
        EXPECT_FLOAT_EQ(director->getVisibleSize().width, c.visibleW);
        EXPECT_FLOAT_EQ(director->getVisibleSize().height, c.visibleH);
        Platform::FileUtils* files = Platform::FileUtils::getInstance();
        EXPECT_EQ(files->getSearchPaths(),
                  (std::vector<std::string>{"Published", "ManualPublished"}));
        EXPECT_EQ(files->getSearchResolutionsOrder(), std::vector<std::string>{c.directory});
    }
}

TEST(MultiResolution, WithoutASurfaceNothingChanges) {
    Platform::Headless::Session session;
    // Sets a known scale first, so the check after the null call compares with a value chosen
    // here.
    Platform::Director::getInstance()->setContentScaleFactor(1.0f);
    PiroFramework::MultiResolution::GetInstance()->SetResolution(nullptr);
    EXPECT_EQ(Platform::Director::getInstance()->getContentScaleFactor(), 1.0f);
    EXPECT_TRUE(Platform::FileUtils::getInstance()->getSearchPaths().empty());
}

} // namespace
