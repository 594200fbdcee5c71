#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Pixels in memory: 8-bit RGBA, rows from the top, no padding.
class Image {
public:
    Image() = default;
    Image(int width, int height); // transparent black

    // Decodes PNG (or any format stb_image reads) bytes. On failure logs the reason under
    // "Image", returns false and leaves this image unchanged.
    [[nodiscard]] bool loadFromMemory(const uint8_t* data, size_t size, const std::string& what);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool isEmpty() const { return m_width <= 0 || m_height <= 0; }
    const std::vector<uint8_t>& getPixels() const { return m_pixels; }
    std::vector<uint8_t>& getPixels() { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};

} // namespace Platform
