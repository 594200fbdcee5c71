#pragma once

#include <functional>

namespace Platform {
class Node;
}

// Shared animations of the dialogs. A stateless process-wide object.
class AnimationHelper {
public:
    static AnimationHelper* GetInstance();

    // The dialog pop-in: the node starts at half size and grows to full size over one second
    // with an elastic overshoot (period 0.3). `callback` runs as the animation begins, on the
    // node's first action step.
    void AppearAnimation(Platform::Node* node, std::function<void()> callback);

private:
    AnimationHelper() = default;
};
