/*
 * Walks the shown scene from its root, parent before children, and appends one line to a common
 * string for each visible button, named sprite and label. Helpers supply the centre in scene
 * space, a mark for a half turn and label text escaped to one line.
 */
#include "platform/scene/SceneDump.h"

#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

#include <cstdio>

namespace Platform {

namespace {

// Starts from the middle of the content box in the node's own space, so a 100 by 40 node converts
// the point 50, 20 whatever its anchor.
std::string centreOf(const Node* node) {
    const Size size = node->getContentSize();
    const Vec2 centre = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", centre.x, centre.y);
    return text;
}

// " upside-down" for a node turned by half a turn with its parents (the top player's pieces).
std::string turnOf(const Node* node) {
    float degrees = 0;
    for (const Node* n = node; n != nullptr; n = n->getParent()) {
        degrees += n->getRotation();
    }
    // Adding 360 lifts negative sums into 0 to 359, so -180 and 540 both give 180. The cast drops
    // fractions: 179.9 is not a half turn.
    const int turn = (static_cast<int>(degrees) % 360 + 360) % 360;
    return turn == 180 ? " upside-down" : "";
}

// The text on one line: a line break as \n, a backslash as \\, so every item stays one line.
std::string oneLine(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

void dumpNode(const Node* node, std::string& out) {
    // Leaves out the whole subtree, even children whose own flag is visible.
    if (!node->isVisible()) {
        return;
    }
    if (const auto* button = dynamic_cast<const MenuItemImage*>(node)) {
        out += "button " + button->getNormalName() + " " + centreOf(node) +
               (button->isEnabled() ? "" : " disabled") + turnOf(node) + "\n";
        return; // its pictures are the button
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        const std::string& name = sprite->getSpriteFrameName().empty()
                                      ? sprite->getFileName()
                                      : sprite->getSpriteFrameName();
        // A sprite made from a bare texture has no name and gets no line, but its children are
        // still visited.
        if (!name.empty()) {
            out += "sprite " + name + " " + centreOf(node) + turnOf(node) + "\n";
        }
    } else if (const auto* label = dynamic_cast<const Label*>(node)) {
        out += "label " + centreOf(node) + turnOf(node) + " " + oneLine(label->getString()) + "\n";
    }
    for (const Node* child : node->getChildren()) {
        dumpNode(child, out);
    }
}

} // namespace

std::string dumpShownScene() {
    std::string out;
    // Without a shown scene the result is an empty string.
    if (const Scene* scene = Director::getInstance()->getShownScene()) {
        dumpNode(scene, out);
    }
    return out;
}

} // namespace Platform
