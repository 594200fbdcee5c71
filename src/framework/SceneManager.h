#pragma once

#include <cstdint>
#include <functional>

namespace Platform {
class Scene;
}

namespace PiroFramework {

// Switches between the title, the mode selection, the game and the records of past games. Each
// scene is built by a factory that the scenes above this folder install at start-up, so this folder
// needs none of their headers. A process-wide object.
class SceneManager {
public:
    enum SceneType : int32_t {
        Title = 0,
        ModeSelect = 1,
        Game = 2,
        Records = 3,
    };
    static constexpr int kSceneTypeCount = 4;
    // Every change fades through black over this time.
    static constexpr float kFadeSec = 2.2f;

    // Builds a new scene, handed over to the director, or nullptr when it cannot be built.
    using SceneFactory = std::function<Platform::Scene*()>;

    static SceneManager* GetInstance();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Installs (or, with an empty function, removes) the factory of one scene type. A type
    // outside Title..Records is logged and ignored.
    void SetSceneFactory(SceneType type, SceneFactory factory);
    bool HasSceneFactory(SceneType type) const;

    // Builds the scene of `type` and fades the running scene into it. A type outside
    // Title..Records, a missing factory or a factory that builds nothing is logged and the
    // running scene stays.
    void ChangeScene(SceneType type);

private:
    SceneManager() = default;
    SceneFactory m_factories[kSceneTypeCount];
};

} // namespace PiroFramework
