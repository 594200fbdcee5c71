/*
 * Pairs decoded pixels with a backend texture made from them on demand. backendId() compares the
 * stored generation with the current one, forgets a handle of an earlier backend and uploads
 * again. The destructor makes the same comparison, so an id is not released on a backend that did
 * not issue it.
 */
#include "platform/resources/Texture2D.h"

#include "platform/resources/TextureCache.h"

namespace Platform {

// A scale of zero or less becomes 1, so getContentSize() can divide by it.
Texture2D::Texture2D(Image image, float contentScaleFactor)
    : m_image(std::move(image)), m_scale(contentScaleFactor > 0.0f ? contentScaleFactor : 1.0f) {}

Texture2D::~Texture2D() {
    if (m_id != 0 && m_generation == detail::renderBackendGeneration()) {
        detail::renderBackend().releaseTexture(m_id);
    }
}

std::shared_ptr<Texture2D> Texture2D::createWithData(const uint8_t* data, size_t size,
                                                     const std::string& what,
                                                     float contentScaleFactor) {
    Image image;
    if (!image.loadFromMemory(data, size, what)) {
        return nullptr;
    }
    return std::make_shared<Texture2D>(std::move(image), contentScaleFactor);
}

std::shared_ptr<Texture2D> Texture2D::createWithData(const uint8_t* data, size_t size,
                                                     const std::string& what) {
    // The scale is read now and stored in the texture; later changes in the cache do not resize
    // it.
    return createWithData(data, size, what, TextureCache::getInstance()->getContentScaleFactor());
}

std::shared_ptr<Texture2D> Texture2D::createWithData(const std::vector<uint8_t>& data,
                                                     const std::string& what) {
    return createWithData(data.data(), data.size(), what);
}

Size Texture2D::getContentSize() const {
    return {static_cast<float>(m_image.getWidth()) / m_scale,
            static_cast<float>(m_image.getHeight()) / m_scale};
}

detail::TextureId Texture2D::backendId() {
    if (m_generation != detail::renderBackendGeneration()) {
        // Dropped without a release, because the backend that issued it has been replaced.
        m_id = 0;
        m_generation = detail::renderBackendGeneration();
    }
    // If createTexture returns 0, as the backend that draws nothing does, the upload is tried
    // again at the next call. An empty image stays at 0.
    if (m_id == 0 && !m_image.isEmpty()) {
        m_id = detail::renderBackend().createTexture(m_image.getPixels().data(), m_image.getWidth(),
                                                     m_image.getHeight());
    }
    return m_id;
}

} // namespace Platform
