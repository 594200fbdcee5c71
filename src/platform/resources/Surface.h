#pragma once

#include "platform/base/Geometry.h"

#include <cstdint>

namespace Platform {

// How the design resolution is fitted to the frame.
// FixedWidth:  the design width spans the frame's width; the visible design height follows
//              from the frame's aspect ratio.
// FixedHeight: the design height spans the frame's height; the visible width follows.
// ShowAll:     the whole design fits inside the frame, letterboxed; visible = design.
enum class ResolutionPolicy : int32_t { FixedWidth, FixedHeight, ShowAll };

// Insets of the frame that the system covers (notch, rounded corners), in frame pixels.
struct SafeAreaInsets {
    float top = 0.0f;
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
};

// The drawing surface: the frame in pixels and how design units map onto it. The backend
// creates it with the window's size and installs it with Director::setSurface.
class Surface {
public:
    Surface(int framePixelWidth, int framePixelHeight);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    Size getFrameSize() const { return m_frame; } // pixels
    // The window was resized: the policy is applied again.
    void setFrameSize(int framePixelWidth, int framePixelHeight);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (for the fixed policies it grows along the free axis
    // so that it covers the whole frame).
    Size getDesignResolutionSize() const { return m_design; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    // The visible part of the design, in design units.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per design unit.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Where the design area lands in the frame, in pixels from the lower-left corner.
    Rect getViewportRect() const { return m_viewport; }

    void setSafeAreaInsets(const SafeAreaInsets& insets) { m_insets = insets; }
    // The visible rectangle minus the system's insets, in design units.
    Rect getSafeAreaRect() const;

    // Frame pixels (origin top-left, y down) to design units (y up), and back.
    Vec2 framePixelToDesign(float pixelX, float pixelY) const;
    Vec2 designToFramePixel(const Vec2& point) const;

private:
    void apply();

    Size m_frame;
    Size m_requestedDesign;
    Size m_design;
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    Rect m_viewport;
    SafeAreaInsets m_insets;
};

} // namespace Platform
