/*
 * Holds pictures as four bytes per pixel, either blank at a given size or decoded from an encoded
 * file in memory by stb_image.
 */
#include "platform/resources/Image.h"

#include "platform/base/Log.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace Platform {

// A negative dimension counts as 0 and leaves no pixels; otherwise everything starts as
// transparent black.
Image::Image(int width, int height)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4, 0) {}

bool Image::loadFromMemory(const uint8_t* data, size_t size, const std::string& what) {
    // stb_image takes the length as an int, so larger buffers are refused. Any failure returns
    // before the members change, keeping the previous picture.
    if (data == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        logf("Image", "cannot decode %s: %zu bytes", what.c_str(), size);
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, STBI_rgb_alpha);
    if (pixels == nullptr) {
        logf("Image", "cannot decode %s: %s", what.c_str(), stbi_failure_reason());
        return false;
    }
    m_width = w;
    m_height = h;
    m_pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

} // namespace Platform
