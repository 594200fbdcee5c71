/*
 * Attaches a node to a parent and sets its place and size in one step; centred drawing only works
 * out the point and then takes the same path.
 */
#include "framework/UI.h"

#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"

void UI::draw(Platform::Node* parent, Platform::Node* child, float x, float y, float scale,
              Layer layer) {
    // Tested before anything changes, so a refused call leaves both nodes as they were.
    if (parent == nullptr || child == nullptr) {
        Platform::log("UI", "draw without a parent or a child");
        return;
    }
    parent->addChild(child, layer);
    child->setPosition(x, y);
    child->setScale(scale);
}

void UI::drawCenter(Platform::Node* parent, Platform::Node* child, float scale, Layer layer) {
    const Platform::Vec2 centre = VisibleCentre();
    draw(parent, child, centre.x, centre.y, scale, layer);
}

Platform::Vec2 UI::VisibleCentre() {
    // A 640 x 960 visible area gives (320, 480).
    const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
    return Platform::Vec2(visible.width / 2, visible.height / 2);
}
