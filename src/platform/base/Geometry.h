#pragma once

#include <cmath>
#include <cstdint>

namespace Platform {

// Small value types of the 2D layer. Unless a name says otherwise, lengths are design units
// and the y axis points up.

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr bool operator==(const Size& o) const {
        return width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

// An axis-aligned rectangle: origin is its lower-left corner in y-up spaces, its top-left
// corner where a comment says the rectangle is in picture coordinates (y down).
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }

    // Edges included, as a touch on the rim of a button counts as on the button.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(const Vec2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }

    // (this * o)(p) = this(o(p)): o is applied first.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        AffineTransform r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }

    AffineTransform inverted() const {
        const float det = a * d - b * c;
        if (det == 0.0f) {
            return {};
        }
        const float inv = 1.0f / det;
        AffineTransform r;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
        r.tx = (c * ty - d * tx) * inv;
        r.ty = (b * tx - a * ty) * inv;
        return r;
    }

    // The axis-aligned hull of a rectangle mapped by this transform.
    Rect applyToRect(const Rect& r) const {
        const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                           apply({r.getMaxX(), r.getMaxY()}), apply({r.getMinX(), r.getMaxY()})};
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (const Vec2& q : p) {
            minX = std::fmin(minX, q.x);
            maxX = std::fmax(maxX, q.x);
            minY = std::fmin(minY, q.y);
            maxY = std::fmax(maxY, q.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

} // namespace Platform
