#pragma once

#include <cstdint>

#include "framework/BackGround.h"
#include "platform/scene/Layer.h"
#include "scenes/DiscardInterruptedGameDialog.h"
#include "scenes/SupportButton.h"

namespace Platform {
class Menu;
class MenuItem;
class Scene;
class Touch;
} // namespace Platform

// The first scene of every launch: the title picture, continue (when a game was interrupted),
// start and help. Starting while an interrupted game is stored first asks whether it may be
// thrown away. The scene is silent.
class TitleScene : public Platform::Layer {
public:
    // A new scene holding a new title layer.
    static Platform::Scene* scene();
    // A new title layer in the release pool, or nullptr when it cannot be set up.
    static TitleScene* create();
    // The meadow strip (hills and flowers) on the window's bottom edge of `scene`, over its
    // sky; the title and the support scene share it.
    static void AddMeadow(Platform::Node* scene);
    ~TitleScene() override;

    void update(float dt) override;
    bool onTouchBegan(Platform::Touch*) override { return true; }
    void onTouchMoved(Platform::Touch*) override {}
    void onTouchEnded(Platform::Touch*) override {}
    void onTouchCancelled(Platform::Touch*) override {}

    void OnStartButton(Platform::MenuItem* sender);
    void OnHelpButton(Platform::MenuItem* sender);
    void OnResumeButton(Platform::MenuItem* sender);

    Platform::Menu* GetTitleMenu() const { return m_titleMenu; }
    const DiscardInterruptedGameDialog& GetDiscardDialog() const { return m_dialog; }
    bool IsChangingScene() const { return m_sceneChange != 0; }

private:
    TitleScene() = default;
    bool init();
    void initScene();
    void CreateTitleView();
    void createStartButton();
    void SetButtonsEnabled(bool enabled);
    // The cross-promotion offer and the review request: set up on this layer with the scene,
    // observed every frame.
    void InitializeCrossPromotion();
    void ObserveCrossPromotion();

    int32_t m_sceneChange = 0; // set once a scene change is asked for; buttons are ignored then
    Platform::Menu* m_titleMenu = nullptr; // owned by this layer
    DiscardInterruptedGameDialog m_dialog;
    PiroFramework::BackGround m_background;
    PiroFramework::SupportButton m_supportButton;
};
