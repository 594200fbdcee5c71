/*
 * Reports a root node's destruction through a callback, which forget() and detach() disarm.
 */
#include "framework/DialogRoot.h"

#include <utility>

namespace PiroFramework {

DialogRoot* DialogRoot::create(std::function<void()> onDestroyed) {
    auto* root = new DialogRoot();
    root->m_onDestroyed = std::move(onDestroyed);
    root->autorelease();
    return root;
}

DialogRoot::~DialogRoot() {
    if (m_onDestroyed) {
        std::function<void()> tell = std::move(m_onDestroyed);
        m_onDestroyed = nullptr;
        tell();
    }
}

void DialogRoot::detach() {
    // Disarmed first, because the removal can destroy this node and run its destructor at once.
    forget();
    if (getParent() != nullptr) {
        removeFromParentAndCleanup(true);
    }
}

} // namespace PiroFramework
