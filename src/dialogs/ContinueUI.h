#pragma once

#include <string>

#include "framework/WindowRoot.h"

namespace Platform {
class Menu;
class MenuItem;
class Node;
class Sprite;
} // namespace Platform

namespace PirotanShogi {
class IGameSceneActions;
}

// The panel over the board after a finished game: look at the record, back to the title, or
// the maker's other games in the browser. The board view shows it (init, then Draw) and hides
// it; the first two buttons call the game scene.
class ContinueUI {
public:
    ContinueUI() = default;
    ~ContinueUI();
    ContinueUI(const ContinueUI&) = delete;
    ContinueUI& operator=(const ContinueUI&) = delete;

    // Remembers the game scene as parent and for its actions (the scene node must implement
    // IGameSceneActions); a panel still shown is hidden first.
    void init(Platform::Node* scene);
    // The same with the actions given apart from the parent node.
    void init(Platform::Node* scene, PirotanShogi::IGameSceneActions* game);
    // Shows the panel (z-order 202) at the centre of the visible area.
    void Draw();
    void CreateButtons(float scale);
    // Removes the panel from the parent; nothing when there is no parent.
    void hide();

    void OnKifuPlayerButton(Platform::MenuItem* sender);
    void OnMenuBackButton(Platform::MenuItem* sender);
    void OnEtcGameButton(Platform::MenuItem* sender);

    // The address of the maker's page of other games (a build setting).
    static std::string OtherGamesUrl();

    bool IsShown() const;
    Platform::Node* GetRootNode() const;

private:
    void Forget();

    Platform::Node* m_parent = nullptr;                // not owned; from init until hidden
    PirotanShogi::IGameSceneActions* m_game = nullptr; // the same scene
    Platform::Sprite* m_backing = nullptr;             // child of the root
    Platform::Menu* m_menu = nullptr;                  // child of the root
    PiroFramework::WindowRoot m_window{[this] { Forget(); }};
};
