/*
 * Keeps one factory per scene type in an array indexed by the type, and on request builds a scene
 * and passes it to the director inside a fade. A type's factory has to be installed before the
 * first change to it.
 */
#include "framework/SceneManager.h"

#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionFade.h"

namespace PiroFramework {

namespace {

const char* kTag = "SceneManager";

// Guards the array index: the enum can carry any int32_t, and a 3 would already lie past the end.
bool IsKnown(int type) {
    return type >= 0 && type < SceneManager::kSceneTypeCount;
}

} // namespace

SceneManager* SceneManager::GetInstance() {
    static SceneManager instance;
    return &instance;
}

void SceneManager::SetSceneFactory(SceneType type, SceneFactory factory) {
    if (!IsKnown(type)) {
        Platform::logf(kTag, "no scene type %d; factory ignored", static_cast<int>(type));
        return;
    }
    m_factories[type] = std::move(factory);
}

bool SceneManager::HasSceneFactory(SceneType type) const {
    return IsKnown(type) && static_cast<bool>(m_factories[type]);
}

void SceneManager::ChangeScene(SceneType type) {
    if (!HasSceneFactory(type)) {
        Platform::logf(kTag, "no scene of type %d can be built; the scene stays",
                       static_cast<int>(type));
        return;
    }
    Platform::Scene* scene = m_factories[type]();
    // The director is called only once the new scene exists, so a failed build cannot disturb the
    // running one.
    if (scene == nullptr) {
        Platform::logf(kTag, "the scene of type %d was not built; the scene stays",
                       static_cast<int>(type));
        return;
    }
    Platform::Director::getInstance()->replaceScene(
        Platform::TransitionFade::create(kFadeSec, scene));
}

} // namespace PiroFramework
