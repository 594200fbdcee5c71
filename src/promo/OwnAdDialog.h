#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/WindowRoot.h"

namespace Platform {
class Node;
class Texture2D;
} // namespace Platform

// The cross-promotion offer on the title scene: a darkened screen, a framed panel with the
// app's title, its picture marked as an advertisement, its description, and the cancel and
// OK buttons. The buttons only record the answer (state 2); OwnAdHelper closes the dialog on
// the next frame.
class OwnAdDialog {
public:
    enum State : int32_t { PREPARED = 0, SHOWN = 1, ANSWERED = 2, CLOSED = 3 };

    static OwnAdDialog* GetInstance();

    void Initialize(const std::string& title, const std::string& description,
                    std::shared_ptr<Platform::Texture2D> texture, const std::string& url);
    // Builds the dialog on `parent` (z-order 200) when prepared and holding a picture.
    void Show(Platform::Node* parent);
    void OnOKButton();
    void OnCancelButton();
    // Removes the dialog from its parent (with clean-up); nothing when it is not shown.
    void Finalize();

    // The description's font size: smaller for longer texts, counted in characters.
    static float GetContentsFontSize(const std::string& text);

    int32_t GetState() const { return m_state; }
    // The dialog's root while it is on a parent; null otherwise. For tests.
    Platform::Node* GetRoot() const;

    OwnAdDialog(const OwnAdDialog&) = delete;
    OwnAdDialog& operator=(const OwnAdDialog&) = delete;

private:
    OwnAdDialog() = default;
    void CreateView();
    void CreateButtons();

    // The title scene; not owned, set while the dialog is shown.
    Platform::Node* m_parent = nullptr;
    int32_t m_state = PREPARED;
    std::string m_title;
    std::string m_description;
    std::string m_url;
    std::shared_ptr<Platform::Texture2D> m_texture;
    float m_offset = 40.0f;
    // The dialog's root on m_parent while shown.
    PiroFramework::WindowRoot m_window{[this] {
        m_parent = nullptr;
        m_state = CLOSED;
    }};
};
