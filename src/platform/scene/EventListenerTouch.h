#pragma once

#include <functional>
#include <memory>

namespace Platform {

class Node;
class Touch;

// A single-touch listener. onTouchBegan answers whether it claims the touch; only a claimer
// gets the touch's moved, ended and cancelled events. A claiming listener that swallows
// touches (the default for menus, settable here) keeps every listener behind it from seeing
// the touch at all. The dispatcher owns registered listeners; a listener goes with its node.
class EventListenerTouchOneByOne {
public:
    static std::unique_ptr<EventListenerTouchOneByOne> create();
    EventListenerTouchOneByOne(const EventListenerTouchOneByOne&) = delete;
    EventListenerTouchOneByOne& operator=(const EventListenerTouchOneByOne&) = delete;

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // The node whose place in the drawing order sets the listener's priority (not owned).
    Node* getNode() const { return m_node; }

private:
    EventListenerTouchOneByOne() = default;
    friend class EventDispatcher;
    Node* m_node = nullptr;
    bool m_swallow = false;
    bool m_enabled = true;
    bool m_removed = false;
};

} // namespace Platform
