/*
 * Queues a dialog's pop-in on a node and returns at once; the motion then plays out through the
 * node's own actions.
 */
#include "framework/AnimationHelper.h"

#include "platform/base/Log.h"
#include "platform/scene/Actions.h"
#include "platform/scene/Node.h"

AnimationHelper* AnimationHelper::GetInstance() {
    static AnimationHelper instance;
    return &instance;
}

void AnimationHelper::AppearAnimation(Platform::Node* node, std::function<void()> callback) {
    if (node == nullptr) {
        Platform::log("AnimationHelper", "no node to animate");
        return;
    }
    // Set before the action is queued, because ScaleTo grows from whatever scale the node has when
    // it starts.
    node->setScale(0.5f);
    node->runAction(Platform::Sequence::create(
        Platform::CallFunc::create(std::move(callback)),
        Platform::EaseElasticOut::create(Platform::ScaleTo::create(1.0f, 1.0f), 0.3f)));
}
