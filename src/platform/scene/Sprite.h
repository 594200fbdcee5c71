#pragma once

#include "platform/resources/SpriteFrame.h"
#include "platform/scene/Node.h"

#include <memory>
#include <string>

namespace Platform {

class Texture2D;

// A picture: a whole texture or a rectangle of one (a sheet frame). Its content size is the
// picture's pixel size divided by the texture's content scale factor; its anchor the centre.
// The create functions return a node in the release pool (see Node), or nullptr and a log
// line when the file or frame does not exist.
class Sprite : public Node {
public:
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(const SpriteFrame& frame);
    static Sprite* createWithTexture(std::shared_ptr<Texture2D> texture);
    // rectInPixels: origin top-left of the texture.
    static Sprite* createWithTexture(std::shared_ptr<Texture2D> texture, const Rect& rectInPixels);

    // Shows another frame / texture; false (picture unchanged, log line) when it is missing.
    bool setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(const SpriteFrame& frame);
    void setTexture(std::shared_ptr<Texture2D> texture);

    Texture2D* getTexture() const { return m_texture.get(); }
    std::shared_ptr<Texture2D> getTextureShared() const { return m_texture; }
    const Rect& getTextureRect() const { return m_rectInPixels; }
    // What the picture came from, for tests and logs: the frame name or the file name given
    // to create (empty for a texture).
    const std::string& getSpriteFrameName() const { return m_frameName; }
    const std::string& getFileName() const { return m_fileName; }

    void draw(detail::Renderer& renderer, const AffineTransform& world, const Color3B& color,
              uint8_t opacity) override;

protected:
    Sprite();
    void setPicture(std::shared_ptr<Texture2D> texture, const Rect& rectInPixels);

    std::shared_ptr<Texture2D> m_texture;
    Rect m_rectInPixels;
    std::string m_frameName;
    std::string m_fileName;
};

} // namespace Platform
