#pragma once

#include <cstdint>
#include <string>

#include "framework/WindowRoot.h"

namespace Platform {
class Node;
}

// The review request on the title scene: asks whether the player enjoys the game and offers
// to write a review in the app store, to send a request through a web form, or to decline.
// Built from scratch each time it is shown; every button closes it.
class AndroidStoreReviewDialog {
public:
    enum State : int32_t { OPEN = 0, CLOSED = 1 };

    // The node the dialog is shown on (the title scene); not owned.
    void SetParent(Platform::Node* parent) { m_parent = parent; }
    void Initialize();
    void OnReviewButton();
    void OnRequestButton();
    void OnNotReviewButton();
    // Removes the dialog from its parent (with clean-up); nothing when it is closed.
    void Finalize();

    // Every two-character sequence backslash, n becomes a line break.
    static std::string ConvertNewLine(std::string text);

    int32_t GetState() const { return m_state; }
    // The dialog's root while it is open; null otherwise. For tests.
    Platform::Node* GetRoot() const;

private:
    void CreateView();
    void CreateButtons();
    void CreateButtons2();

    // The title scene; not owned. Forgotten on close.
    Platform::Node* m_parent = nullptr;
    int32_t m_state = CLOSED;
    bool m_created = false;
    // The dialog's root on m_parent while open.
    PiroFramework::WindowRoot m_window{[this] {
        m_parent = nullptr;
        m_state = CLOSED;
    }};
};

class StoreReview {
public:
    // Builds and shows the dialog on the parent set before; true.
    static bool Show();

    static AndroidStoreReviewDialog m_AndroidStoreReviewDialog;
};
