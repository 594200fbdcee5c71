#pragma once

#include "platform/base/Geometry.h"

namespace Platform {
class Label;
class Node;
} // namespace Platform

namespace PirotanShogi {

// The sign that the CPU is still thinking once its pause is over: a small balloon
// "かんがえちゅう" with three dots that come and go one after the other, at the left end of
// the top player's hand row and turned like the rest of the top side. Drawn over the hand
// pieces; there are rarely four kinds in that hand while the CPU thinks, so it seldom
// covers one.
class ThinkingView {
public:
    // Seconds for the dots to come one by one and go together.
    static constexpr float kDotCycleSec = 1.2f;

    ThinkingView() = default;
    ~ThinkingView();
    ThinkingView(const ThinkingView&) = delete;
    ThinkingView& operator=(const ThinkingView&) = delete;

    // Remembers the scene (not owned) to show the sign in; a sign of an earlier game goes.
    void Initialize(Platform::Node* scene);
    // Shows the sign at `position` (the balloon's centre in the scene), turned upside down
    // when `upsideDown`; a sign already shown stays as it is.
    void Show(const Platform::Vec2& position, bool upsideDown);
    void Hide();
    bool IsShown() const { return m_layer != nullptr; }
    // Removes the sign and forgets the scene.
    void Finalize();

    Platform::Node* GetLayer() const { return m_layer; }
    // How many of the three dots show after `elapsed` seconds of the sign: 0 to 3.
    static int DotsShown(float elapsed);

private:
    void Animate(float dt);

    Platform::Node* m_scene = nullptr;
    Platform::Node* m_layer = nullptr; // child of the scene while shown
    Platform::Label* m_dots[3] = {};
    float m_elapsed = 0.0f;
};

} // namespace PirotanShogi
