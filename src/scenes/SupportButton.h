#pragma once

#include "platform/base/Geometry.h"

namespace Platform {
class Menu;
class Node;
} // namespace Platform

namespace PiroFramework {

// The small gear in the title's top right corner that leads to the support scene. Only the
// one-item menu it creates is placed in the scene; the owner keeps this object.
class SupportButton {
public:
    static constexpr int kZOrder = 230;

    // Where the button goes and how large it is, for a window of `visible` design units, a
    // frame of `frame` pixels and the given safe area: taller screens (height over width of
    // 1.8277777 or more) get a slightly larger button a little further from the corner.
    struct Placement {
        Platform::Vec2 position;
        float scale;
    };
    Placement DefaultPlacement(const Platform::Size& visible, const Platform::Size& frame,
                               const Platform::Rect& safeArea) const;

    // Places the button on `parent` at its default place for this screen.
    void CreateDefaultPosition(Platform::Node* parent);
    // A one-item menu at `position`, the button scaled by `scale`, at z-order 230.
    void Create(Platform::Node* parent, const Platform::Vec2& position, float scale);
    // Fades to the support scene.
    void OnPushButton();

    Platform::Menu* GetMenu() const { return m_menu; }

private:
    float m_scale = 1.0f;             // divides the offsets and the button's scale
    Platform::Menu* m_menu = nullptr; // owned by the parent's child list
};

} // namespace PiroFramework
