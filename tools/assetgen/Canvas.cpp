/*
 * Rasterises shapes given as signed distances into a float RGBA buffer and converts it to 8-bit
 * pixels. fill maps each pixel centre back through the top transform, turns the distance there
 * into coverage, asks the paint for a colour and hands both to blend. The buffer holds
 * premultiplied colour while Color is straight, so blend multiplies by alpha on the way in and
 * rgba8 divides on the way out.
 */
#include "assetgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace AssetGen {

namespace {

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

} // namespace

Color Color::hex(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return {};
    }
    const unsigned long value = std::strtoul(text.c_str() + 1, nullptr, 16);
    Color c;
    // With nine characters the lowest byte is alpha; with seven, alpha keeps its default of 1.
    // "#ff8000" gives r = 1, g = 128/255 and b = 0.
    if (text.size() == 9) {
        c.r = ((value >> 24) & 0xff) / 255.0f;
        c.g = ((value >> 16) & 0xff) / 255.0f;
        c.b = ((value >> 8) & 0xff) / 255.0f;
        c.a = (value & 0xff) / 255.0f;
    } else {
        c.r = ((value >> 16) & 0xff) / 255.0f;
        c.g = ((value >> 8) & 0xff) / 255.0f;
        c.b = (value & 0xff) / 255.0f;
    }
    return c;
}

Color Color::shade(float factor) const {
    if (factor <= 1.0f) {
        return {r * factor, g * factor, b * factor, a};
    }
    // A factor of 1.25 moves each channel a quarter of the way to white, 0.4 becoming 0.55; from 2
    // upwards the result is white.
    const float t = std::min(1.0f, factor - 1.0f);
    return {r + (1.0f - r) * t, g + (1.0f - g) * t, b + (1.0f - b) * t, a};
}

Color Color::mix(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

Paint solid(const Color& c) {
    return [c](float, float) { return c; };
}

Paint verticalGradient(const Color& top, float y0, const Color& bottom, float y1) {
    return [=](float, float y) {
        // Equal ends would divide by zero, so they give the top colour everywhere. From 10 to 30,
        // y = 15 gives t = 0.25.
        const float t = y1 == y0 ? 0.0f : clamp01((y - y0) / (y1 - y0));
        return Color::mix(top, bottom, t);
    };
}

Canvas::Canvas(int pixelWidth, int pixelHeight, float scale)
    : m_width(pixelWidth), m_height(pixelHeight), m_scale(scale),
      m_pixels(static_cast<size_t>(pixelWidth) * pixelHeight * 4, 0.0f) {
    // The identity entry at the bottom is never popped, so back() is valid at any time.
    m_transforms.push_back({0.0f, 0.0f, 1.0f});
}

void Canvas::pushTransform(float offsetX, float offsetY, float factor) {
    const Transform& t = m_transforms.back();
    // Offsets are scaled by the parent: offset 10 and factor 2, then a push of 5 and 0.5, give
    // offset 20 and factor 1.
    m_transforms.push_back(
        {t.offsetX + offsetX * t.factor, t.offsetY + offsetY * t.factor, t.factor * factor});
}

void Canvas::popTransform() {
    if (m_transforms.size() > 1) {
        m_transforms.pop_back();
    }
}

void Canvas::toPixels(float x, float y, float& px, float& py) const {
    const Transform& t = m_transforms.back();
    px = (t.offsetX + x * t.factor) * m_scale;
    py = (t.offsetY + y * t.factor) * m_scale;
}

float Canvas::pixelsPerUnit() const {
    return m_transforms.back().factor * m_scale;
}

void Canvas::fill(const Shape& shape, const Paint& paint) {
    const Transform& t = m_transforms.back();
    const float k = t.factor * m_scale; // pixels per local unit
    // The box is widened by a pixel for the soft edge and clipped to the canvas. A shape wholly
    // outside leaves an empty range.
    const int x0 = std::max(
        0, static_cast<int>(std::floor((t.offsetX + shape.minX * t.factor) * m_scale)) - 1);
    const int y0 = std::max(
        0, static_cast<int>(std::floor((t.offsetY + shape.minY * t.factor) * m_scale)) - 1);
    const int x1 =
        std::min(m_width - 1,
                 static_cast<int>(std::ceil((t.offsetX + shape.maxX * t.factor) * m_scale)) + 1);
    const int y1 =
        std::min(m_height - 1,
                 static_cast<int>(std::ceil((t.offsetY + shape.maxY * t.factor) * m_scale)) + 1);
    for (int py = y0; py <= y1; ++py) {
        // The inverse of toPixels at the pixel centre, so scale and factor must not be zero.
        const float ly = ((py + 0.5f) / m_scale - t.offsetY) / t.factor;
        for (int px = x0; px <= x1; ++px) {
            const float lx = ((px + 0.5f) / m_scale - t.offsetX) / t.factor;
            // The distance in pixels becomes coverage: 0.5 on the edge, 1 from half a pixel
            // inside, 0 from half a pixel outside.
            const float coverage = clamp01(0.5f - shape.distance(lx, ly) * k);
            if (coverage > 0.0f) {
                blend(px, py, paint(lx, ly), coverage);
            }
        }
    }
}

void Canvas::blend(int x, int y, const Color& color, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    float* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    const float a = clamp01(color.a * coverage);
    const float keep = 1.0f - a;
    // Source-over with premultiplied storage: red at alpha 0.5 on an empty pixel stores (0.5, 0,
    // 0, 0.5).
    p[0] = color.r * a + p[0] * keep;
    p[1] = color.g * a + p[1] * keep;
    p[2] = color.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::darken(float factor) {
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] *= factor;
        m_pixels[i + 1] *= factor;
        m_pixels[i + 2] *= factor;
    }
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(m_pixels.size());
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        const float a = clamp01(m_pixels[i + 3]);
        for (int c = 0; c < 3; ++c) {
            // Stored 0.25 at alpha 0.5 becomes 0.5 and is written as 128. Fully transparent pixels
            // become black, avoiding a division by zero.
            const float v = a > 0.0f ? clamp01(m_pixels[i + c] / a) : 0.0f;
            out[i + c] = static_cast<uint8_t>(std::lround(v * 255.0f));
        }
        out[i + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
    return out;
}

} // namespace AssetGen
