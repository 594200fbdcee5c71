#include "tests/scenes/ScenesTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <stb_image_write.h>

#include "platform/Director.h"
#include "platform/Scene.h"
#include "platform/SpriteFrameCache.h"
#include "platform/Surface.h"

namespace ScenesTest {

namespace {

void WritePng(const std::string& path, int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 200);
    std::vector<uint8_t> bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            const auto* p = static_cast<const uint8_t*>(data);
            out->insert(out->end(), p, p + size);
        },
        &bytes, w, h, 4, pixels.data(), w * 4);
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
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/shogi-scenes-XXXXXX";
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
