#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/services/Device.h"
#include "scenes/ModeSelectScene.h"
#include "scenes/SupportScene.h"
#include "scenes/TitleScene.h"
#include "scenes/WebPages.h"
#include "support/SceneQuery.h"
#include "tests/scenes/ScenesTestSupport.h"

namespace {

using ScenesTest::LaunchedGame;
using TestSupport::SceneQuery;

const char* kGear = "support/setting_w.png";
const char* kBack = "images/menu/button/back1.png";

// The gear sits in the top right corner: closer and smaller on screens up to about 16:9.
TEST(SupportButton, PlaceAndSizePerScreenRatio) {
    struct Case {
        int w, h;
        float insetBottom; // pixels
        // Distances of the gear's centre from the right and top edges of the visible area, in
        // scene units, not pixels.
        float fromRight, fromTop, scale;
    };
    // In the last case the inset of 54 pixels on a 1080 pixel wide frame becomes 54 * 640 / 1080 =
    // 32 units in a scene 640 units wide, so the gear is expected at 28 + 32 = 60 from the top.
    const Case cases[] = {
        {1080, 1920, 0, 34, 34, 0.1f},  // 16:9, r = 1.78
        {640, 960, 0, 34, 34, 0.1f},    // r = 1.5
        {1080, 2340, 0, 36, 28, 0.11f}, // r = 2.17
        {1080, 1974, 0, 36, 28, 0.11f}, // r = 1.8278, just over the line
        // The safe area's origin lifts with the bottom inset, and the button goes down by as
        // much (as the placement rule says).
        {1080, 2340, 54, 36, 28 + 32, 0.11f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Platform::SafeAreaInsets insets;
        insets.bottom = c.insetBottom;
        LaunchedGame game(c.w, c.h, insets);
        Platform::MenuItemImage* gear = game.Button(kGear);
        ASSERT_NE(gear, nullptr);
        const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
        const Platform::Vec2 centre = SceneQuery::centreInScene(gear);
        EXPECT_FLOAT_EQ(centre.x, visible.width - c.fromRight);
        // The height may be off by up to one unit, while x and scale must agree to float
        // precision.
        EXPECT_NEAR(centre.y, visible.height - c.fromTop, 1.0f);
        EXPECT_FLOAT_EQ(gear->getScale(), c.scale);
        // The order is read from the parent, since the menu holding the gear is what is sorted
        // among the title's other nodes.
        EXPECT_EQ(gear->getParent()->getLocalZOrder(), 230);
    }
}

TEST(SupportScene, PagesOpenAndBackReturnsToTheTitle) {
    for (const std::pair<int, int>& frame :
         {std::pair{480, 800}, std::pair{640, 960}, std::pair{1080, 1920}}) {
        LaunchedGame game(frame.first, frame.second);
        ASSERT_TRUE(game.TapButton(kGear));
        LaunchedGame::Settle();
        ASSERT_NE(game.Shown<SupportScene>(), nullptr);

        // The mode selection's back button at its place and size, top right, under a heading;
        // the meadow's flowers stand whole on the window's bottom edge, as on the title.
        const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
        Platform::MenuItemImage* back = game.Button(kBack);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(SceneQuery::centreInScene(back),
                  Platform::Vec2(visible.width / 2 + 220, visible.height / 2 + 428));
        EXPECT_FLOAT_EQ(back->getScale(), ModeSelectScene::ButtonScale(
                                              Platform::Director::getInstance()->getFrameSize()));
        EXPECT_NE(SceneQuery().findByPicture("support_heading.png"), nullptr);
        Platform::Sprite* meadow = SceneQuery().findByPicture("meadow.png");
        ASSERT_NE(meadow, nullptr);
        EXPECT_NEAR(SceneQuery::boxInScene(meadow).origin.y, 0.0f, 0.5f);

        for (const char* page : {"support/buttons/pp_e1.png", "support/buttons/license_e1.png",
                                 "support/buttons/support_e1.png"}) {
            ASSERT_TRUE(game.TapButton(page)) << page;
        }
        // Without a licence address of the build, the licence page of the resources.
        ASSERT_EQ(Platform::Device::openedUrls().size(), 3u);
        EXPECT_EQ(Platform::Device::openedUrls()[0], WebPages::PrivacyPolicyPage());
        EXPECT_EQ(Platform::Device::openedUrls()[1],
                  "file://" + std::string(SHOGI_RESOURCE_DIR) + "/Published/licenses.html");
        EXPECT_EQ(Platform::Device::openedUrls()[2], WebPages::SupportFormPage());
        // With one, that address.
        WebPages::SetLicensePage("https://example.com/licenses");
        ASSERT_TRUE(game.TapButton("support/buttons/license_e1.png"));
        WebPages::SetLicensePage("");
        EXPECT_EQ(Platform::Device::openedUrls().back(), "https://example.com/licenses");
        EXPECT_NE(game.Shown<SupportScene>(), nullptr);
        EXPECT_FALSE(Platform::Director::getInstance()->isInTransition());

        ASSERT_TRUE(game.TapButton(kBack));
        LaunchedGame::Settle();
        EXPECT_NE(game.Shown<TitleScene>(), nullptr);
    }
}

} // namespace
