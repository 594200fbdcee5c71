#pragma once

#include <string>

#include "platform/base/Geometry.h"

namespace Platform {
class Menu;
class MenuItemImage;
class Node;
class Sprite;
} // namespace Platform

// Small pieces the windows and questions share.
namespace Dialogs {

// A sheet-frame sprite added to `parent` at a position, scale and z-order; null (with a log
// line naming the frame) when the frame is not loaded.
Platform::Sprite* AddFrame(Platform::Node* parent, const std::string& frameName,
                           const Platform::Vec2& position, float scale, int zOrder);

// The two answer buttons of a question side by side 20 apart, centred on (0, -80), z-order 2.
Platform::Menu* AddAnswerMenu(Platform::Node* root, Platform::MenuItemImage* yes,
                              Platform::MenuItemImage* no);

} // namespace Dialogs
