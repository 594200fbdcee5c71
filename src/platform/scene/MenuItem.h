#pragma once

#include "platform/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform {

class Sprite;

// A button of a Menu. The menu calls selected() while a touch holds the item, unselected()
// when it leaves, and activate() when the touch ends on it; activate calls the callback with
// the item as sender, only while the item is enabled. The anchor is the centre.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Whether a scene point falls on the item's content box (rotation and scale included).
    bool containsScenePoint(const Vec2& pointInScene) const;

protected:
    MenuItem();
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

// An item showing one of up to three nodes (normal, pressed, disabled); its content size is
// the normal picture's. The pictures become the item's children.
class MenuItemSprite : public MenuItem {
public:
    // Takes ownership of the pictures (any may be nullptr; a missing normal picture leaves
    // an empty item of size 0 that no touch can hit).
    static MenuItemSprite* create(Node* normal, Node* pressed, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* pressed, Node* disabled, Callback callback);

    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_pressed; }
    Node* getDisabledImage() const { return m_disabled; }
    // The picture drawn now.
    Node* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    void setImages(Node* normal, Node* pressed, Node* disabled);
    void updateShownImage();

    // Children of this item, owned through the child list.
    Node* m_normal = nullptr;
    Node* m_pressed = nullptr;
    Node* m_disabled = nullptr;
};

// An image button made from picture files or from sheet frames. Never nullptr: a picture
// that does not exist is logged and left out (an item without its normal picture is empty).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& pressedFile,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& pressedFile,
                                 const std::string& disabledFile, Callback callback);
    static MenuItemImage* createWithSpriteFrameNames(const std::string& normalFrame,
                                                     const std::string& pressedFrame,
                                                     Callback callback);

    const std::string& getNormalName() const { return m_normalName; }
    const std::string& getPressedName() const { return m_pressedName; }

private:
    MenuItemImage() = default;
    std::string m_normalName;
    std::string m_pressedName;
};

// A button with several states, each shown by one sub-item; pressing it moves to the next
// state (wrapping around) and then calls the callback. Two sub-items make an on/off switch.
class MenuItemToggle : public MenuItem {
public:
    // Takes ownership of the items (nullptr entries are skipped).
    static MenuItemToggle* createWithCallback(Callback callback,
                                              const std::vector<MenuItem*>& items);

    void setSelectedIndex(size_t index);
    size_t getSelectedIndex() const { return m_index; }
    MenuItem* getSelectedItem() const;
    const std::vector<MenuItem*>& getSubItems() const { return m_items; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    MenuItemToggle() = default;
    std::vector<MenuItem*> m_items; // children of this item
    size_t m_index = 0;
};

} // namespace Platform
