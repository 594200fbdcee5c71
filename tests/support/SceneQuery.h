#pragma once

#include "platform/base/Geometry.h"

#include <string>
#include <vector>

namespace Platform {
class Label;
class MenuItem;
class MenuItemImage;
class Node;
class Sprite;
} // namespace Platform

namespace TestSupport {

// Looks the scene graph up the way a player sees it: by tag, by picture (sheet frame name
// or file name), by text. Searches run over a root's whole subtree in drawing order; the
// default root is the scene on screen now (the director's shown scene, read at every call).
// Returned pointers are the tree's own and valid as long as the nodes are.
class SceneQuery {
public:
    SceneQuery() = default;
    explicit SceneQuery(Platform::Node* root) : m_root(root) {}

    Platform::Node* root() const;
    // Every node of the subtree, root first, in drawing order.
    std::vector<Platform::Node*> all() const;

    std::vector<Platform::Node*> byTag(int tag) const;
    Platform::Node* findByTag(int tag) const;
    // Sprites showing a sheet frame or a picture file of that name.
    std::vector<Platform::Sprite*> byPicture(const std::string& frameOrFileName) const;
    Platform::Sprite* findByPicture(const std::string& frameOrFileName) const;
    // Labels whose whole text is text.
    std::vector<Platform::Label*> byText(const std::string& text) const;
    Platform::Label* findByText(const std::string& text) const;
    // Image buttons whose normal picture has that name.
    std::vector<Platform::MenuItemImage*> buttonsByPicture(const std::string& normalName) const;
    // Menu items of every kind shown by a picture of that name: image buttons by their normal
    // picture, sprite items by the sheet frame or file of their normal sprite, and two-state
    // toggles by the normal picture of any of their states (the toggle itself is returned,
    // never one of its states).
    std::vector<Platform::MenuItem*> itemsByPicture(const std::string& normalName) const;
    Platform::MenuItem* findButton(const std::string& normalName) const;

    // Only those that are shown on screen (see isShownOnScreen).
    std::vector<Platform::Sprite*> shownByPicture(const std::string& frameOrFileName) const;
    std::vector<Platform::Label*> shownByText(const std::string& text) const;

    // The node and all its ancestors are visible and not fully transparent, and its root is
    // the shown scene.
    static bool isShownOnScreen(const Platform::Node* node);
    // The centre of the node's content box in scene coordinates.
    static Platform::Vec2 centreInScene(const Platform::Node* node);
    // The node's content box in scene coordinates (scale and rotation of its ancestors
    // applied), as an upright rectangle.
    static Platform::Rect boxInScene(const Platform::Node* node);

private:
    Platform::Node* m_root = nullptr;
};

// Taps the centre of a node (a button, a piece) with a began and an ended touch.
void tapNode(const Platform::Node* node);

} // namespace TestSupport
