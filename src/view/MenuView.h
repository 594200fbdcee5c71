#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Node.h"

namespace Platform {
class Menu;
class MenuItem;
class MenuItemImage;
} // namespace Platform

namespace PirotanShogi {
class StateManager;
} // namespace PirotanShogi

// The menu buttons of the game screen: one for the bottom player, and in a two-player game an
// upside-down one for the top player. A press opens the in-game menu with the index of the
// player who pressed. The buttons' menus are children of the scene; this node is never added
// to it, but hiding it (setVisible(false)) hides the buttons.
class MenuView : public Platform::Node {
public:
    MenuView(Platform::Node* scene, PirotanShogi::StateManager* manager);
    ~MenuView() override;

    // Builds the bottom button, and the top one in a two-player game.
    void Initialize(bool twoPlayers);
    void Create1PMenu();
    void Create2PMenu();

    void OnMenuButton(Platform::MenuItem* sender);
    void On2PMenuButton(Platform::MenuItem* sender);

    // Both buttons.
    void SetEnable(bool enable);
    // One button (0 bottom, 1 top); a disabled button is drawn at half brightness. Nothing when
    // that button does not exist.
    void SetEnable(int index, bool enable);
    // In a two-player game, enables the button of the side to move and disables the other;
    // nothing in a game against the CPU.
    void UpdateTurnFor2P(bool bottomToMove);

    void setVisible(bool visible) override;

    // Removes both buttons from the scene and forgets it.
    void Finalize();

    Platform::Menu* GetMenu(int index) const;
    Platform::MenuItemImage* GetItem(int index) const;

private:
    void Enable(int index);
    // The menu button of side `index` (0 bottom, 1 top) on the scene.
    void AddMenu(int index, Platform::MenuItem::Callback onPress, float rotation,
                 const Platform::Vec2& position);

    Platform::Node* m_scene = nullptr; // not owned
    PirotanShogi::StateManager* m_manager = nullptr;
    Platform::Menu* m_menus[2] = {nullptr, nullptr};          // children of the scene
    Platform::MenuItemImage* m_items[2] = {nullptr, nullptr}; // children of the menus
    Platform::Color3B m_colors[2];
    bool m_twoPlayers = false;
};
