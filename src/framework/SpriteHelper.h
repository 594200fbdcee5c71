#pragma once

#include "platform/base/Geometry.h"

namespace Platform {
class Label;
class Node;
} // namespace Platform

// Drawing helpers shared by the views and dialogs.
class SpriteHelper {
public:
    // A label in the game's rounded font at `fontSize` points, with no box, aligned left and
    // top, placed at (x, y) in the parent, coloured, added at `zOrder`. Null (with a log
    // line) when there is no parent.
    static Platform::Label* addLabelToParent(Platform::Node* parent, const char* text, int x, int y,
                                             int fontSize, int zOrder,
                                             const Platform::Color3B& color);
    // The same; the label argument is not used.
    static Platform::Label* addLabelToParent(Platform::Node* parent, Platform::Label* unused,
                                             const char* text, int x, int y, int fontSize,
                                             int zOrder, const Platform::Color3B& color);

    // The node's colour with red, green and blue multiplied by `factor` and truncated
    // (0.7 darkens a turn indicator to 70 percent). Results stay within 0..255.
    static Platform::Color3B GetColor(const Platform::Node* sprite, float factor);
    // The same for a colour: how a disabled button is dimmed (0.5 the menu button, 0.6 the
    // replay controls).
    static Platform::Color3B Dimmed(const Platform::Color3B& colour, float factor);
};
