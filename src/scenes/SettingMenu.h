#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "platform/base/Geometry.h"
#include "platform/scene/MenuItem.h"

namespace Platform {
class Menu;
class Node;
class Sprite;
} // namespace Platform

// The settings panel of the mode selection: turn, CPU level, board and handicap against the
// CPU, the board and handicap for two players, and OK. Every arrow writes straight into
// GameSettings. The handicap row offers なし and the handicaps whose pieces stand on the chosen
// board (none on a board without any: no row); the giver is the CPU or the top player, who
// moves first, so the turn row is hidden while a handicap is chosen. The panel builds its own
// root, which the scene adds and removes, and lays itself out again when the rows change.
class SettingMenu {
public:
    enum SettingItem : int32_t {
        Turn = 0,
        Handicap = 1,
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
    void OnPrevHandicapButton(Platform::MenuItem* sender);
    void OnNextHandicapButton(Platform::MenuItem* sender);

    // The handicaps offered on `type`: なし (0) first, then the values 1..9 whose pieces
    // stand on that board.
    static std::vector<int> OfferedHandicaps(BoardType type);
    // The lowest point of the panel's content, relative to its root.
    float PanelBottom() const { return m_panelBottom; }

    // Layout, relative to the root: the first row's height, the gap between rows, OK below the
    // last row, the panel's end below OK; each row's value place and its arrows' gap.
    static constexpr float kFirstRowY = 250.0f;
    static constexpr float kRowGap = 70.0f;
    static constexpr float kOkBelowLastRow = 88.0f;
    static constexpr float kPanelBelowOk = 60.0f;
    static constexpr float kValueX = 96.0f;
    static constexpr float kArrowPadding = 196.0f;
    void OnOKButton(Platform::MenuItem* sender);

    // The value picture shown for an item, or nullptr when its row is not built.
    Platform::Sprite* GetValueSprite(SettingItem item) const;

private:
    static std::string GetImagePath(const std::string& name);
    static const char* LabelFrame(SettingItem item);
    static float ValueScale(SettingItem item);

    // Builds the rows and OK for the current settings under the root.
    void Layout();
    // The same at the next frame.
    void RequestLayout();
    // Moves the board by `step` (-1 or 1) through the four, wrapping round, and keeps the
    // handicap row valid for it.
    void StepBoard(int step);
    // Moves the handicap along the offered values by `step`, wrapping round.
    void StepHandicap(int step);

    Platform::Node* m_root = nullptr; // owned by the scene's layer while shown
    PirotanShogi::GameSettings::GameMode m_mode = PirotanShogi::GameSettings::VS_CPU;
    bool m_handicapRow = false;
    float m_panelBottom = 0.0f;
    Platform::Sprite* m_values[kItemCount] = {};
    Platform::Menu* m_okMenu = nullptr;
};
