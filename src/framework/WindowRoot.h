#pragma once

#include <functional>

#include "framework/DialogRoot.h"

namespace PiroFramework {

// An owner's handle on the root node of one window. open() makes a root and puts it on a
// parent at a z-order; the parent owns the root from then on. When the parent takes the root
// away (removes it, or goes itself), the handle forgets it and calls `onGone`; close() removes
// it (with clean-up) and calls nothing. There is at most one root at a time. The handle's end
// leaves a root that is still up to its parent. The parent is not owned: it holds the root for
// as long as the handle does.
class WindowRoot {
public:
    // `onGone` (may be empty) forgets what the owner keeps of the root's children.
    explicit WindowRoot(std::function<void()> onGone = {});
    ~WindowRoot();
    WindowRoot(const WindowRoot&) = delete;
    WindowRoot& operator=(const WindowRoot&) = delete;

    // Closes an open root and opens a new one on `parent` at `zOrder`. With no parent the
    // root is made but stands nowhere: the release pool lets it go at the frame's end, and
    // then it is gone as above.
    DialogRoot* open(Platform::Node* parent, int zOrder);
    // The window shown again while shown: its root, emptied, stays where it is (one window,
    // not two); a root that stands nowhere goes on `parent`. Otherwise as open().
    DialogRoot* reopen(Platform::Node* parent, int zOrder);
    // Removes the root from its parent (with clean-up); nothing when none is open.
    void close();

    DialogRoot* root() const { return m_root; }
    // The node the root stands on; none while closed or standing nowhere.
    Platform::Node* parent() const { return m_parent; }
    bool shown() const { return m_root != nullptr; }

private:
    void Place(Platform::Node* parent, int zOrder);

    std::function<void()> m_onGone;
    DialogRoot* m_root = nullptr;       // owned by m_parent (or the pool); see the class comment
    Platform::Node* m_parent = nullptr; // not owned
};

} // namespace PiroFramework
