#pragma once

#include <map>
#include <memory>
#include <string>

namespace Platform {

class Texture2D;

// Textures loaded from picture files, keyed by the full path the file search found. Holds a
// share of each texture until removeAllTextures (the director's end).
class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a picture file (PNG), loaded on first use; nullptr and a log line when
    // no file is found or it does not decode.
    std::shared_ptr<Texture2D> addImage(const std::string& fileName);
    // The same for a full path found already.
    std::shared_ptr<Texture2D> addImageFromPath(const std::string& fullPath);
    void removeAllTextures() { m_textures.clear(); }

    // The content scale of the pictures loaded from now on: their pixels per design unit. The
    // director passes its content scale factor on here.
    void setContentScaleFactor(float factor) { m_contentScale = factor; }
    float getContentScaleFactor() const { return m_contentScale; }
    size_t getTextureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::map<std::string, std::shared_ptr<Texture2D>> m_textures;
    float m_contentScale = 1.0f;
};

} // namespace Platform
