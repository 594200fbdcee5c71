#pragma once

#include "game/CpuTurnTiming.h"
#include "platform/scene/Application.h"

// The game's side of the application life cycle: the screen geometry, the scene factories
// and the title as the first scene.
class AppDelegate : public Platform::ApplicationDelegate {
public:
    // Made when the program (on the phone: the library) is loaded; writes one log line.
    // `timing` is how the CPU of every game of the run meets the clock.
    explicit AppDelegate(const PirotanShogi::CpuTurnTiming& timing = {});
    void initSurfaceAttributes(Platform::SurfaceAttributes& attributes) override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Installs the factories of the title, the mode selection and the game into the scene
    // manager (also used by tests that start a scene without launching). A game starts with
    // the set-up the settings hold as its scene is made (the mode selection's OK, the title's
    // continue, whose stored game then takes over), its CPU meeting the clock as `timing` says.
    static void InstallSceneFactories(const PirotanShogi::CpuTurnTiming& timing = {});

protected:
    // The start-up every launch shares, before its first scene: the start counted with its
    // cross-promotion request, a surface of the design size when the platform made none, the
    // screen geometry and the scene factories.
    void PrepareLaunch();

    // Counts the start and makes the cross-promotion request (or, on a review start,
    // nothing): the first step of every start-up.
    void RequestCrossPromotion();
    const PirotanShogi::CpuTurnTiming& Timing() const { return m_timing; }

private:
    PirotanShogi::CpuTurnTiming m_timing;
};
