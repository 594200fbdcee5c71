/*
 * Shows a texture, or a rectangle of one, as a node. The factories resolve a file name, frame name
 * or texture, then build the sprite and put it in the release pool. They and the setters meet in
 * setPicture, which stores the texture with its pixel rectangle and derives the content size; draw
 * turns these into one quad.
 */
#include "platform/scene/Sprite.h"

#include "platform/base/Log.h"
#include "platform/resources/Renderer.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/Texture2D.h"
#include "platform/resources/TextureCache.h"

namespace Platform {

// With the anchor at the centre, position, scale and rotation refer to the middle of the picture.
Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite* Sprite::create(const std::string& fileName) {
    std::shared_ptr<Texture2D> texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) {
        logf("Sprite", "no sprite: picture file %s missing", fileName.c_str());
        return nullptr;
    }
    Sprite* sprite = createWithTexture(texture);
    // Recorded afterwards because the texture factory knows only the texture, not the file it came
    // from.
    sprite->m_fileName = fileName;
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    const SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        logf("Sprite", "no sprite: sprite frame %s not loaded", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(*frame);
}

Sprite* Sprite::createWithSpriteFrame(const SpriteFrame& frame) {
    auto* sprite = new Sprite;
    sprite->setSpriteFrame(frame);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture2D> texture) {
    if (!texture) {
        log("Sprite", "no sprite: no texture given");
        return nullptr;
    }
    // The size is read before the call below, since the move there gives the texture away.
    const Rect whole(0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                     static_cast<float>(texture->getPixelsHigh()));
    return createWithTexture(std::move(texture), whole);
}

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture2D> texture, const Rect& rectInPixels) {
    if (!texture) {
        log("Sprite", "no sprite: no texture given");
        return nullptr;
    }
    auto* sprite = new Sprite;
    sprite->setPicture(std::move(texture), rectInPixels);
    sprite->autorelease();
    return sprite;
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    const SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        logf("Sprite", "sprite frame %s not loaded; picture unchanged", frameName.c_str());
        return false;
    }
    setSpriteFrame(*frame);
    return true;
}

void Sprite::setSpriteFrame(const SpriteFrame& frame) {
    setPicture(frame.texture, frame.rectInPixels);
    // setPicture leaves both names alone, so its callers keep them in step with the picture; a
    // frame name and a file name are not held together.
    m_frameName = frame.name;
    m_fileName.clear();
}

void Sprite::setTexture(std::shared_ptr<Texture2D> texture) {
    if (!texture) {
        // A null texture is ignored and the present picture stays, names included.
        return;
    }
    const Rect whole(0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                     static_cast<float>(texture->getPixelsHigh()));
    setPicture(std::move(texture), whole);
    m_frameName.clear();
    m_fileName.clear();
}

void Sprite::setPicture(std::shared_ptr<Texture2D> texture, const Rect& rectInPixels) {
    m_texture = std::move(texture);
    m_rectInPixels = rectInPixels;
    // With a scale factor of 2, a rectangle of 200 by 100 pixels gives a content size of 100 by
    // 50. Without a texture the pixel size is taken as it is.
    const float scale = m_texture ? m_texture->getContentScaleFactor() : 1.0f;
    setContentSize(Size(rectInPixels.size.width / scale, rectInPixels.size.height / scale));
}

void Sprite::draw(detail::Renderer& renderer, const AffineTransform& world, const Color3B& color,
                  uint8_t opacity) {
    // The rectangle picks the source pixels, while the content size and world decide how large the
    // quad appears.
    if (m_texture) {
        renderer.addQuad(m_texture.get(), m_rectInPixels, world, getContentSize(), color, opacity,
                         this);
    }
}

} // namespace Platform
