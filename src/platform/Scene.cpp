/*
 * Gives a new scene the director's visible size and hands it out autoreleased.
 */
#include "platform/Scene.h"

#include "platform/Director.h"

namespace Platform {

Scene::Scene() {
    setContentSize(Director::getInstance()->getVisibleSize());
}

Scene* Scene::create() {
    return static_cast<Scene*>((new Scene)->autorelease());
}

} // namespace Platform
