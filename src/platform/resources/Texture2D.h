#pragma once

#include "platform/base/Geometry.h"
#include "platform/resources/Image.h"
#include "platform/resources/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A picture ready to draw. Shared: sprites, sprite frames and the texture cache hold
// std::shared_ptr<Texture2D>, and the backend texture is released when the last holder lets go.
// The pixels stay in memory so a texture can be uploaded to whichever backend is installed.
// Its content size in design units is its pixel size divided by the content scale factor
// in force when it was made.
class Texture2D {
public:
    Texture2D(Image image, float contentScaleFactor);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Decodes image bytes (PNG) into a texture of the given content scale; nullptr and a log
    // line when they do not decode.
    static std::shared_ptr<Texture2D> createWithData(const uint8_t* data, size_t size,
                                                     const std::string& what,
                                                     float contentScaleFactor);
    // The same at the content scale the texture cache loads pictures at.
    static std::shared_ptr<Texture2D> createWithData(const uint8_t* data, size_t size,
                                                     const std::string& what = "image data");
    static std::shared_ptr<Texture2D> createWithData(const std::vector<uint8_t>& data,
                                                     const std::string& what = "image data");

    int getPixelsWide() const { return m_image.getWidth(); }
    int getPixelsHigh() const { return m_image.getHeight(); }
    float getContentScaleFactor() const { return m_scale; }
    Size getContentSize() const; // design units
    const Image& getImage() const { return m_image; }

    // The backend's handle, created on first use.
    detail::TextureId backendId();

private:
    Image m_image;
    float m_scale;
    detail::TextureId m_id = 0;
    uint32_t m_generation = 0;
};

} // namespace Platform
