#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace AssetGen {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    // "#rrggbb" or "#rrggbbaa"; black for anything else.
    static Color hex(const std::string& text);
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // factor < 1 darkens towards black, > 1 lightens towards white.
    Color shade(float factor) const;
    static Color mix(const Color& a, const Color& b, float t);
};

// A region given by its signed distance: negative inside, in drawing units. The bounding box
// (in the same units) limits the pixels that are visited.
struct Shape {
    std::function<float(float, float)> distance;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
};

// What colour a filled point gets.
using Paint = std::function<Color(float x, float y)>;
Paint solid(const Color& c);
// Linear from colour top at y0 to colour bottom at y1, clamped beyond.
Paint verticalGradient(const Color& top, float y0, const Color& bottom, float y1);

// An RGBA picture being drawn. Drawing units are pixels of the large resource set with y down;
// the canvas scale maps them to its own pixels (1.0 for the large set, 0.5 for the small one),
// so one drawing routine serves both sets. A transform stack moves and scales nested drawings.
class Canvas {
public:
    Canvas(int pixelWidth, int pixelHeight, float scale);

    int width() const { return m_width; }
    int height() const { return m_height; }
    float scale() const { return m_scale; }

    // Local drawing units: point p is drawn at offset + p * factor (in parent units).
    void pushTransform(float offsetX, float offsetY, float factor);
    void popTransform();
    // Maps a local point to canvas pixels, and a local length to pixels.
    void toPixels(float x, float y, float& px, float& py) const;
    float pixelsPerUnit() const;

    // Antialiased fill: each pixel is covered by the part of it inside the shape.
    void fill(const Shape& shape, const Paint& paint);
    void fill(const Shape& shape, const Color& color) { fill(shape, solid(color)); }

    // Blends colour over one pixel with the given coverage (0..1). Outside pixels are ignored.
    void blend(int x, int y, const Color& color, float coverage);
    // Multiplies the colour of every pixel by the factor, keeping alpha.
    void darken(float factor);

    // 8-bit straight-alpha RGBA, rows from the top.
    std::vector<uint8_t> rgba8() const;
    const float* pixel(int x, int y) const { return &m_pixels[(y * m_width + x) * 4]; }

private:
    struct Transform {
        float offsetX, offsetY, factor;
    };
    int m_width;
    int m_height;
    float m_scale;
    std::vector<float> m_pixels; // premultiplied RGBA
    std::vector<Transform> m_transforms;
};

} // namespace AssetGen
