#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/InputEvent.h"
#include "platform/scene/EventListenerTouch.h"

#include <map>
#include <memory>
#include <vector>

namespace Platform {

class Node;
class Touch;

// Delivers touches to single-touch listeners at scene-graph priority: the listener of the
// front-most node in drawing order is asked first (for two listeners of one node, the later
// registered first). Only listeners whose node is in the shown scene, running, and visible
// together with all its ancestors are asked. Listeners added or removed during delivery take
// effect for the next touch; a removed listener is never called again.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Takes the listener, ties it to node, returns it (for removal or enabling).
    EventListenerTouchOneByOne*
    addEventListenerWithSceneGraphPriority(std::unique_ptr<EventListenerTouchOneByOne> listener,
                                           Node* node);
    void removeEventListener(EventListenerTouchOneByOne* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    // Off: new touches are ignored and the touches in progress are cancelled (the director
    // turns touches off during scene transitions).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Called by the backend with points in design units, y up.
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& location);

    // The listeners that would be asked about a new touch, in the order they would be asked.
    std::vector<EventListenerTouchOneByOne*> listenersInPriorityOrder() const;
    size_t getListenerCount() const;

private:
    struct ActiveTouch {
        std::shared_ptr<Touch> touch; // shared: handlers may end the touch under us
        std::vector<EventListenerTouchOneByOne*> claimers; // not owned
    };
    void sweep();

    std::vector<std::unique_ptr<EventListenerTouchOneByOne>> m_listeners;
    std::map<int, ActiveTouch> m_touches;
    int m_dispatching = 0;
    bool m_enabled = true;
};

} // namespace Platform
