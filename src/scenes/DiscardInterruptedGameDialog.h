#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Geometry.h"

namespace Platform {
class MenuItem;
class Node;
} // namespace Platform

// The title's question "throw the interrupted game away and start a new one?". It builds its
// own root on the parent it is shown on and records the answer; it never calls its owner,
// which polls `answer` every frame and then calls Finalize().
class DiscardInterruptedGameDialog {
public:
    enum Answer : int32_t { None = 0, Yes = 1, No = 2 };

    DiscardInterruptedGameDialog() = default;
    ~DiscardInterruptedGameDialog() { Finalize(); }
    DiscardInterruptedGameDialog(const DiscardInterruptedGameDialog&) = delete;
    DiscardInterruptedGameDialog& operator=(const DiscardInterruptedGameDialog&) = delete;

    // Shows the window on `parent` (once; a second call while shown keeps the first parent)
    // with its pop-in, centred on the visible area.
    void Initialize(Platform::Node* parent, std::string captionFrameName, bool withMenu);
    void Initialize(bool withMenu);
    void CreateMenu();
    void OnYesButton(Platform::MenuItem* sender);
    void OnNoButton(Platform::MenuItem* sender);
    void SetPosition(const Platform::Vec2& position);
    // Hides the window and clears the answer.
    void Finalize();
    void OnAnimationCallback() {}

    Platform::Node* GetRoot() const { return m_root; }
    bool IsShown() const { return m_root != nullptr; }

    int32_t answer = None;

    static constexpr int kZOrder = 200;

private:
    void Close(int32_t answerValue);

    Platform::Node* m_parent = nullptr; // not owned
    Platform::Node* m_root = nullptr;   // owned by the parent's child list while shown
    Platform::Vec2 m_position;
    std::string m_captionFrameName; // kept, not drawn: the window picture carries the text
};
