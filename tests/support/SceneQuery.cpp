/*
 * Answers searches by flattening the tree under root() into a list, then filtering it by node type
 * and a predicate. The find methods take the front of the matching list, so they return the first
 * match, or null when there is none. No result is cached: a search walks the tree again and so
 * follows changes in the scene. The on-screen variants run the plain search first and then drop
 * what isShownOnScreen rejects.
 */
#include "support/SceneQuery.h"

#include "platform/backend/headless/Headless.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"

#include <algorithm>

namespace TestSupport {

using Platform::Node;

namespace {

// Appends the node before its descendants, so when a parent and its child both match a search, the
// parent is found first. The node must not be null.
void collect(Node* node, std::vector<Node*>& out) {
    const std::vector<Node*> children = node->getChildren();
    size_t i = 0;
    out.push_back(node);
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collect(children[i], out);
    }
    for (; i < children.size(); ++i) {
        collect(children[i], out);
    }
}

// Keeps the nodes that are a T or derive from it, in list order. The predicate runs after the cast
// has succeeded, so it never gets null.
template <class T, class Pred> std::vector<T*> filter(const std::vector<Node*>& nodes, Pred pred) {
    std::vector<T*> out;
    for (Node* n : nodes) {
        if (auto* t = dynamic_cast<T*>(n); t != nullptr && pred(t)) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T> T* first(const std::vector<T*>& v) {
    return v.empty() ? nullptr : v.front();
}

} // namespace

Node* SceneQuery::root() const {
    return m_root != nullptr ? m_root : Platform::Director::getInstance()->getShownScene();
}

// Without a root the list is empty, so the searches find nothing instead of failing.
std::vector<Node*> SceneQuery::all() const {
    std::vector<Node*> out;
    if (Node* r = root()) {
        collect(r, out);
    }
    return out;
}

std::vector<Node*> SceneQuery::byTag(int tag) const {
    return filter<Node>(all(), [tag](Node* n) { return n->getTag() == tag; });
}

Node* SceneQuery::findByTag(int tag) const {
    return first(byTag(tag));
}

// Either name is enough: a sprite matches by its sheet frame or by its file.
std::vector<Platform::Sprite*> SceneQuery::byPicture(const std::string& name) const {
    return filter<Platform::Sprite>(all(), [&](Platform::Sprite* s) {
        return s->getSpriteFrameName() == name || s->getFileName() == name;
    });
}

Platform::Sprite* SceneQuery::findByPicture(const std::string& name) const {
    return first(byPicture(name));
}

std::vector<Platform::Label*> SceneQuery::byText(const std::string& text) const {
    return filter<Platform::Label>(all(),
                                   [&](Platform::Label* l) { return l->getString() == text; });
}

Platform::Label* SceneQuery::findByText(const std::string& text) const {
    return first(byText(text));
}

// Compares the stored name alone. itemsByPicture is wider: it also looks at the sprite that forms
// the normal image.
std::vector<Platform::MenuItemImage*> SceneQuery::buttonsByPicture(const std::string& name) const {
    return filter<Platform::MenuItemImage>(
        all(), [&](Platform::MenuItemImage* b) { return b->getNormalName() == name; });
}

namespace {

// A null node fails the cast and gives false, so callers can pass an item's image without checking
// it first.
bool showsPicture(const Node* node, const std::string& name) {
    const auto* sprite = dynamic_cast<const Platform::Sprite*>(node);
    return sprite != nullptr &&
           (sprite->getSpriteFrameName() == name || sprite->getFileName() == name);
}

// Whether the item itself (not a toggle's state) is shown by a picture of that name.
bool itemShows(const Platform::MenuItem* item, const std::string& name) {
    if (const auto* image = dynamic_cast<const Platform::MenuItemImage*>(item)) {
        return image->getNormalName() == name || showsPicture(image->getNormalImage(), name);
    }
    if (const auto* sprite = dynamic_cast<const Platform::MenuItemSprite*>(item)) {
        return showsPicture(sprite->getNormalImage(), name);
    }
    // Each state goes through this same function, so a state may be of any kind handled here, even
    // another toggle.
    if (const auto* toggle = dynamic_cast<const Platform::MenuItemToggle*>(item)) {
        for (const Platform::MenuItem* state : toggle->getSubItems()) {
            if (itemShows(state, name)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// States are in the flattened list as well as their toggle. For a toggle with states "on.png" and
// "off.png", a search for "off.png" meets both the toggle and its second state; skipping the state
// leaves one result.
std::vector<Platform::MenuItem*> SceneQuery::itemsByPicture(const std::string& name) const {
    return filter<Platform::MenuItem>(all(), [&](Platform::MenuItem* item) {
        if (dynamic_cast<Platform::MenuItemToggle*>(item->getParent()) != nullptr) {
            return false; // a toggle's state: the toggle is the button
        }
        return itemShows(item, name);
    });
}

Platform::MenuItem* SceneQuery::findButton(const std::string& name) const {
    return first(itemsByPicture(name));
}

std::vector<Platform::Sprite*> SceneQuery::shownByPicture(const std::string& name) const {
    std::vector<Platform::Sprite*> out;
    for (Platform::Sprite* s : byPicture(name)) {
        if (isShownOnScreen(s)) {
            out.push_back(s);
        }
    }
    return out;
}

std::vector<Platform::Label*> SceneQuery::shownByText(const std::string& text) const {
    std::vector<Platform::Label*> out;
    for (Platform::Label* l : byText(text)) {
        if (isShownOnScreen(l)) {
            out.push_back(l);
        }
    }
    return out;
}

// Walks up from the node to the top of its tree. One invisible or zero-opacity node on the way
// hides it, while an opacity of 1 still counts as shown. The position is not looked at, so a node
// outside the frame can pass.
bool SceneQuery::isShownOnScreen(const Node* node) {
    if (node == nullptr) {
        return false;
    }
    const Node* n = node;
    for (; n->getParent() != nullptr; n = n->getParent()) {
        if (!n->isVisible() || n->getOpacity() == 0) {
            return false;
        }
    }
    // The loop stops at the node without a parent before testing it, so the top is tested here. A
    // tree that is not attached to the shown scene fails the last comparison.
    return n->isVisible() && n->getOpacity() != 0 &&
           n == Platform::Director::getInstance()->getShownScene();
}

// Takes the middle in the node's own space, (50, 20) for a 100 x 40 node, and converts that point.
// The node must not be null.
Platform::Vec2 SceneQuery::centreInScene(const Node* node) {
    const Platform::Size& size = node->getContentSize();
    return node->convertToWorldSpace(Platform::Vec2(size.width * 0.5f, size.height * 0.5f));
}

Platform::Rect SceneQuery::boxInScene(const Node* node) {
    const Platform::Size& size = node->getContentSize();
    // All four corners are needed, because after a rotation any of them can be the outermost. A
    // 100 x 40 node turned by 90 degrees gives a box 40 wide and 100 high.
    const Platform::Vec2 corners[] = {
        node->convertToWorldSpace(Platform::Vec2(0, 0)),
        node->convertToWorldSpace(Platform::Vec2(size.width, 0)),
        node->convertToWorldSpace(Platform::Vec2(0, size.height)),
        node->convertToWorldSpace(Platform::Vec2(size.width, size.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Platform::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Platform::Rect(minX, minY, maxX - minX, maxY - minY);
}

// Null is ignored, so the result of a find method can be passed straight in; a search that found
// nothing then taps nothing. Whether the node is shown is not checked.
void tapNode(const Node* node) {
    if (node != nullptr) {
        Platform::Headless::tap(SceneQuery::centreInScene(node));
    }
}

} // namespace TestSupport
