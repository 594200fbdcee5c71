#include "tests/framework/FrameworkTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/Png.h"

#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/Surface.h"

namespace ScenesTest {

namespace {

void WritePng(const std::string& path, int w, int h) {
    const std::vector<uint8_t> bytes = TestSupport::SolidPng(w, h, 0xc8c8c8c8);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace

HeadlessScene::HeadlessScene() {
    Platform::Director* director = Platform::Director::getInstance();
    director->getSurface()->setDesignResolutionSize(640, 960,
                                                    Platform::ResolutionPolicy::FixedHeight);
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/shogi-framework-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) {
        m_dir = name.data();
    }
    WritePng(m_dir + "/back.png", 64, 32);
    Platform::SpriteFrameCache::getInstance()->addSpriteFramesWithText(
        "texture back.png\nframe gameback.png 0 0 32 32\nframe titleback.png 32 0 32 32\n",
        m_dir + "/back.plist");
    m_scene = Platform::Scene::create();
    director->runWithScene(m_scene);
    Platform::Headless::step(0.0f);
}

HeadlessScene::~HeadlessScene() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

} // namespace ScenesTest
