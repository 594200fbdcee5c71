/*
 * Owns the running scene and drives each step of the program, from pollers to drawing. Scenes
 * arrive as raw pointers, are owned through m_running, and leave through retire() to the release
 * pool, which step() drains last, so code inside a scene can ask for its replacement and still
 * return. During a fade m_running is the TransitionFade itself, which holds the scenes on both
 * sides, and touch dispatch is off until transitionFinished().
 */
#include "platform/scene/Director.h"

#include "platform/base/Log.h"
#include "platform/resources/Renderer.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/Surface.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/ActionManager.h"
#include "platform/scene/Application.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/ReleasePool.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/TransitionFade.h"

#include <algorithm>

namespace Platform {

namespace {

// A scene waiting in the release pool is taken out of it, or it would have two owners; otherwise
// the raw pointer is owned from here on. The downcast holds because the node is the Scene that was
// passed in.
std::unique_ptr<Scene> adopt(Scene* scene) {
    std::unique_ptr<Node> owned = detail::ReleasePool::instance().take(scene);
    if (!owned) {
        owned.reset(scene);
    }
    return std::unique_ptr<Scene>(static_cast<Scene*>(owned.release()));
}

// Stops a scene that leaves the screen and hands it to the release pool, so that a callback
// inside it that asked for the change can still return safely.
void retire(std::unique_ptr<Scene> scene) {
    if (!scene) {
        return;
    }
    // A scene that is not running gets no onExit() and goes straight to cleanup.
    if (scene->isRunning()) {
        scene->onExit();
    }
    scene->cleanup();
    detail::ReleasePool::instance().add(std::unique_ptr<Node>(scene.release()));
}

} // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes owned by static objects may die at exit and still call in here.
    static Director* director = new Director;
    return director;
}

Director::Director()
    : m_actions(std::make_unique<ActionManager>()), m_scheduler(std::make_unique<Scheduler>()),
      m_dispatcher(std::make_unique<EventDispatcher>()) {
    // The frame drawer can hold this because the instance from getInstance() is never destroyed.
    detail::setFrameDrawer([this] { drawScene(); });
}

// --- scenes -------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        log("Director", "runWithScene: no scene");
        return;
    }
    if (m_running) {
        replaceScene(scene);
        return;
    }
    m_running = adopt(scene);
    // A transition may also be the first scene; transitionFinished() turns input back on.
    if (dynamic_cast<TransitionFade*>(m_running.get()) != nullptr) {
        m_dispatcher->setEnabled(false);
    }
    m_running->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        log("Director", "replaceScene: no scene");
        return;
    }
    std::unique_ptr<Scene> next = adopt(scene);
    if (auto* current = dynamic_cast<TransitionFade*>(m_running.get())) {
        current->finishNow(); // m_running is now the scene it led to
    }
    // The outgoing scene is not retired here: the transition holds it until transitionMidpoint()
    // takes it.
    if (auto* transition = dynamic_cast<TransitionFade*>(next.get())) {
        m_dispatcher->setEnabled(false);
        transition->setOutScene(std::move(m_running));
        m_running = std::move(next);
        m_running->onEnter();
        return;
    }
    // The old scene exits before the new one enters, and m_running is set before onEnter(), so
    // calls made from there already find the new scene.
    retire(std::move(m_running));
    m_running = std::move(next);
    m_running->onEnter();
}

Scene* Director::getShownScene() const {
    if (auto* transition = dynamic_cast<TransitionFade*>(m_running.get())) {
        return transition->getShownScene();
    }
    return m_running.get();
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionFade*>(m_running.get()) != nullptr;
}

// The incoming scene enters here but stays owned by the transition until transitionFinished().
void Director::transitionMidpoint(TransitionFade* transition) {
    retire(transition->takeOutScene());
    if (Scene* in = transition->getInScene()) {
        in->onEnter();
    }
}

void Director::transitionFinished(TransitionFade* transition) {
    // A transition that is no longer the running scene must not replace the current one.
    if (m_running.get() != transition) {
        return;
    }
    // Taken out first, or the incoming scene would go to the pool inside the transition.
    std::unique_ptr<Scene> in = transition->takeInScene();
    retire(std::move(m_running));
    m_running = std::move(in);
    // After a midpoint the scene is already running and must not enter twice; this covers a
    // transition that ended before it.
    if (m_running && !m_running->isRunning()) {
        m_running->onEnter();
    }
    m_dispatcher->setEnabled(true);
}

// --- time ---------------------------------------------------------------------------------

void Director::step(float dt) {
    if (dt < 0.0f) {
        dt = 0.0f;
    }
    // 1. Pollers; a copy, since a poller may add or remove pollers.
    const std::vector<std::shared_ptr<Poller>> pollers = m_pollers;
    for (const auto& p : pollers) {
        if (!p->removed) {
            p->function();
        }
    }
    // Removal only sets a flag, so a poller can remove itself while its function runs; the records
    // are dropped here.
    m_pollers.erase(std::remove_if(m_pollers.begin(), m_pollers.end(),
                                   [](const std::shared_ptr<Poller>& p) { return p->removed; }),
                    m_pollers.end());
    // Pollers and the pool drain go on while the animation is stopped; the clock, updates, actions
    // and drawing pause.
    if (m_animating) {
        m_deltaTime = dt;
        m_totalTime += dt;
        // 2. Scheduled updates, 3. actions, 4. drawing.
        m_scheduler->update(dt);
        m_actions->update(dt);
        drawScene();
    }
    // 5. Nodes nobody took.
    detail::ReleasePool::instance().drain();
}

void Director::stopAnimation() {
    m_animating = false;
}

void Director::startAnimation() {
    m_animating = true;
}

int Director::addFramePoller(std::function<void()> poller) {
    if (!poller) {
        return 0;
    }
    auto p = std::make_shared<Poller>();
    p->id = m_nextPollerId++;
    p->function = std::move(poller);
    m_pollers.push_back(p);
    return p->id;
}

void Director::removeFramePoller(int id) {
    for (auto& p : m_pollers) {
        if (p->id == id) {
            p->removed = true;
        }
    }
}

// --- input --------------------------------------------------------------------------------

void Director::handleInput(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::Touch:
        m_dispatcher->dispatchTouch(event.phase, event.touchId, event.point);
        break;
    case InputEvent::Kind::EnterBackground:
        Application::getInstance()->enterBackground();
        break;
    case InputEvent::Kind::EnterForeground:
        Application::getInstance()->enterForeground();
        break;
    }
}

// --- geometry -----------------------------------------------------------------------------

void Director::setSurface(std::unique_ptr<Surface> surface) {
    detail::setSurface(std::move(surface));
}

Surface* Director::getSurface() const {
    return detail::surface();
}

// Until a surface is set, this and the getters below return default-constructed values.
Size Director::getVisibleSize() const {
    return getSurface() ? getSurface()->getVisibleSize() : Size();
}

Vec2 Director::getVisibleOrigin() const {
    return getSurface() ? getSurface()->getVisibleOrigin() : Vec2();
}

Size Director::getWinSize() const {
    return getSurface() ? getSurface()->getDesignResolutionSize() : Size();
}

Size Director::getFrameSize() const {
    return getSurface() ? getSurface()->getFrameSize() : Size();
}

Rect Director::getSafeAreaRect() const {
    return getSurface() ? getSurface()->getSafeAreaRect() : Rect();
}

void Director::setContentScaleFactor(float factor) {
    // A refused factor leaves both m_contentScale and the texture cache as they were, so the two
    // stay equal.
    if (factor <= 0.0f) {
        logf("Director", "content scale factor %g refused", static_cast<double>(factor));
        return;
    }
    m_contentScale = factor;
    TextureCache::getInstance()->setContentScaleFactor(factor);
}

// --- drawing ------------------------------------------------------------------------------

void Director::drawScene() {
    const Surface* surface = getSurface();
    // Without a surface nothing is drawn or counted; with one but no scene, an empty frame is
    // still begun, ended and counted.
    if (surface == nullptr) {
        return;
    }
    detail::RenderBackend& backend = detail::renderBackend();
    detail::FrameInfo frame;
    frame.framePixelWidth = static_cast<int>(surface->getFrameSize().width);
    frame.framePixelHeight = static_cast<int>(surface->getFrameSize().height);
    backend.beginFrame(frame);
    if (m_running) {
        detail::Renderer renderer(backend, *surface);
        m_running->visit(renderer, AffineTransform::identity(), Color3B::white(), 255);
    }
    backend.endFrame();
    ++m_frames;
}

void Director::end() {
    retire(std::move(m_running));
    // Drained at once, not at the next step, so that the retired scene goes before the managers
    // and caches are emptied.
    detail::ReleasePool::instance().drain();
    m_actions->removeAllActions();
    m_scheduler->unscheduleAll();
    m_dispatcher->removeAllEventListeners();
    // end() may come in the middle of a transition, which had turned input off.
    m_dispatcher->setEnabled(true);
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    // Pollers, the surface and the content scale are kept.
    m_animating = true;
    m_deltaTime = 0.0f;
    m_totalTime = 0.0;
    m_frames = 0;
}

} // namespace Platform
