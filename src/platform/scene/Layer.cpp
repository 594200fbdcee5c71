/*
 * Sizes a layer to the visible area and forwards a touch listener's four callbacks to virtual
 * handlers, whose base versions claim no touch and do nothing.
 */
#include "platform/scene/Layer.h"

#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"

namespace Platform {

Layer::Layer() {
    setContentSize(Director::getInstance()->getVisibleSize());
}

Layer* Layer::create() {
    return static_cast<Layer*>((new Layer)->autorelease());
}

EventListenerTouchOneByOne* Layer::listenForTouches(bool swallowTouches) {
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallowTouches);
    // The lambdas capture this and call virtual methods, so subclass overrides are reached; the
    // listener must not outlive the layer.
    listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    return getEventDispatcher()->addEventListenerWithSceneGraphPriority(std::move(listener), this);
}

bool Layer::onTouchBegan(Touch*) {
    return false;
}
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}

} // namespace Platform
