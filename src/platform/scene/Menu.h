#pragma once

#include "platform/scene/Node.h"

#include <vector>

namespace Platform {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A group of buttons. Its origin is its position (items placed at (0, 0) sit on it); by
// default it stands at the centre of the visible area.
//
// Touches: a touch that begins on an enabled, visible item of an enabled menu is claimed and
// swallowed (nothing behind the menu sees it); the item shows its pressed picture while the
// touch stays on it, and is activated when the touch ends on it. A touch that begins beside
// every item is not claimed and goes on to the listeners behind.
class Menu : public Node {
public:
    static Menu* create();
    // Takes ownership of the items (nullptr entries, e.g. from a missing picture, skipped).
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    template <class... I> static Menu* create(I*... items) {
        return createWithItems(std::vector<MenuItem*>{items...});
    }

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Stack the items top to bottom (in the order added), centred on the origin, with the
    // given gap between the scaled items; likewise left to right.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    void alignItemsHorizontallyWithPadding(float padding);

    // The item a touch holds now, or nullptr.
    MenuItem* getSelectedItem() const;

private:
    Menu();
    MenuItem* itemAt(const Vec2& pointInScene) const;
    bool hasChild(const Node* node) const;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    bool m_enabled = true;
    // The item the current touch began on; a child of this menu (checked before every use,
    // since a callback may have removed it).
    MenuItem* m_tracked = nullptr;
};

} // namespace Platform
