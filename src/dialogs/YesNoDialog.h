#pragma once

#include <string>

#include "platform/base/Geometry.h"

namespace Platform {
class MenuItem;
class Node;
} // namespace Platform

namespace PiroFramework {
class DialogRoot;
}

namespace PiroFramework {

// The plain yes/no question: a window picture, a caption frame and the yes and no buttons,
// shown at the centre of the window without animation. The question never calls its owner;
// subclasses record the answer in their button handlers and the owner polls it.
class YesNoDialog {
public:
    YesNoDialog() = default;
    virtual ~YesNoDialog();
    YesNoDialog(const YesNoDialog&) = delete;
    YesNoDialog& operator=(const YesNoDialog&) = delete;

    // Shows the question on `parent` (z-order 200) at the centre of the visible area.
    void Initialize(Platform::Node* parent);
    void SetCaptionSpriteFrameName(std::string name);
    // Parts of Initialize: the window with its caption, then the two buttons.
    void DrawWindow();
    void CreateMenu();
    // Hides the question; the next Initialize builds it anew.
    void Finalize();

    // In this base both hide the question.
    virtual void OnYesButton(Platform::MenuItem* sender);
    virtual void OnNoButton(Platform::MenuItem* sender);

    bool IsShown() const { return m_root != nullptr; }
    Platform::Node* GetRootNode() const;
    const std::string& GetCaptionSpriteFrameName() const { return m_captionFrameName; }

protected:
    int m_zOrder = 200;
    Platform::Node* m_parent = nullptr;          // not owned; none while hidden
    PiroFramework::DialogRoot* m_root = nullptr; // owned by the parent; none while hidden
    Platform::Vec2 m_position;
    std::string m_captionFrameName;
};

} // namespace PiroFramework
