/*
 * Builds the in-game menu buttons and switches them on, off, dim or hidden. Each button is an item
 * inside a menu of its own, kept in parallel arrays where index 0 is the bottom player and 1 the
 * top player. Presses go to the state manager as a change to the Menu state with that index. The
 * menus hang on the scene, not on this node, so visibility and removal have to be passed on to
 * them by hand.
 */
#include "view/MenuView.h"

#include "flow/GameStateEnum.h"
#include "flow/StateManager.h"
#include "framework/LayoutData.h"
#include "framework/SpriteHelper.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "sound/SoundManager.h"

namespace {

constexpr int kMenuZOrder = 120;
constexpr const char* kNormalPicture = "images/game/button/menu1.png";
constexpr const char* kPressedPicture = "images/game/button/menu2.png";

} // namespace

// Only stores the pointers; no button exists until Initialize or one of the create methods runs.
MenuView::MenuView(Platform::Node* scene, PirotanShogi::StateManager* manager)
    : m_scene(scene), m_manager(manager) {}

// The button callbacks hold this object's pointer, so the buttons must leave the scene before it
// dies. The scene must still exist here unless Finalize ran earlier.
MenuView::~MenuView() {
    Finalize();
}

void MenuView::Initialize(bool twoPlayers) {
    m_twoPlayers = twoPlayers;
    Create1PMenu();
    if (twoPlayers) {
        Create2PMenu();
    }
}

void MenuView::Create1PMenu() {
    // A button that already exists is kept, so a repeated call adds no second one on top.
    if (m_scene == nullptr || m_menus[0] != nullptr) {
        return;
    }
    AddMenu(
        0, [this](Platform::MenuItem* sender) { OnMenuButton(sender); }, 0.0f,
        PirotanShogi::LayoutData::GetMenuButtonPosition());
}

void MenuView::Create2PMenu() {
    if (m_scene == nullptr || m_menus[1] != nullptr) {
        return;
    }
    AddMenu(
        1, [this](Platform::MenuItem* sender) { On2PMenuButton(sender); }, 180.0f,
        PirotanShogi::LayoutData::GetTopMenuButtonPosition());
}

void MenuView::AddMenu(int index, Platform::MenuItem::Callback onPress, float rotation,
                       const Platform::Vec2& position) {
    Platform::MenuItemImage* item =
        Platform::MenuItemImage::create(kNormalPicture, kPressedPicture, std::move(onPress));
    item->setScale(PirotanShogi::LayoutData::GetMenuButtonScale());
    item->setRotation(rotation);
    // Saved before any dimming, as the colour to return to when the button is enabled again.
    m_colors[index] = item->getColor();
    Platform::Menu* menu = Platform::Menu::create(item);
    menu->setPosition(position);
    // A button made while this node is hidden starts hidden too.
    menu->setVisible(isVisible());
    m_scene->addChild(menu, kMenuZOrder);
    m_menus[index] = menu;
    m_items[index] = item;
}

void MenuView::OnMenuButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    if (m_manager != nullptr) {
        m_manager->ChangeState(GameStateEnum::Menu, 0);
    }
}

void MenuView::On2PMenuButton(Platform::MenuItem*) {
    SoundManager::getInstance()->playSE(SoundManager::TAP);
    if (m_manager != nullptr) {
        m_manager->ChangeState(GameStateEnum::Menu, 1);
    }
}

void MenuView::SetEnable(bool enable) {
    SetEnable(0, enable);
    SetEnable(1, enable);
}

void MenuView::SetEnable(int index, bool enable) {
    if (index < 0 || index > 1 || m_menus[index] == nullptr) {
        return;
    }
    m_menus[index]->setEnabled(enable);
    m_items[index]->setEnabled(enable);
    const Platform::Color3B& saved = m_colors[index];
    if (enable) {
        m_items[index]->setColor(saved);
    } else {
        // Dimmed from the saved colour, not the current one, so disabling twice doesn't darken the
        // button twice.
        m_items[index]->setColor(SpriteHelper::Dimmed(saved, 0.5f));
    }
}

// Has no range check, unlike SetEnable: the index must be 0 or 1.
void MenuView::Enable(int index) {
    if (m_menus[index] != nullptr) {
        m_menus[index]->setEnabled(true);
        m_items[index]->setEnabled(true);
        m_items[index]->setColor(m_colors[index]);
    }
}

void MenuView::UpdateTurnFor2P(bool bottomToMove) {
    if (!m_twoPlayers) {
        return;
    }
    if (bottomToMove) {
        Enable(0);
        SetEnable(1, false);
    } else {
        SetEnable(0, false);
        Enable(1);
    }
}

void MenuView::setVisible(bool visible) {
    // The base call records the state that AddMenu reads later; the loop applies it to the buttons
    // that exist now.
    Platform::Node::setVisible(visible);
    for (Platform::Menu* menu : m_menus) {
        if (menu != nullptr) {
            menu->setVisible(visible);
        }
    }
}

void MenuView::Finalize() {
    // A null scene means the buttons are already gone, which makes a second call harmless. Since
    // the scene is forgotten at the end, the create methods do nothing afterwards.
    if (m_scene == nullptr) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (m_menus[i] != nullptr) {
            m_menus[i]->removeFromParentAndCleanup(true);
        }
        m_menus[i] = nullptr;
        m_items[i] = nullptr;
    }
    m_scene = nullptr;
}

Platform::Menu* MenuView::GetMenu(int index) const {
    return index >= 0 && index < 2 ? m_menus[index] : nullptr;
}

Platform::MenuItemImage* MenuView::GetItem(int index) const {
    return index >= 0 && index < 2 ? m_items[index] : nullptr;
}
