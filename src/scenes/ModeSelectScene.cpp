/*
 * Builds the screen between the title and a game as a layer with two states, switched by creating
 * and destroying child nodes. scene() wraps create(), whose init() draws the backdrop and the back
 * button and then enters ModeButtons. A tap on a mode writes it to GameSettings before
 * ChangeState(Settings) reads it back to build the settings panel, so that order has to stay. The
 * back button looks at m_state to choose between the modes and the title. update() refits the dark
 * panel to the current state on each frame.
 */
#include "scenes/ModeSelectScene.h"

#include <algorithm>

#include "core/GameSettings.h"
#include "framework/SceneManager.h"
#include "framework/UI.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "sound/SoundManager.h"

using PiroFramework::SceneManager;
using PirotanShogi::GameSettings;

Platform::Scene* ModeSelectScene::scene() {
    Platform::Scene* scene = Platform::Scene::create();
    ModeSelectScene* layer = create();
    if (layer != nullptr) {
        scene->addChild(layer);
    }
    return scene;
}

// A failed init() is cleaned up with a plain delete, because autorelease() has not been called
// yet. After autorelease() the caller has to add the layer to a parent, as scene() does, to keep
// it alive.
ModeSelectScene* ModeSelectScene::create() {
    auto* layer = new ModeSelectScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return static_cast<ModeSelectScene*>(layer->autorelease());
}

ModeSelectScene::~ModeSelectScene() = default;

// The hundredth above 960 keeps a height with a small float rounding error on the short side. 640
// x 960 gives 0.9, 640 x 1136 gives 1.0, and 768 x 1024 gives 0.9 because the width is tested
// first.
float ModeSelectScene::ButtonScale(const Platform::Size& framePixels) {
    if (framePixels.width >= 768) {
        return 0.9f;
    }
    return framePixels.height > 960.01f ? 1.0f : 0.9f;
}

float ModeSelectScene::ButtonScale() const {
    return ButtonScale(Platform::Director::getInstance()->getFrameSize());
}

bool ModeSelectScene::init() {
    listenForTouches();
    scheduleUpdate();
    InitializeView();
    ChangeState(ModeButtons);
    GameSettings::GetInstance().Initialize();
    SoundManager::getInstance()->stopBGM();
    SoundManager::getInstance()->playBGM(SoundManager::TITLE);
    return true;
}

// The sheet is loaded before the sprites are made from its frames by name. A frame that yields no
// sprite is skipped, and if that is the dark panel's, m_panel stays null and update() does
// nothing.
void ModeSelectScene::InitializeView() {
    Platform::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(GetImagePath("menu.plist"));
    struct Picture {
        const char* frame;
        float dy;
        float scale;
    };
    for (const Picture& picture :
         {Picture{"settingback.png", 0, 1.3f}, Picture{"setting_blackback.png", 180, 0.7f}}) {
        Platform::Sprite* sprite = Platform::Sprite::createWithSpriteFrameName(picture.frame);
        if (sprite != nullptr) {
            sprite->setPosition(UI::VisibleCentre() + Platform::Vec2(0, picture.dy));
            sprite->setScale(picture.scale);
            addChild(sprite, 0);
            // The offset doubles as the mark of the dark panel: only the picture with a non-zero
            // dy is remembered for update() to stretch.
            if (picture.dy != 0) {
                m_panel = sprite;
            }
        }
    }
    CreateSystemButtons(ButtonScale());
}

void ModeSelectScene::CreateSystemButtons(float scale) {
    auto* back = Platform::MenuItemImage::create(
        GetImagePath("button/back1.png"), GetImagePath("button/back2.png"),
        [this](Platform::MenuItem* sender) { OnTitleBackButton(sender); });
    if (back != nullptr) {
        back->setScale(scale);
    }
    m_systemMenu = Platform::Menu::create(back);
    m_systemMenu->alignItemsVerticallyWithPadding(20);
    m_systemMenu->setPosition(UI::VisibleCentre() + kBackButtonOffset);
    addChild(m_systemMenu, 3);
}

// Removes the menu of an earlier call first, so entering ModeButtons repeatedly never leaves two
// menus on top of each other.
void ModeSelectScene::CreateButtons(float scale) {
    if (m_modeMenu != nullptr) {
        m_modeMenu->removeFromParent();
        m_modeMenu = nullptr;
    }
    auto button = [this, scale](const char* normal, const char* pressed,
                                void (ModeSelectScene::*handler)(Platform::MenuItem*)) {
        auto* item = Platform::MenuItemImage::create(
            GetImagePath(normal), GetImagePath(pressed),
            [this, handler](Platform::MenuItem* sender) { (this->*handler)(sender); });
        if (item != nullptr) {
            item->setScale(scale);
        }
        return item;
    };
    m_modeMenu = Platform::Menu::create(
        button("button/hitori1.png", "button/hitori2.png", &ModeSelectScene::OnTouchVSCPU),
        button("button/hutari1.png", "button/hutari2.png", &ModeSelectScene::OnTouchVS2Player));
    m_modeMenu->alignItemsVerticallyWithPadding(70);
    m_modeMenu->setPosition(UI::VisibleCentre() + Platform::Vec2(0, 180));
    addChild(m_modeMenu, 3);
}

// m_state still holds the old state while the nodes are swapped and is set last, since the first
// branch needs it to know whether a settings panel has to go. The panel's node is taken off the
// layer before Destroy(), while GetSelfNode() can still name it.
void ModeSelectScene::ChangeState(SceneState state) {
    if (state == ModeButtons) {
        if (m_state == Settings && m_settingMenu.GetSelfNode() != nullptr) {
            removeChild(m_settingMenu.GetSelfNode(), true);
            m_settingMenu.Destroy();
        }
        CreateButtons(ButtonScale());
        m_state = ModeButtons;
        return;
    }
    if (m_modeMenu != nullptr) {
        m_modeMenu->removeFromParent();
        m_modeMenu = nullptr;
    }
    m_settingMenu.CreateSettingMenu(GameSettings::GetInstance().mode);
    addChild(m_settingMenu.GetSelfNode(), 10);
    m_state = Settings;
}

void ModeSelectScene::OnTouchVSCPU(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    GameSettings::GetInstance().mode = GameSettings::VS_CPU;
    ChangeState(Settings);
}

void ModeSelectScene::OnTouchVS2Player(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    GameSettings::GetInstance().mode = GameSettings::VS_2PLAYER;
    ChangeState(Settings);
}

void ModeSelectScene::OnTitleBackButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
    if (m_state == ModeButtons) {
        SceneManager::GetInstance()->ChangeScene(SceneManager::Title);
    } else {
        ChangeState(ModeButtons);
    }
}

void ModeSelectScene::update(float) {
    // The dark panel reaches down to the settings' lowest row (the handicap row makes them
    // taller); its top stays where it is.
    if (m_panel == nullptr) {
        return;
    }
    const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
    constexpr float kTop = 380.0f;
    constexpr float kBottom = -20.0f;
    // With the modes showing, the panel spans 380 to -20 around the window's centre: scale 0.7 and
    // centre 180, the same as InitializeView() gives it. If PanelBottom() were -120, the scale
    // would be 0.7 * 500 / 400 = 0.875 and the centre 130, so the top edge stays at 380.
    const float bottom = m_state == Settings ? m_settingMenu.PanelBottom() : kBottom;
    const float scale = 0.7f * (kTop - bottom) / (kTop - kBottom);
    m_panel->setScaleY(scale);
    m_panel->setPosition(
        Platform::Vec2(visible.width / 2, visible.height / 2 + (kTop + bottom) / 2));
}
