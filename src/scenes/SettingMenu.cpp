#include "scenes/SettingMenu.h"

#include <cstdio>

#include "framework/SceneManager.h"
#include "framework/UI.h"
#include "platform/base/Log.h"
#include "platform/scene/Menu.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"
#include "sound/SoundManager.h"
#include "view/BoardLook.h"

using PirotanShogi::GameSettings;

std::string SettingMenu::GetImagePath(const std::string& name) {
    return "images/menu/" + name;
}

// The value pictures keep one scale from the panel's opening through every arrow press.
float SettingMenu::ValueScale(SettingItem item) {
    return item == Level ? 0.8f : 0.64f;
}

const char* SettingMenu::LabelFrame(SettingItem item) {
    switch (item) {
    case Turn:
        return "teban.png";
    case Level:
        return "tuyosa.png";
    case Board:
        return "setting_ban_sentaku.png";
    default:
        return "";
    }
}

void SettingMenu::CreateSettingMenu(GameSettings::GameMode mode) {
    for (Platform::Sprite*& value : m_values) {
        value = nullptr;
    }
    m_root = Platform::Node::create();
    m_root->setPosition(UI::VisibleCentre());
    Platform::Sprite* caption = Platform::Sprite::createWithSpriteFrameName("setting.png");
    if (caption != nullptr) {
        caption->setPosition(Platform::Vec2(0, 332));
        m_root->addChild(caption, 3);
    }

    using Callback = Platform::MenuItem::Callback;
    auto bind = [this](void (SettingMenu::*handler)(Platform::MenuItem*)) -> Callback {
        return [this, handler](Platform::MenuItem* sender) { (this->*handler)(sender); };
    };
    // OK stands below the last row with room under the board picture's caption.
    std::vector<SelectorUIConfig> rows;
    float okY = 160;
    if (mode == GameSettings::VS_CPU) {
        rows.push_back({Turn, Platform::Vec2(0, 250), bind(&SettingMenu::OnPrevTurnButton),
                        bind(&SettingMenu::OnNextTurnButton)});
        rows.push_back({Level, Platform::Vec2(0, 180), bind(&SettingMenu::OnPrevLevelButton),
                        bind(&SettingMenu::OnNextLevelButton)});
        rows.push_back({Board, Platform::Vec2(0, 110), bind(&SettingMenu::OnPrevBoardButton),
                        bind(&SettingMenu::OnNextBoardButton)});
        okY = 24;
    } else {
        rows.push_back({Board, Platform::Vec2(0, 250), bind(&SettingMenu::OnPrevBoardButton),
                        bind(&SettingMenu::OnNextBoardButton)});
    }
    for (SelectorUIConfig& row : rows) {
        CreateSettingSelectorUI(row);
    }

    auto* ok = Platform::MenuItemImage::create(GetImagePath("button/OK1.png"),
                                               GetImagePath("button/OK2.png"),
                                               bind(&SettingMenu::OnOKButton));
    m_okMenu = Platform::Menu::create(ok);
    m_okMenu->setPosition(Platform::Vec2(0, okY));
    m_root->addChild(m_okMenu, 2);
}

void SettingMenu::Destroy() {
    m_root = nullptr;
    m_okMenu = nullptr;
    for (Platform::Sprite*& value : m_values) {
        value = nullptr;
    }
}

void SettingMenu::CreateSettingSelectorUI(SelectorUIConfig& config) {
    const float x = config.position.x;
    const float y = config.position.y;
    Platform::Sprite* label = Platform::Sprite::createWithSpriteFrameName(LabelFrame(config.item));
    if (label != nullptr) {
        label->setPosition(Platform::Vec2(x - 140, y));
        label->setScale(0.8f);
        m_root->addChild(label, 2);
    }
    Platform::Sprite* value =
        Platform::Sprite::createWithSpriteFrameName(GetValueSpriteName(config.item));
    if (value != nullptr) {
        value->setPosition(Platform::Vec2(x + 60, y));
        value->setScale(ValueScale(config.item));
        m_root->addChild(value, 2);
    }
    m_values[config.item] = value;

    auto* left = Platform::MenuItemImage::create(GetImagePath("button/left_button.png"),
                                                 GetImagePath("button/left_button_pushed.png"),
                                                 config.prevCallback);
    auto* right = Platform::MenuItemImage::create(GetImagePath("button/right_button.png"),
                                                  GetImagePath("button/right_button_pushed.png"),
                                                  config.nextCallback);
    for (Platform::MenuItem* arrow :
         {static_cast<Platform::MenuItem*>(left), static_cast<Platform::MenuItem*>(right)}) {
        if (arrow != nullptr) {
            arrow->setScale(0.8f);
        }
    }
    Platform::Menu* arrows = Platform::Menu::create(left, right);
    arrows->alignItemsHorizontallyWithPadding(124);
    arrows->setPosition(Platform::Vec2(x + 60, y));
    m_root->addChild(arrows, 2);
    config.menu = arrows;
}

std::string SettingMenu::GetValueSpriteName(SettingItem item) const {
    const GameSettings& settings = GameSettings::GetInstance();
    switch (item) {
    case Turn:
        if (settings.turn == GameSettings::SENTE) {
            return "teban_sente.png";
        }
        return settings.turn == GameSettings::GOTE ? "teban_gote.png" : "";
    case Level:
        if (settings.level >= 1 && settings.level <= GameSettings::LEVEL_MAX) {
            char name[32];
            std::snprintf(name, sizeof name, "tuyosa_level%d.png",
                          static_cast<int>(settings.level));
            return name;
        }
        return "";
    case Board: {
        const PirotanShogi::BoardLook* look = PirotanShogi::LookOf(settings.boardType);
        return look != nullptr ? look->selectorPicture : "";
    }
    default:
        return "";
    }
}

void SettingMenu::UpdateSettingMenu(int item) {
    if (item < 0 || item >= kItemCount || m_root == nullptr) {
        return;
    }
    Platform::Vec2 position;
    if (m_values[item] != nullptr) {
        position = m_values[item]->getPosition();
        m_root->removeChild(m_values[item], true);
        m_values[item] = nullptr;
    }
    Platform::Sprite* value = Platform::Sprite::createWithSpriteFrameName(
        GetValueSpriteName(static_cast<SettingItem>(item)));
    if (value == nullptr) {
        Platform::logf("SettingMenu", "no picture for the value of setting %d", item);
        return;
    }
    value->setPosition(position);
    value->setScale(ValueScale(static_cast<SettingItem>(item)));
    m_root->addChild(value, 2);
    m_values[item] = value;
}

Platform::Sprite* SettingMenu::GetValueSprite(SettingItem item) const {
    return item >= 0 && item < kItemCount ? m_values[item] : nullptr;
}

namespace {

void ToggleTurn() {
    GameSettings& settings = GameSettings::GetInstance();
    settings.turn = settings.turn == GameSettings::SENTE ? GameSettings::GOTE : GameSettings::SENTE;
}

} // namespace

void SettingMenu::OnPrevTurnButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    ToggleTurn();
    UpdateSettingMenu(Turn);
}

void SettingMenu::OnNextTurnButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    ToggleTurn();
    UpdateSettingMenu(Turn);
}

void SettingMenu::OnPrevLevelButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    GameSettings& settings = GameSettings::GetInstance();
    settings.level = settings.level < 2 ? GameSettings::LEVEL_MAX : settings.level - 1;
    UpdateSettingMenu(Level);
}

void SettingMenu::OnNextLevelButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    GameSettings& settings = GameSettings::GetInstance();
    settings.level = settings.level < GameSettings::LEVEL_MAX ? settings.level + 1 : 1;
    UpdateSettingMenu(Level);
}

void SettingMenu::OnPrevBoardButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    GameSettings& settings = GameSettings::GetInstance();
    settings.boardType =
        settings.boardType < 1 ? BOARD_9 : static_cast<BoardType>(settings.boardType - 1);
    UpdateSettingMenu(Board);
}

void SettingMenu::OnNextBoardButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    GameSettings& settings = GameSettings::GetInstance();
    settings.boardType =
        settings.boardType < BOARD_9 ? static_cast<BoardType>(settings.boardType + 1) : BOARD_4;
    UpdateSettingMenu(Board);
}

void SettingMenu::OnOKButton(Platform::MenuItem*) {
    PiroFramework::SceneManager::GetInstance()->ChangeScene(PiroFramework::SceneManager::Game);
    SoundManager::getInstance()->playSE(SoundManager::TAP_START);
}
