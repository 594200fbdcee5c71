/*
 * Implements the buttons that a Menu presses: selected and unselected set a flag, and activate
 * runs the callback. The sprite variant keeps up to three child nodes and works out from the
 * enabled and selected flags which one is visible; the image variant only loads those nodes from
 * files or sheet frames. The toggle keeps whole items as children, shows the one at its index and
 * passes press and enable changes on to them. State must change through the virtual methods,
 * because the pictures are refreshed there and not while drawing.
 */
#include "platform/scene/MenuItem.h"

#include "platform/base/Log.h"
#include "platform/scene/Sprite.h"

namespace Platform {

// --- MenuItem -----------------------------------------------------------------------------

MenuItem::MenuItem() {
    // Menu's align methods and the toggle place items by their centre, so they depend on this
    // anchor.
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::activate() {
    // Calling an empty std::function throws, so an item without a callback is skipped here.
    if (m_enabled && m_callback) {
        // A copy: the callback may replace itself or remove this item.
        Callback callback = m_callback;
        callback(this);
    }
}

void MenuItem::selected() {
    m_selected = true;
}

void MenuItem::unselected() {
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
}

bool MenuItem::containsScenePoint(const Vec2& pointInScene) const {
    const Size& size = getContentSize();
    // An item without a normal picture has size 0 and is rejected before the rectangle test.
    if (size.width <= 0.0f || size.height <= 0.0f) {
        return false;
    }
    // In node space the box starts at (0, 0) whatever the anchor. Under an untransformed parent, a
    // 100 x 40 item centred at (200, 100) sees scene point (160, 90) as (10, 10).
    const Vec2 p = convertToNodeSpace(pointInScene);
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(p);
}

// --- MenuItemSprite -----------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Callback callback) {
    return create(normal, pressed, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled,
                                       Callback callback) {
    auto* item = new MenuItemSprite;
    item->setImages(normal, pressed, disabled);
    item->setCallback(std::move(callback));
    item->autorelease();
    return item;
}

// Meant for a newly made item: the three pointers are overwritten without removing earlier
// pictures from the child list.
void MenuItemSprite::setImages(Node* normal, Node* pressed, Node* disabled) {
    m_normal = normal;
    m_pressed = pressed;
    m_disabled = disabled;
    for (Node* image : {normal, pressed, disabled}) {
        if (image != nullptr) {
            // With the bottom-left corner as anchor, the pictures share the item's lower left
            // corner; a pressed picture larger than the normal one extends to the right and
            // upwards.
            image->setAnchorPoint(Vec2(0.0f, 0.0f));
            image->setPosition(0.0f, 0.0f);
            addChild(image);
        }
    }
    setContentSize(normal != nullptr ? normal->getContentSize() : Size());
    updateShownImage();
}

// A disabled item never shows its pressed picture, even if it is still selected. A missing pressed
// or disabled picture falls back to the normal one, which may itself be nullptr; then
// updateShownImage hides whatever pictures exist.
Node* MenuItemSprite::getShownImage() const {
    if (!m_enabled && m_disabled != nullptr) {
        return m_disabled;
    }
    if (m_enabled && m_selected && m_pressed != nullptr) {
        return m_pressed;
    }
    return m_normal;
}

void MenuItemSprite::updateShownImage() {
    Node* shown = getShownImage();
    for (Node* image : {m_normal, m_pressed, m_disabled}) {
        if (image != nullptr) {
            image->setVisible(image == shown);
        }
    }
}

void MenuItemSprite::selected() {
    // The base call must come first, because updateShownImage reads the flag it sets. The same
    // order holds in unselected and setEnabled.
    MenuItem::selected();
    updateShownImage();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateShownImage();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateShownImage();
}

// --- MenuItemImage ------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& pressedFile,
                                     Callback callback) {
    return create(normalFile, pressedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& pressedFile,
                                     const std::string& disabledFile, Callback callback) {
    auto* item = new MenuItemImage;
    item->m_normalName = normalFile;
    item->m_pressedName = pressedFile;
    Sprite* normal = Sprite::create(normalFile);
    // An empty name means the button has no picture for that state, so no load is tried.
    Sprite* pressed = pressedFile.empty() ? nullptr : Sprite::create(pressedFile);
    Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    if (normal == nullptr) {
        logf("Menu", "button picture %s missing: the button is empty", normalFile.c_str());
    }
    item->setImages(normal, pressed, disabled);
    item->setCallback(std::move(callback));
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::createWithSpriteFrameNames(const std::string& normalFrame,
                                                         const std::string& pressedFrame,
                                                         Callback callback) {
    auto* item = new MenuItemImage;
    item->m_normalName = normalFrame;
    item->m_pressedName = pressedFrame;
    Sprite* normal = Sprite::createWithSpriteFrameName(normalFrame);
    Sprite* pressed =
        pressedFrame.empty() ? nullptr : Sprite::createWithSpriteFrameName(pressedFrame);
    if (normal == nullptr) {
        logf("Menu", "button frame %s missing: the button is empty", normalFrame.c_str());
    }
    // Without a disabled picture, an item made from frames looks the same disabled as it does
    // unpressed.
    item->setImages(normal, pressed, nullptr);
    item->setCallback(std::move(callback));
    item->autorelease();
    return item;
}

// --- MenuItemToggle -----------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback,
                                                   const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle;
    for (MenuItem* item : items) {
        if (item != nullptr) {
            toggle->m_items.push_back(item);
            toggle->addChild(item);
        }
    }
    toggle->setCallback(std::move(callback));
    // Runs after all items are added, so that it can hide every state but the first and take over
    // its size.
    toggle->setSelectedIndex(0);
    toggle->autorelease();
    return toggle;
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    // The index stays 0 while there are no items, so this check is what returns nullptr for an
    // empty toggle.
    return m_index < m_items.size() ? m_items[m_index] : nullptr;
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (m_items.empty()) {
        return;
    }
    if (index >= m_items.size()) {
        logf("Menu", "toggle state %zu out of range (%zu states)", index, m_items.size());
        return;
    }
    // Remembered so that a press carries over: the old state is released before m_index moves, and
    // the new one is pressed once it is in place.
    const bool wasSelected = m_selected;
    if (MenuItem* old = getSelectedItem()) {
        old->unselected();
    }
    m_index = index;
    MenuItem* current = m_items[m_index];
    const Size size = current->getContentSize();
    setContentSize(size);
    for (MenuItem* item : m_items) {
        item->setVisible(item == current);
        // Sub-items have a centre anchor, so half the toggle's size puts each in the middle; a 80
        // x 30 state sits at (40, 15).
        item->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
    if (wasSelected) {
        current->selected();
    }
}

void MenuItemToggle::activate() {
    if (!m_enabled) {
        return;
    }
    if (!m_items.empty()) {
        // The index moves before the callback runs, so the callback reads the new state. With
        // three states, index 2 goes to (2 + 1) % 3 = 0.
        setSelectedIndex((m_index + 1) % m_items.size());
    }
    // Runs the toggle's own callback with the toggle as sender; the callbacks of the sub-items are
    // not called.
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) {
        item->selected();
    }
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) {
        item->unselected();
    }
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden states are updated too, so that they look right when the index reaches them later.
    for (MenuItem* item : m_items) {
        item->setEnabled(enabled);
    }
}

} // namespace Platform
