#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/InputEvent.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class Surface;
class TransitionFade;

// The main loop's owner: it holds the running scene, steps the world and draws it.
//
// One step (step(dt), called by the backend once per frame, by tests through Headless):
//   1. frame pollers (the HTTP client delivers its completions here),
//   2. scheduled updates of running nodes,
//   3. actions of running nodes,
//   4. drawing of the shown scene (skipped while the animation is stopped),
//   5. destruction of the nodes left in the release pool.
// While the animation is stopped (the app is in the background) steps 2 to 4 are skipped:
// nothing moves and nothing is drawn until startAnimation.
//
// Scenes: runWithScene shows the first scene; replaceScene swaps at once, or, given a
// TransitionFade, fades out to a colour over half the duration, releases the old scene,
// and fades the new one in over the other half. Touches are off during a transition.
// The director owns the running scene (and the transition with both scenes).
class Director {
public:
    static Director* getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- scenes -----------------------------------------------------------------------
    // Takes ownership of scene and shows it; replaces any running scene at once.
    void runWithScene(Scene* scene);
    // Takes ownership of scene (a plain Scene or a TransitionFade) and replaces the running
    // scene with it. Ending a transition that is still running first.
    void replaceScene(Scene* scene);
    // The scene the director runs: during a transition, the transition itself.
    Scene* getRunningScene() const { return m_running.get(); }
    // The scene whose content is on screen: the running scene, or during a transition the
    // old scene (first half) or the new one (second half).
    Scene* getShownScene() const;
    bool isInTransition() const;

    // --- time -------------------------------------------------------------------------
    void step(float dt);
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    float getDeltaTime() const { return m_deltaTime; }
    double getTotalTime() const { return m_totalTime; }  // seconds of steps since start
    uint64_t getTotalFrames() const { return m_frames; } // frames drawn

    // Called first in every step, also while the animation is stopped. Returns an id for
    // removeFramePoller. A poller may add or remove pollers.
    int addFramePoller(std::function<void()> poller);
    void removeFramePoller(int id);

    // --- input ------------------------------------------------------------------------
    // What backends hand over: touches go to the event dispatcher, the app's going to the
    // background and returning to the application delegate.
    void handleInput(const InputEvent& event);

    // --- geometry ---------------------------------------------------------------------
    // The installed drawing surface (see RenderBackend.h); the backend installs it at
    // start-up.
    void setSurface(std::unique_ptr<Surface> surface);
    Surface* getSurface() const;
    Size getVisibleSize() const;   // design units
    Vec2 getVisibleOrigin() const; // design units
    Size getWinSize() const;       // the design resolution after the policy
    Size getFrameSize() const;     // pixels
    Rect getSafeAreaRect() const;  // design units
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return m_contentScale; }

    // --- services ---------------------------------------------------------------------
    ActionManager* getActionManager() const { return m_actions.get(); }
    Scheduler* getScheduler() const { return m_scheduler.get(); }
    EventDispatcher* getEventDispatcher() const { return m_dispatcher.get(); }

    // Draws the shown scene through the installed render backend.
    void drawScene();

    // Releases the scenes, every pending node, action, schedule and listener, and the
    // texture and sprite-frame caches; keeps the surface settings. Used at exit and between
    // tests.
    void end();

    // Called by TransitionFade at its midpoint and at its end.
    void transitionMidpoint(TransitionFade* transition);
    void transitionFinished(TransitionFade* transition);

private:
    Director();

    struct Poller {
        int id;
        std::function<void()> function;
        bool removed = false;
    };

    // The managers first: they outlive the nodes that are released into them.
    std::unique_ptr<ActionManager> m_actions;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<EventDispatcher> m_dispatcher;
    std::unique_ptr<Scene> m_running;
    std::vector<std::shared_ptr<Poller>> m_pollers;
    int m_nextPollerId = 1;
    bool m_animating = true;
    float m_deltaTime = 0.0f;
    double m_totalTime = 0.0;
    uint64_t m_frames = 0;
    float m_contentScale = 1.0f;
};

} // namespace Platform
