#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Scene.h"

#include <memory>

namespace Platform {

// Replaces the running scene through a colour (black unless given): over the first half of
// the duration the old scene fades out to the colour, at the midpoint the old scene is
// released and the new one starts running (its updates, actions and touches), and over the
// second half the new scene fades in. Hand it to Director::replaceScene.
class TransitionFade : public Scene {
public:
    // Takes ownership of scene; nullptr when scene is nullptr (with a log line).
    static TransitionFade* create(float durationSec, Scene* scene,
                                  const Color3B& color = Color3B::black());
    ~TransitionFade() override;

    float getDuration() const { return m_durationSec; }
    float getElapsed() const { return m_elapsedSec; }
    // The old scene before the midpoint, the new one from then on.
    Scene* getShownScene() const;
    // The colour's opacity now: rises to 255 at the midpoint, then falls to 0.
    uint8_t getOverlayOpacity() const;

    void update(float dt) override;
    void draw(detail::Renderer& renderer, const AffineTransform& world, const Color3B& color,
              uint8_t opacity) override;

    // Used by the director.
    void setOutScene(std::unique_ptr<Scene> scene) { m_out = std::move(scene); }
    std::unique_ptr<Scene> takeOutScene() { return std::move(m_out); }
    std::unique_ptr<Scene> takeInScene() { return std::move(m_in); }
    Scene* getInScene() const { return m_in.get(); }
    bool isPastMidpoint() const { return m_pastMidpoint; }
    // Brings the transition to its end at once (a new scene change arrived).
    void finishNow();

private:
    TransitionFade(float durationSec, std::unique_ptr<Scene> scene, const Color3B& color);
    void advance();

    float m_durationSec;
    float m_elapsedSec = 0.0f;
    Color3B m_color;
    std::unique_ptr<Scene> m_out;
    std::unique_ptr<Scene> m_in;
    bool m_pastMidpoint = false;
    bool m_finished = false;
};

} // namespace Platform
