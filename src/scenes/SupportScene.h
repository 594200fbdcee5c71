#pragma once

#include "framework/BackGround.h"
#include "platform/scene/Layer.h"

namespace Platform {
class Menu;
class MenuItem;
class Scene;
class Touch;
} // namespace Platform

// A plain scene with three large buttons that open the privacy policy, the licences and the
// support form in the browser, and a back button that fades back to the title.
class SupportScene : public Platform::Layer {
public:
    static constexpr float kFadeSec = 2.2f;

    // A new scene holding a new support layer; the scene stays empty if the layer fails.
    static Platform::Scene* scene();

    bool onTouchBegan(Platform::Touch*) override { return true; }

    void menuCloseCallback(Platform::MenuItem* sender);
    void OnPrivacyPolicyButton(Platform::MenuItem* sender);
    void OnLicenseButton(Platform::MenuItem* sender);
    void OnSupportButton(Platform::MenuItem* sender);

private:
    SupportScene() = default;
    bool init();
    void createMenu();
    void CreateButtons();

    PiroFramework::BackGround m_background; // the title's sky, as the scene it comes from
    float m_scale = 1.0f;                   // divides the button scales
    Platform::Menu* m_backMenu = nullptr;   // owned by this layer
    Platform::Menu* m_mainMenu = nullptr;
};
