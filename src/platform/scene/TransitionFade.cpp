/*
 * Fades from one scene to another through a solid colour, as a node driven by its own scheduled
 * update. Elapsed time leads to two calls to the director, first at the midpoint, where the shown
 * scene switches from m_out to m_in, then at the end. draw shows the current scene under a
 * coloured quad that is densest at the midpoint.
 */
#include "platform/scene/TransitionFade.h"

#include "platform/base/Log.h"
#include "platform/resources/Renderer.h"
#include "platform/scene/Director.h"
#include "platform/scene/ReleasePool.h"

#include <algorithm>
#include <cmath>

namespace Platform {

TransitionFade* TransitionFade::create(float durationSec, Scene* scene, const Color3B& color) {
    if (scene == nullptr) {
        log("Director", "TransitionFade: no scene to fade to");
        return nullptr;
    }
    // A scene waiting in the pool is taken out so that it has one owner; one not found there is
    // adopted directly, so nothing else may own it.
    std::unique_ptr<Node> owned = detail::ReleasePool::instance().take(scene);
    if (!owned) {
        owned.reset(scene);
    }
    std::unique_ptr<Scene> in(static_cast<Scene*>(owned.release()));
    auto* t = new TransitionFade(durationSec, std::move(in), color);
    t->autorelease();
    return t;
}

TransitionFade::TransitionFade(float durationSec, std::unique_ptr<Scene> scene,
                               const Color3B& color)
    : m_durationSec(std::max(durationSec, 0.0f)), m_color(color), m_in(std::move(scene)) {
    scheduleUpdate();
}

TransitionFade::~TransitionFade() {
    // Scenes still held here were never shown or are being torn down with the transition.
    for (std::unique_ptr<Scene>* s : {&m_out, &m_in}) {
        // onExit comes first, while the scene still has its actions and schedules.
        if (*s && (*s)->isRunning()) {
            (*s)->onExit();
        }
        if (*s) {
            (*s)->cleanup();
        }
    }
}

Scene* TransitionFade::getShownScene() const {
    return m_pastMidpoint ? m_in.get() : m_out.get();
}

uint8_t TransitionFade::getOverlayOpacity() const {
    const float half = m_durationSec * 0.5f;
    // Also keeps a zero duration from dividing by zero below.
    if (half <= 0.0f || m_finished) {
        return 0;
    }
    // With a duration of 2, f is 0.5 at 0.5 seconds (opacity 128), 1 at 1 second and 0.5 again at
    // 1.5.
    const float f = m_pastMidpoint ? 1.0f - (m_elapsedSec - half) / half : m_elapsedSec / half;
    return static_cast<uint8_t>(std::lround(255.0f * std::clamp(f, 0.0f, 1.0f)));
}

void TransitionFade::update(float dt) {
    m_elapsedSec += std::max(dt, 0.0f);
    advance();
}

void TransitionFade::advance() {
    // Each flag is set before its call, so re-entering advance cannot repeat it. One long step can
    // pass both tests, midpoint first.
    if (!m_pastMidpoint && m_elapsedSec >= m_durationSec * 0.5f) {
        m_pastMidpoint = true;
        Director::getInstance()->transitionMidpoint(this);
    }
    if (m_pastMidpoint && !m_finished && m_elapsedSec >= m_durationSec) {
        m_finished = true;
        Director::getInstance()->transitionFinished(this);
    }
}

void TransitionFade::finishNow() {
    // Jumping to the full duration makes advance issue whichever calls are still due.
    m_elapsedSec = m_durationSec;
    advance();
}

void TransitionFade::draw(detail::Renderer& renderer, const AffineTransform& world,
                          const Color3B& color, uint8_t opacity) {
    if (Scene* shown = getShownScene()) {
        shown->visit(renderer, world, color, opacity);
    }
    const uint8_t overlay = getOverlayOpacity();
    if (overlay > 0) {
        Director* director = Director::getInstance();
        const Vec2 origin = director->getVisibleOrigin();
        const Size size = director->getVisibleSize();
        // The overlay uses its own colour and opacity, not the cascaded ones passed to the scene.
        renderer.addQuad(nullptr, Rect(), world, Rect(origin.x, origin.y, size.width, size.height),
                         m_color, overlay, this);
    }
}

} // namespace Platform
