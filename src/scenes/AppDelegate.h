#pragma once

#include "platform/scene/Application.h"

// The game's side of the application life cycle: the screen geometry, the scene factories
// and the title as the first scene.
class AppDelegate : public Platform::ApplicationDelegate {
public:
    // Made when the program (on the phone: the library) is loaded; writes one log line.
    AppDelegate();
    void initSurfaceAttributes(Platform::SurfaceAttributes& attributes) override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Installs the factories of the title, the mode selection and the game into the scene
    // manager (also used by tests that start a scene without launching).
    static void InstallSceneFactories();

protected:
    // The start-up every launch shares, before its first scene: the start counted with its
    // cross-promotion request, a surface of the design size when the platform made none, the
    // screen geometry and the scene factories.
    void PrepareLaunch();

    // Counts the start and makes the cross-promotion request (or, on a review start,
    // nothing): the first step of every start-up.
    void RequestCrossPromotion();
};
