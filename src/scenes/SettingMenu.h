#pragma once

#include <cstdint>
#include <string>

#include "core/GameSettings.h"
#include "platform/base/Geometry.h"
#include "platform/scene/MenuItem.h"

namespace Platform {
class Menu;
class Node;
class Sprite;
} // namespace Platform

// The settings panel of the mode selection: turn, CPU level and board against the CPU, only
// the board for two players, and OK. Every arrow writes straight into GameSettings. The panel
// builds its own root, which the scene adds and removes.
class SettingMenu {
public:
    enum SettingItem : int32_t {
        Turn = 0,
        Handicap = 1, // no row is built: the handicap stays an even game
        Level = 2,
        Board = 3,
    };
    static constexpr int kItemCount = 4;

    // One selector row: the item, its place relative to the root, its arrows' callbacks, and
    // the arrow menu built for it.
    struct SelectorUIConfig {
        SettingItem item;
        Platform::Vec2 position;
        Platform::MenuItem::Callback prevCallback;
        Platform::MenuItem::Callback nextCallback;
        Platform::Menu* menu = nullptr;
    };

    SettingMenu() = default;
    SettingMenu(const SettingMenu&) = delete;
    SettingMenu& operator=(const SettingMenu&) = delete;

    // Builds the panel for `mode` under a new root centred on the visible area.
    void CreateSettingMenu(PirotanShogi::GameSettings::GameMode mode);
    Platform::Node* GetSelfNode() const { return m_root; }
    // Forgets the root and what it holds (its owner has removed it).
    void Destroy();

    void CreateSettingSelectorUI(SelectorUIConfig& config);
    // The value picture for the current settings; "" for a value outside the pictures.
    std::string GetValueSpriteName(SettingItem item) const;
    void UpdateSettingMenu(int item);

    void OnPrevTurnButton(Platform::MenuItem* sender);
    void OnNextTurnButton(Platform::MenuItem* sender);
    void OnPrevLevelButton(Platform::MenuItem* sender);
    void OnNextLevelButton(Platform::MenuItem* sender);
    void OnPrevBoardButton(Platform::MenuItem* sender);
    void OnNextBoardButton(Platform::MenuItem* sender);
    void OnOKButton(Platform::MenuItem* sender);

    // The value picture shown for an item, or nullptr when its row is not built.
    Platform::Sprite* GetValueSprite(SettingItem item) const;
    Platform::Menu* GetOKMenu() const { return m_okMenu; }

private:
    static std::string GetImagePath(const std::string& name);
    static const char* LabelFrame(SettingItem item);
    static float ValueScale(SettingItem item);

    Platform::Node* m_root = nullptr; // owned by the scene's layer while shown
    Platform::Sprite* m_values[kItemCount] = {};
    Platform::Menu* m_okMenu = nullptr;
};
