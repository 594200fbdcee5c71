#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/WindowRoot.h"
#include "platform/base/Geometry.h"

namespace Platform {
class MenuItem;
class MenuItemToggle;
class Node;
} // namespace Platform

// The sound settings window of the game menu: music on/off and effects on/off, each a pair
// of two-state buttons of which the one matching the setting is lit. A change takes effect at
// once in the sound manager and in Config; the close button writes Config to the store and
// raises the closed flag, and the owner then calls Finalize().
class SettingDialog {
public:
    SettingDialog() = default;
    ~SettingDialog();
    SettingDialog(const SettingDialog&) = delete;
    SettingDialog& operator=(const SettingDialog&) = delete;

    // Builds and shows the window on `parent` (z-order 130).
    void Initialize(Platform::Node* parent);
    void SetPosition(const Platform::Vec2& position);
    void SetPosition(float x, float y) { SetPosition(Platform::Vec2(x, y)); }
    // Hides the window and lowers the closed flag.
    void Finalize();
    // Lights the toggles from the stored settings (both on when nothing is stored yet).
    void LoadSetting();

    // One on or off switch: state 0 is the lit look. The coordinates are not used; the label
    // is drawn above it (callers pass an empty one).
    Platform::MenuItemToggle* createToggleButton(const char* label, int x, int y, bool isOn,
                                                 std::function<void(Platform::MenuItem*)> callback);

    void OnToggleBGM(Platform::MenuItem* sender);
    void OnToggleBGMOff(Platform::MenuItem* sender);
    void OnToggleSE(Platform::MenuItem* sender);
    void OnToggleSEOff(Platform::MenuItem* sender);
    void OnCloseButton(Platform::MenuItem* sender);

    static std::string GetImagePath(const std::string& name);

    // 0 while open; 1 once the close button was pressed (read by the game menu).
    int closed = 0;

    bool IsShown() const { return m_window.shown(); }
    Platform::Node* GetRootNode() const;
    // Music on, music off, effects on, effects off; empty while hidden.
    const std::vector<Platform::MenuItemToggle*>& GetToggles() const { return m_toggles; }

private:
    void SetToggle(size_t index, size_t state);
    // A press on a music or effects button: the tap sound, the pair of toggles shown the
    // new way, the setting kept and the sound switched.
    void ChooseMusic(bool on);
    void ChooseEffects(bool on);
    void ChooseKana(bool on);
    void Forget();

    std::vector<Platform::MenuItemToggle*> m_toggles; // children of the root
    PiroFramework::WindowRoot m_window{[this] { Forget(); }};
    Platform::Vec2 m_position;
};
