/*
 * Builds scenes sized to the director's visible area and leaves them pool-owned.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Director.h"

namespace Platform {

Scene::Scene() {
    setContentSize(Director::getInstance()->getVisibleSize());
}

Scene* Scene::create() {
    return static_cast<Scene*>((new Scene)->autorelease());
}

} // namespace Platform
