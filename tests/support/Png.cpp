/*
 * Builds RGBA pixels in memory and has stb_image_write encode them into a byte vector, without
 * touching the disk.
 */
#include "Png.h"

#include <stb_image_write.h>

namespace TestSupport {

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> bytes;
    // The callback appends, so the output may come in several pieces. The last argument is the row
    // stride: 4 bytes per pixel, no padding.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            const auto* p = static_cast<const uint8_t*>(data);
            out->insert(out->end(), p, p + size);
        },
        &bytes, w, h, 4, rgba.data(), w * 4);
    return bytes;
}

std::vector<uint8_t> SolidPng(int w, int h, uint32_t rgba) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // The highest byte is red: 0xff8000ff gives ff, 80, 00, ff.
        pixels[i] = static_cast<uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
        pixels[i + 3] = static_cast<uint8_t>(rgba);
    }
    return EncodePng(pixels, w, h);
}

} // namespace TestSupport
