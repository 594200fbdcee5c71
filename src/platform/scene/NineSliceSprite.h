#pragma once

#include "platform/scene/Sprite.h"

namespace Platform {

// A picture cut into nine pieces by a centre rectangle: drawn at any content size, the
// corners keep their size, the edges stretch along one axis and the centre along both
// (when the content is smaller than two corners, the corners shrink to fit).
// Rectangles are in the picture's design units (pixels / content scale factor) with the
// origin at the picture's top-left; the centre rectangle is relative to the texture
// rectangle.
class NineSliceSprite : public Sprite {
public:
    static NineSliceSprite* create(const std::string& fileName, const Rect& textureRect,
                                   const Rect& centreRect);
    static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& centreRect);

    const Rect& getCentreRect() const { return m_centre; }
    // Sets the drawn size (content size), as setContentSize does.
    void setPreferredSize(const Size& size) { setContentSize(size); }

    void draw(detail::Renderer& renderer, const AffineTransform& world, const Color3B& color,
              uint8_t opacity) override;

private:
    NineSliceSprite() = default;
    Rect m_centre; // pixels, relative to the texture rectangle, origin top-left
};

} // namespace Platform
