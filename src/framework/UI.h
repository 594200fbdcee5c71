#pragma once

#include <cstdint>

#include "platform/base/Geometry.h"

namespace Platform {
class Node;
}

// Places a node in its parent in one call.
class UI {
public:
    // Z-orders for nodes placed this way.
    enum Layer : int32_t {
        BACK = 0,
        MIDDLE = 100,
        FRONT = 200,
    };

    // Adds `child` to `parent` at the layer's z-order, at (x, y), scaled.
    static void draw(Platform::Node* parent, Platform::Node* child, float x, float y, float scale,
                     Layer layer);
    // The same at the centre of the visible area.
    static void drawCenter(Platform::Node* parent, Platform::Node* child, float scale, Layer layer);

    // The centre of the visible area in design units: (W / 2, H / 2).
    static Platform::Vec2 VisibleCentre();
};
