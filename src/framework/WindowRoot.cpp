/*
 * Follows one root node that its parent owns, using the root's destruction callback to keep the
 * stored pointers valid.
 */
#include "framework/WindowRoot.h"

#include <utility>

namespace PiroFramework {

WindowRoot::WindowRoot(std::function<void()> onGone) : m_onGone(std::move(onGone)) {}

WindowRoot::~WindowRoot() {
    if (m_root != nullptr) {
        // The callback captures this handle, and the root may outlive it.
        m_root->forget();
    }
}

DialogRoot* WindowRoot::open(Platform::Node* parent, int zOrder) {
    close();
    m_root = DialogRoot::create([this] {
        // Cleared before onGone runs, so the owner already sees the window as closed.
        m_root = nullptr;
        m_parent = nullptr;
        if (m_onGone) {
            m_onGone();
        }
    });
    Place(parent, zOrder);
    return m_root;
}

DialogRoot* WindowRoot::reopen(Platform::Node* parent, int zOrder) {
    if (m_root == nullptr) {
        return open(parent, zOrder);
    }
    // Only the children go; onGone is not called for them.
    m_root->removeAllChildren();
    if (m_parent == nullptr) {
        Place(parent, zOrder);
    }
    return m_root;
}

void WindowRoot::close() {
    if (m_root != nullptr) {
        m_root->detach();
    }
    // detach() silences the callback, so the pointers are cleared here.
    m_root = nullptr;
    m_parent = nullptr;
}

void WindowRoot::Place(Platform::Node* parent, int zOrder) {
    if (parent != nullptr) {
        m_parent = parent;
        parent->addChild(m_root, zOrder);
    }
}

} // namespace PiroFramework
