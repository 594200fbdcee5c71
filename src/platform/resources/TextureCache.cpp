/*
 * Loads each picture file on first request and hands out shared textures afterwards. addImage
 * resolves a name to a full path, and addImageFromPath looks that path up in the map before it
 * reads and decodes the file.
 */
#include "platform/resources/TextureCache.h"

#include "platform/base/Log.h"
#include "platform/resources/FileUtils.h"
#include "platform/resources/Texture2D.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace Platform {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache;
    return cache;
}

std::shared_ptr<Texture2D> TextureCache::addImage(const std::string& fileName) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        logf("Texture", "picture file not found: %s", fileName.c_str());
        return nullptr;
    }
    return addImageFromPath(path);
}

std::shared_ptr<Texture2D> TextureCache::addImageFromPath(const std::string& fullPath) {
    auto it = m_textures.find(fullPath);
    if (it != m_textures.end()) {
        // A cached texture keeps the content scale it was loaded with, even if the factor has
        // changed since.
        return it->second;
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        logf("Texture", "cannot read picture file %s", fullPath.c_str());
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::shared_ptr<Texture2D> texture =
        Texture2D::createWithData(bytes.data(), bytes.size(), fullPath, m_contentScale);
    // Failures are not cached, so the next request reads the file again.
    if (texture) {
        m_textures.emplace(fullPath, texture);
    }
    return texture;
}

} // namespace Platform
