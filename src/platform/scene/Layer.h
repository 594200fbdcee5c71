#pragma once

#include "platform/scene/Node.h"

namespace Platform {

class EventListenerTouchOneByOne;
class Touch;

// A full-screen node that can receive touches: subclasses override the four handlers and
// call listenForTouches() (typically in init) to register a single-touch listener at this
// layer's place in the drawing order.
class Layer : public Node {
public:
    Layer();
    static Layer* create();

    // Registers a listener that calls the handlers below; returns it (owned by the dispatcher,
    // removed with the layer).
    EventListenerTouchOneByOne* listenForTouches(bool swallowTouches = false);

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
};

} // namespace Platform
