/*
 * Builds the pictures and answer buttons that dialogs hang under a node of their own, placed
 * relative to that node so that they move and turn with it.
 */
#include "dialogs/DialogParts.h"

#include "platform/base/Log.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"

namespace Dialogs {

Platform::Sprite* AddFrame(Platform::Node* parent, const std::string& frameName,
                           const Platform::Vec2& position, float scale, int zOrder) {
    Platform::Sprite* sprite = Platform::Sprite::createWithSpriteFrameName(frameName);
    // A missing frame costs only the picture: nothing is added to the parent, and the caller has
    // to cope with null if it keeps the pointer.
    if (sprite == nullptr) {
        Platform::log("Dialog", "picture not loaded: " + frameName);
        return nullptr;
    }
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite, zOrder);
    return sprite;
}

Platform::Menu* AddAnswerMenu(Platform::Node* root, Platform::MenuItemImage* yes,
                              Platform::MenuItemImage* no) {
    // Neither button may be null, as both are used unchecked.
    yes->setScale(0.7f);
    no->setScale(0.7f);
    Platform::Menu* menu = Platform::Menu::create(yes, no);
    menu->alignItemsHorizontallyWithPadding(20.0f);
    menu->setPosition(0.0f, -80.0f);
    root->addChild(menu, 2);
    return menu;
}

} // namespace Dialogs
