/*
 * Turns single touches into presses of menu items. The start of a touch stores the front-most item
 * under it in m_tracked; moves switch that item's pressed state, and the end or a cancel clears
 * the field and releases the item, the end also activating it if the touch is still on it. Since
 * callbacks can remove items between these events, the stored pointer goes through hasChild before
 * it is dereferenced. The align methods place the children once, from their present sizes, and
 * must be called again after a change.
 */
#include "platform/scene/Menu.h"

#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Touch.h"

namespace Platform {

Menu::Menu() {
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    setContentSize(visible);
    // The centre of the visible area: origin (0, 20) and size 480 x 320 give (240, 180).
    setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);

    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(std::move(listener),
                                                                           this);
}

Menu* Menu::create() {
    return createWithItems({});
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu;
    for (MenuItem* item : items) {
        if (item != nullptr) {
            menu->addChild(item);
        }
    }
    menu->autorelease();
    return menu;
}

void Menu::setEnabled(bool enabled) {
    m_enabled = enabled;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<Node*> items = getChildren();
    // Starting at -padding cancels the gap added after the last item. Heights 40 and 60 with
    // padding 10 give 110, so y starts at 55 and the centres land at 35 and -25.
    float height = -padding;
    for (Node* item : items) {
        height += item->getContentSize().height * item->getScaleY() + padding;
    }
    float y = height * 0.5f;
    for (Node* item : items) {
        const float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0.0f, y - h * 0.5f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<Node*> items = getChildren();
    float width = -padding;
    for (Node* item : items) {
        width += item->getContentSize().width * item->getScaleX() + padding;
    }
    // The left edge of the row: widths 40 and 60 with padding 10 start at -55, with centres at -35
    // and 25.
    float x = -width * 0.5f;
    for (Node* item : items) {
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w * 0.5f, 0.0f);
        x += w + padding;
    }
}

bool Menu::hasChild(const Node* node) const {
    if (node == nullptr) {
        return false;
    }
    // Only addresses are compared; node is not dereferenced, so callers can ask about an item that
    // may already be gone.
    for (Node* child : getChildren()) {
        if (child == node) {
            return true;
        }
    }
    return false;
}

MenuItem* Menu::getSelectedItem() const {
    return hasChild(m_tracked) && m_tracked->isSelected() ? m_tracked : nullptr;
}

MenuItem* Menu::itemAt(const Vec2& pointInScene) const {
    const std::vector<Node*> children = getChildren();
    // Front-most first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item != nullptr && item->isVisible() && item->isEnabled() &&
            item->containsScenePoint(pointInScene)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!hasChild(m_tracked)) {
        m_tracked = nullptr; // its touch ended after the item was removed
    }
    if (!m_enabled || m_tracked != nullptr) {
        return false; // one touch at a time
    }
    MenuItem* item = itemAt(touch->getLocation());
    if (item == nullptr) {
        return false;
    }
    m_tracked = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!hasChild(m_tracked)) {
        m_tracked = nullptr;
        return;
    }
    // False also when another item now covers the tracked one, or when the menu was disabled
    // during the touch; both release the item.
    const bool onItem = m_enabled && itemAt(touch->getLocation()) == m_tracked;
    if (onItem && !m_tracked->isSelected()) {
        m_tracked->selected();
    } else if (!onItem && m_tracked->isSelected()) {
        m_tracked->unselected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    MenuItem* item = m_tracked;
    // Cleared before the item's methods run, so a callback finds no item held.
    m_tracked = nullptr;
    if (!hasChild(item)) {
        return;
    }
    item->unselected();
    if (m_enabled && itemAt(touch->getLocation()) == item) {
        item->activate(); // may remove this menu; nothing of it is used afterwards
    }
}

void Menu::onTouchCancelled(Touch*) {
    MenuItem* item = m_tracked;
    m_tracked = nullptr;
    if (hasChild(item)) {
        item->unselected();
    }
}

} // namespace Platform
