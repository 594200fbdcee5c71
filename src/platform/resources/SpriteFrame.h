#pragma once

#include "platform/base/Geometry.h"

#include <memory>
#include <string>

namespace Platform {

class Texture2D;

// A named rectangle of a texture (a frame of a sprite sheet).
struct SpriteFrame {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rectInPixels; // origin top-left of the texture

    // Design units: pixel size divided by the texture's content scale factor.
    Size getContentSize() const;
};

} // namespace Platform
