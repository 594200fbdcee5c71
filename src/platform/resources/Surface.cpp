/*
 * Works out how design units map onto frame pixels and converts points both ways. The constructor
 * and the two size setters store their input and run apply(), which derives scale, design size and
 * viewport; the conversions and the safe area only read those results. The requested design is
 * kept apart from the derived one, so every resize starts from the request and not from an earlier
 * result.
 */
#include "platform/resources/Surface.h"

#include <algorithm>

namespace Platform {

Surface::Surface(int framePixelWidth, int framePixelHeight) {
    // At least one pixel each way, so that apply() gets no zero scale to divide by.
    m_frame = Size(static_cast<float>(std::max(framePixelWidth, 1)),
                   static_cast<float>(std::max(framePixelHeight, 1)));
    // Until a design resolution is set, one design unit is one pixel.
    m_requestedDesign = m_frame;
    apply();
}

void Surface::setFrameSize(int framePixelWidth, int framePixelHeight) {
    m_frame = Size(static_cast<float>(std::max(framePixelWidth, 1)),
                   static_cast<float>(std::max(framePixelHeight, 1)));
    apply();
}

void Surface::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A bad size is ignored as a whole: the policy keeps its old value too.
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    m_requestedDesign = Size(width, height);
    m_policy = policy;
    apply();
}

void Surface::apply() {
    // For a 1200x600 frame and a 400x300 design, sx is 3 and sy is 2. FixedWidth gives scale 3 and
    // a 400x200 design, FixedHeight scale 2 and 600x300, ShowAll scale 2 and 400x300 with an
    // 800x600 viewport at (200, 0).
    const float sx = m_frame.width / m_requestedDesign.width;
    const float sy = m_frame.height / m_requestedDesign.height;
    switch (m_policy) {
    case ResolutionPolicy::FixedWidth:
        m_scaleX = m_scaleY = sx;
        m_design = Size(m_requestedDesign.width, m_frame.height / sx);
        break;
    case ResolutionPolicy::FixedHeight:
        m_scaleX = m_scaleY = sy;
        m_design = Size(m_frame.width / sy, m_requestedDesign.height);
        break;
    case ResolutionPolicy::ShowAll:
        m_scaleX = m_scaleY = std::min(sx, sy);
        m_design = m_requestedDesign;
        break;
    }
    const float w = m_design.width * m_scaleX;
    const float h = m_design.height * m_scaleY;
    m_viewport = Rect((m_frame.width - w) * 0.5f, (m_frame.height - h) * 0.5f, w, h);
}

Size Surface::getVisibleSize() const {
    return m_design;
}

Vec2 Surface::getVisibleOrigin() const {
    return Vec2(0.0f, 0.0f);
}

Rect Surface::getSafeAreaRect() const {
    const float left = m_insets.left / m_scaleX;
    const float right = m_insets.right / m_scaleX;
    const float top = m_insets.top / m_scaleY;
    const float bottom = m_insets.bottom / m_scaleY;
    const Vec2 origin = getVisibleOrigin();
    // The bottom inset moves the origin because design y points up. Insets larger than the design
    // give an empty size, not a negative one.
    return Rect(origin.x + left, origin.y + bottom, std::max(0.0f, m_design.width - left - right),
                std::max(0.0f, m_design.height - top - bottom));
}

Vec2 Surface::framePixelToDesign(float pixelX, float pixelY) const {
    // In the ShowAll example, pixel (1000, 0) becomes (400, 300). Pixels in the letterbox bars
    // give points outside the design.
    const float fromBottom = m_frame.height - pixelY;
    return Vec2((pixelX - m_viewport.origin.x) / m_scaleX,
                (fromBottom - m_viewport.origin.y) / m_scaleY);
}

Vec2 Surface::designToFramePixel(const Vec2& point) const {
    const float x = point.x * m_scaleX + m_viewport.origin.x;
    const float yUp = point.y * m_scaleY + m_viewport.origin.y;
    return Vec2(x, m_frame.height - yUp);
}

} // namespace Platform
