#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/scene/Layer.h"
#include "scenes/SettingMenu.h"

namespace Platform {
class Menu;
class MenuItem;
class Scene;
class Sprite;
class Touch;
} // namespace Platform

// Between the title and a game: first the two modes (against the CPU, two players), then the
// settings panel of the chosen mode. Back returns from the panel to the modes, and from the
// modes to the title. Every choice goes straight into GameSettings.
class ModeSelectScene : public Platform::Layer {
public:
    enum SceneState : int32_t {
        ModeButtons = 0,
        Settings = 2,
    };

    static Platform::Scene* scene();
    static ModeSelectScene* create();
    ~ModeSelectScene() override;

    // The scale of the mode and back buttons for a frame of that many pixels: 0.9 on wide
    // frames (768 or more) and on short ones (960 or less), else 1.0.
    static float ButtonScale(const Platform::Size& framePixels);
    // The back button's centre from the window's centre (the support scene's too).
    static constexpr Platform::Vec2 kBackButtonOffset{220.0f, 428.0f};

    void update(float dt) override;
    bool onTouchBegan(Platform::Touch*) override { return true; }
    void onTouchMoved(Platform::Touch*) override {}
    void onTouchEnded(Platform::Touch*) override {}
    void onTouchCancelled(Platform::Touch*) override {}

    void ChangeState(SceneState state);
    void OnTouchVSCPU(Platform::MenuItem* sender);
    void OnTouchVS2Player(Platform::MenuItem* sender);
    void OnTitleBackButton(Platform::MenuItem* sender);

    std::string GetImagePath(const std::string& name) const { return m_imageDir + name; }
    SceneState GetState() const { return m_state; }
    const SettingMenu& GetSettingMenu() const { return m_settingMenu; }

private:
    ModeSelectScene() = default;
    bool init();
    void InitializeView();
    void CreateSystemButtons(float scale);
    void CreateButtons(float scale);
    float ButtonScale() const;

    SceneState m_state = ModeButtons;
    std::string m_imageDir = "images/menu/";
    Platform::Menu* m_modeMenu = nullptr;   // owned by this layer; none while the panel shows
    Platform::Menu* m_systemMenu = nullptr; // owned by this layer
    SettingMenu m_settingMenu;
    Platform::Sprite* m_panel = nullptr; // the dark panel behind the buttons and the settings
};
