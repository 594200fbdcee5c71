#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Geometry.h"

namespace Platform {
class MenuItem;
class Node;
} // namespace Platform

namespace PiroFramework {
class DialogRoot;
}

namespace PirotanShogi {

// The game's yes/no question: a window picture, a caption frame that may be replaced or left
// out, a choice of button pictures and a pop-in. The question never calls its owner;
// subclasses record the answer in their button handlers and the owner polls it.
class PiroYesNoDialog {
public:
    // 0 shows the "do" and "don't" buttons, any other value the "yes" and "no" buttons.
    enum DialogType : int32_t {
        DoOrNot = 0,
        YesOrNo = 1,
    };

    PiroYesNoDialog() = default;
    virtual ~PiroYesNoDialog();
    PiroYesNoDialog(const PiroYesNoDialog&) = delete;
    PiroYesNoDialog& operator=(const PiroYesNoDialog&) = delete;

    // Shows the question on `parent` (z-order 200) at the centre of the visible area and pops
    // it in. Without `withMenu` it has no buttons.
    void Initialize(Platform::Node* parent, std::string captionFrameName, bool withMenu,
                    DialogType type);
    // Moves the question within its parent (the game menu puts its questions at its own
    // origin).
    void SetPosition(const Platform::Vec2& position);
    void SetPosition(float x, float y) { SetPosition(Platform::Vec2(x, y)); }
    void SetCaptionSpriteFrameName(std::string name);
    // Parts of Initialize: the window with its caption, then the two buttons.
    void DrawWindow();
    void CreateMenu();
    // Hides the question; the next Initialize builds it anew.
    void Finalize();
    // The pop-in's callback; nothing to do.
    void OnAnimationCallback() {}

    // In this base both hide the question.
    virtual void OnYesButton(Platform::MenuItem* sender);
    virtual void OnNoButton(Platform::MenuItem* sender);

    bool IsShown() const { return m_root != nullptr; }
    Platform::Node* GetRootNode() const;
    const std::string& GetCaptionSpriteFrameName() const { return m_captionFrameName; }
    DialogType GetDialogType() const { return m_type; }

protected:
    int m_zOrder = 200;
    Platform::Node* m_parent = nullptr;          // not owned; none while hidden
    PiroFramework::DialogRoot* m_root = nullptr; // owned by the parent; none while hidden
    Platform::Vec2 m_position;
    std::string m_captionFrameName;
    DialogType m_type = DoOrNot;
};

} // namespace PirotanShogi
