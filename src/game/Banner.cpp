/*
 * Places the banner, makes it transparent and gives it its fade before adding it to the scene, so
 * no frame can draw it opaque or out of place.
 */
#include "game/Banner.h"

#include "platform/scene/Action.h"
#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"

namespace PirotanShogi {

void ShowBanner(Platform::Node* scene, Platform::Sprite* banner,
                std::unique_ptr<Platform::Action> fade) {
    const Platform::Size size = Platform::Director::getInstance()->getVisibleSize();
    banner->setPosition(Platform::Vec2(size.width / 2, size.height / 2 + 140));
    banner->setScale(0.5f);
    banner->setOpacity(0);
    banner->runAction(std::move(fade));
    scene->addChild(banner, 200);
}

} // namespace PirotanShogi
