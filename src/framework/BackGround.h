#pragma once

#include <string>

namespace Platform {
class Node;
class Sprite;
} // namespace Platform

namespace PiroFramework {

// The full-screen background of a scene or view: one sheet-frame sprite at the centre of the
// visible area, scaled by 2, at z-order 0 of its parent. Drawing again replaces it, so the
// parent never holds more than one background. Embedded in its owner; removes its sprite
// when the owner destroys it, so the parent must outlive it (or finalize() comes first).
class BackGround {
public:
    BackGround() = default;
    ~BackGround() { finalize(); }
    BackGround(const BackGround&) = delete;
    BackGround& operator=(const BackGround&) = delete;

    void init(Platform::Node* parent) { m_parent = parent; }
    void draw(const std::string& frameName) { drawBackGround(frameName); }
    void draw(Platform::Node* parent, const std::string& frameName);
    // The game's background frame "gameback.png".
    void draw() { drawBackGround(); }
    void drawBackGround() { drawBackGround("gameback.png"); }
    void drawBackGround(const std::string& frameName);
    // Removes the background; nothing when there is none.
    void finalize();

    // The title's meadow ("meadow.png", doubled like the sky) on the window's bottom edge of
    // `parent`, at z-order 0 over the sky: no flower is ever cut. Nothing when the frame is
    // missing.
    static void drawMeadow(Platform::Node* parent);

    Platform::Sprite* getSprite() const { return m_sprite; }

private:
    // The node the background is added to; owned by the scene graph, set by init or draw.
    Platform::Node* m_parent = nullptr;
    // The current background; owned by the parent's child list, forgotten when removed.
    Platform::Sprite* m_sprite = nullptr;
};

} // namespace PiroFramework
