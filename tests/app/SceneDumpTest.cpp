// The scene dump of scripted runs: one shown item a line, whatever its text holds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/resources/FileUtils.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneDump.h"

namespace {

TEST(SceneDump, EveryLabelIsOneLineWithItsBreaksWrittenOut) {
    Platform::Headless::Session session;
    Platform::FileUtils::getInstance()->setResourceRoots({SHOGI_RESOURCE_DIR});
    Platform::Scene* scene = Platform::Scene::create();
    // The first text holds a real line break, the second a backslash followed by the letter n, and
    // the third neither. The dump must keep the first two apart.
    const char* const texts[] = {"おとなも\nこどもも", "a\\nb", "一行"};
    float y = 100;
    for (const char* text : texts) {
        Platform::Label* label =
            Platform::Label::createWithTTF(text, "fonts/MPLUSRounded1c-Regular.ttf", 24);
        label->setPosition(320, y);
        y += 100;
        scene->addChild(label);
    }
    Platform::Director::getInstance()->runWithScene(scene);
    Platform::Headless::step(1.0f / 60);

    std::vector<std::string> lines;
    std::istringstream in(Platform::dumpShownScene());
    // getline splits at real line breaks, so one that was not written out would give a fourth line
    // and fail the count below.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("label ", 0), 0u) << line;
    }
    // In the dump the break has become a backslash and an n.
    EXPECT_NE(lines[0].find(" おとなも\\nこどもも"), std::string::npos) << lines[0];
    // The backslash of the text itself is doubled, so it cannot be read as a break.
    EXPECT_NE(lines[1].find(" a\\\\nb"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(" 一行"), std::string::npos) << lines[2];
}

} // namespace
