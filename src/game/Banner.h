#pragma once

#include <memory>

namespace Platform {
class Action;
class Node;
class Sprite;
} // namespace Platform

namespace PirotanShogi {

// Shows a banner of the start or the end of a game: 140 units above the centre of the visible
// area at half size, transparent at first, running `fade`, on `scene` at z-order 200.
void ShowBanner(Platform::Node* scene, Platform::Sprite* banner,
                std::unique_ptr<Platform::Action> fade);

} // namespace PirotanShogi
