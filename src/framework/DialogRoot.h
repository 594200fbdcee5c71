#pragma once

#include <functional>

#include "platform/scene/Node.h"

namespace PiroFramework {

// The root node of a window or question. It tells its owner when it is destroyed (its parent
// went, or it was left in the release pool), so the owner never keeps a dangling pointer.
// An owner that removes the root itself calls forget() first.
class DialogRoot : public Platform::Node {
public:
    // A new root in the release pool.
    static DialogRoot* create(std::function<void()> onDestroyed);
    ~DialogRoot() override;

    void forget() { m_onDestroyed = nullptr; }

    // Removes the root from its parent (with clean-up) without telling the owner.
    void detach();

private:
    std::function<void()> m_onDestroyed;
};

} // namespace PiroFramework
