/*
 * Draws one picture as a grid of three by three quads, so that it can be stretched without
 * distorting its corners. The factories find a texture or a loaded sprite frame, then store the
 * texture rectangle and m_centre in pixels, with the centre clamped into the picture. On each
 * call, draw works out the source cuts in pixels and the destination cuts in design units from the
 * current content size, so a resize needs no other step.
 */
#include "platform/scene/NineSliceSprite.h"

#include "platform/base/Log.h"
#include "platform/resources/Renderer.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/Texture2D.h"
#include "platform/resources/TextureCache.h"

#include <algorithm>

namespace Platform {

namespace {

Rect scaled(const Rect& r, float factor) {
    return Rect(r.origin.x * factor, r.origin.y * factor, r.size.width * factor,
                r.size.height * factor);
}

// The centre rectangle clamped into a w x h picture.
Rect clampCentre(const Rect& c, float w, float h) {
    // Clamping the origin first keeps w - x from going negative, as std::clamp needs its lower
    // bound not above the upper; w and h must not be negative either. With w = 100, x = 80 and
    // width 50, the width becomes 20.
    const float x = std::clamp(c.origin.x, 0.0f, w);
    const float y = std::clamp(c.origin.y, 0.0f, h);
    return Rect(x, y, std::clamp(c.size.width, 0.0f, w - x),
                std::clamp(c.size.height, 0.0f, h - y));
}

} // namespace

NineSliceSprite* NineSliceSprite::create(const std::string& fileName, const Rect& textureRect,
                                         const Rect& centreRect) {
    std::shared_ptr<Texture2D> texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) {
        logf("Sprite", "no nine-slice sprite: picture file %s missing", fileName.c_str());
        return nullptr;
    }
    const float scale = texture->getContentScaleFactor();
    Rect rect = scaled(textureRect, scale);
    // Trims a rectangle that runs past the far edge: x 200 and width 100 in a 256 pixel texture
    // leave 56. The origin is taken as given.
    rect.size.width = std::min(rect.size.width, texture->getPixelsWide() - rect.origin.x);
    rect.size.height = std::min(rect.size.height, texture->getPixelsHigh() - rect.origin.y);
    auto* sprite = new NineSliceSprite;
    sprite->setPicture(texture, rect);
    sprite->m_fileName = fileName;
    sprite->m_centre = clampCentre(scaled(centreRect, scale), rect.size.width, rect.size.height);
    sprite->autorelease();
    return sprite;
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName,
                                                            const Rect& centreRect) {
    const SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        logf("Sprite", "no nine-slice sprite: sprite frame %s not loaded", frameName.c_str());
        return nullptr;
    }
    auto* sprite = new NineSliceSprite;
    sprite->setSpriteFrame(*frame);
    // The frame's rectangle is already in pixels but centreRect is in design units; at scale 2 an
    // x of 10 becomes 20.
    const float scale = frame->texture->getContentScaleFactor();
    sprite->m_centre = clampCentre(scaled(centreRect, scale), frame->rectInPixels.size.width,
                                   frame->rectInPixels.size.height);
    sprite->autorelease();
    return sprite;
}

void NineSliceSprite::draw(detail::Renderer& renderer, const AffineTransform& world,
                           const Color3B& color, uint8_t opacity) {
    if (!m_texture) {
        return;
    }
    const float scale = m_texture->getContentScaleFactor();
    const Rect& tr = m_rectInPixels;
    // Source columns and rows in pixels (rows from the top).
    const float srcX[4] = {0.0f, m_centre.getMinX(), m_centre.getMaxX(), tr.size.width};
    const float srcY[4] = {0.0f, m_centre.getMinY(), m_centre.getMaxY(), tr.size.height};
    // Destination edges in design units (columns from the left, rows from the bottom).
    const Size size = getContentSize();
    float left = srcX[1] / scale, right = (srcX[3] - srcX[2]) / scale;
    float top = srcY[1] / scale, bottom = (srcY[3] - srcY[2]) / scale;
    // Borders too wide for the content shrink in proportion: 20 + 20 in a width of 30 gives f =
    // 0.75 and 15 each, leaving no middle. The second test prevents a division by zero.
    if (left + right > size.width && left + right > 0.0f) {
        const float f = size.width / (left + right);
        left *= f;
        right *= f;
    }
    if (top + bottom > size.height && top + bottom > 0.0f) {
        const float f = size.height / (top + bottom);
        top *= f;
        bottom *= f;
    }
    const float dstX[4] = {0.0f, left, size.width - right, size.width};
    // Falls from top to bottom because y points up: height 100 with borders of 20 gives 100, 80,
    // 20, 0.
    const float dstY[4] = {size.height, size.height - top, bottom, 0.0f}; // matches srcY rows
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect src(tr.origin.x + srcX[col], tr.origin.y + srcY[row],
                           srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
            // The origin is the lower edge, dstY[row + 1]; subtracting it from dstY[row] gives a
            // height that is not negative.
            const Rect dst(dstX[col], dstY[row + 1], dstX[col + 1] - dstX[col],
                           dstY[row] - dstY[row + 1]);
            // A centre that touches the picture's edge leaves a row or column without pixels.
            if (src.size.width <= 0.0f || src.size.height <= 0.0f) {
                continue;
            }
            renderer.addQuad(m_texture.get(), src, world, dst, color, opacity, this);
        }
    }
}

} // namespace Platform
