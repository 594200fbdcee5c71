#pragma once

#include "platform/Application.h"

// The game's side of the application life cycle: the screen geometry, the scene factories
// and the title as the first scene.
class AppDelegate : public Platform::ApplicationDelegate {
public:
    void initSurfaceAttributes(Platform::SurfaceAttributes& attributes) override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Installs the factories of the title, the mode selection and the game into the scene
    // manager (also used by tests that start a scene without launching).
    static void InstallSceneFactories();
};
