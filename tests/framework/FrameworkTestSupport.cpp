/*
 * Gives the fixture a sheet of two named frames, then a running scene, before a test body starts.
 */
#include "tests/framework/FrameworkTestSupport.h"

#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"

namespace ScenesTest {

HeadlessScene::HeadlessScene() {
    m_dir.writePng("back.png", 64, 32, 0xc8c8c8c8);
    // The frames are the left and right halves of the 64 x 32 picture.
    Platform::SpriteFrameCache::getInstance()->addSpriteFramesWithText(
        "texture back.png\nframe gameback.png 0 0 32 32\nframe titleback.png 32 0 32 32\n",
        m_dir.file("back.plist"));
    m_scene = Platform::Scene::create();
    Platform::Director::getInstance()->runWithScene(m_scene);
    Platform::Headless::step(0.0f);
}

} // namespace ScenesTest
