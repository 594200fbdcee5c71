/*
 * Puts a hint button on the scene for one or both players and marks a suggested move with pulsing
 * pictures. Initialize builds the buttons and leaves them disabled; a press only plays a sound and
 * hands the side to the callback, so the caller computes the hint and passes the move to ShowMove.
 * All marks, wherever they hang in the scene graph, are collected in m_marks, which the pulse
 * animates and HideMove empties. Finalize undoes both parts and also runs at the start of
 * Initialize and in the destructor.
 */
#include "view/HintView.h"

#include <cmath>

#include "framework/LayoutData.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "sound/SoundManager.h"
#include "view/KomaView.h"
#include "view/PlayerView.h"
#include "view/ShogiView.h"
#include "view/ShogiViewHelper.h"

namespace PirotanShogi {

namespace {

constexpr int kButtonZOrder = 120; // the menu bar's
constexpr int kHandMarkZOrder = 105;
constexpr const char* kNormalPicture = "images/game/button/hint1.png";
constexpr const char* kPressedPicture = "images/game/button/hint2.png";
constexpr const char* kMark = "mark_hint.png";
constexpr const char* kPulse = "hint-pulse";
const Platform::Color3B kLit(255, 255, 255);
const Platform::Color3B kDim(128, 128, 128);

} // namespace

// Removes nodes from their parents, so the scene and the board sprite must still exist unless
// Finalize ran earlier.
HintView::~HintView() {
    Finalize();
}

void HintView::Initialize(Platform::Node* scene, ShogiView* view, bool twoPlayers,
                          std::function<void(int side)> onPress) {
    Finalize();
    m_scene = scene;
    m_view = view;
    if (m_scene == nullptr) {
        return;
    }
    // At the window's edge beyond each player's menu button.
    const Platform::Vec2 bottom = LayoutData::GetStackPosition(0, LayoutData::HintSlot);
    const Platform::Vec2 top = LayoutData::GetStackPosition(1, LayoutData::HintSlot);
    for (int side = 0; side < (twoPlayers ? 2 : 1); ++side) {
        // The callback holds its own copy of the side and of onPress, so it doesn't depend on the
        // loop variable or on the caller's object.
        Platform::MenuItemImage* item = Platform::MenuItemImage::create(
            kNormalPicture, kPressedPicture, [side, onPress](Platform::MenuItem*) {
                SoundManager::getInstance()->playSE(SoundManager::TAP);
                if (onPress) {
                    onPress(side);
                }
            });
        item->setScale(LayoutData::GetMenuButtonScale());
        item->setRotation(side == 1 ? 180.0f : 0.0f);
        Platform::Menu* menu = Platform::Menu::create(item);
        menu->setPosition(side == 0 ? bottom : top);
        m_scene->addChild(menu, kButtonZOrder);
        m_menus[side] = menu;
        m_items[side] = item;
        // SetEnabled returns early when the state doesn't change. Setting true first forces the
        // following call to run in full; with false left over from an earlier game, the new button
        // would stay bright and take presses.
        m_enabled[side] = true;
        SetEnabled(side, false);
    }
}

void HintView::SetEnabled(int side, bool enabled) {
    // The null check also covers the top side of a one-player game, which has no button.
    if (side < 0 || side > 1 || m_items[side] == nullptr || m_enabled[side] == enabled) {
        return;
    }
    m_enabled[side] = enabled;
    m_menus[side]->setEnabled(enabled);
    m_items[side]->setEnabled(enabled);
    m_items[side]->setColor(enabled ? kLit : kDim);
}

bool HintView::IsEnabled(int side) const {
    return side >= 0 && side <= 1 && m_items[side] != nullptr && m_enabled[side];
}

void HintView::SetVisible(bool visible) {
    // Visibility is separate from the enabled state, so a button shown again is as enabled or dim
    // as before.
    for (Platform::Menu* menu : m_menus) {
        if (menu != nullptr) {
            menu->setVisible(visible);
        }
    }
}

void HintView::ShowMove(int side, const Point& from, KomaType handKind, const Point& to) {
    // Marks of an earlier hint go first, even if the new move then can't be drawn.
    HideMove();
    if (m_view == nullptr || m_view->GetBoardSprite() == nullptr) {
        return;
    }
    Platform::Sprite* board = m_view->GetBoardSprite();
    if (!from.IsNone()) {
        m_marks.push_back(ShogiViewHelper::AddSquareMark(board, m_view->Look(), kMark,
                                                         m_view->ShogiPointToPoint(from)));
    } else if (const PlayerView* hand = m_view->GetPlayerView(side)) {
        // The hand's sprites give the place and scale of the mark; their position is used
        // unconverted because the mark is added to the scene itself.
        for (const auto& info : hand->GetHaveKomaInfos()) {
            if (info->koma.type == handKind && info->sprite != nullptr && m_scene != nullptr) {
                Platform::Sprite* mark = Platform::Sprite::createWithSpriteFrameName(kMark);
                if (mark != nullptr) {
                    mark->setPosition(info->sprite->getPosition());
                    mark->setScale(info->sprite->getScaleX());
                    mark->setOpacity(128);
                    m_scene->addChild(mark, kHandMarkZOrder);
                    m_marks.push_back(mark);
                }
            }
        }
    }
    m_marks.push_back(ShogiViewHelper::AddSquareMark(board, m_view->Look(), kMark,
                                                     m_view->ShogiPointToPoint(to)));
    // Marks whose picture could not be made are dropped here, since the pulse and HideMove use
    // each entry without a null check.
    std::vector<Platform::Sprite*> shown;
    for (Platform::Sprite* mark : m_marks) {
        if (mark != nullptr) {
            shown.push_back(mark);
        }
    }
    m_marks = shown;
    if (m_marks.empty()) {
        return;
    }
    // A gentle pulse: the marks breathe between half and full strength.
    m_pulse = 0.0f;
    // The timer hangs on the last mark, so removing that mark with cleanup in HideMove also ends
    // the timer. One timer drives all marks and keeps them in step.
    m_marks.back()->schedule(
        [this](float dt) {
            m_pulse += dt;
            // The wave runs from 0 to 1, giving opacities from 110 to 230: 170 at the start, 230
            // after 0.3 s, 110 after 0.9 s, and 170 again at 1.2 s.
            const float wave = 0.5f + 0.5f * std::sin(m_pulse * 6.2831853f / kPulseSec);
            for (Platform::Sprite* mark : m_marks) {
                mark->setOpacity(static_cast<uint8_t>(110 + 120 * wave));
            }
        },
        kPulse);
}

void HintView::HideMove() {
    for (Platform::Sprite* mark : m_marks) {
        mark->removeFromParentAndCleanup(true);
    }
    m_marks.clear();
}

void HintView::Finalize() {
    // Comes first because the marks are reached through their own list, not through the menus
    // removed below.
    HideMove();
    for (int side = 0; side < 2; ++side) {
        if (m_menus[side] != nullptr && m_scene != nullptr) {
            m_menus[side]->removeFromParentAndCleanup(true);
        }
        m_menus[side] = nullptr;
        m_items[side] = nullptr;
    }
    m_scene = nullptr;
    m_view = nullptr;
}

Platform::MenuItemImage* HintView::GetButton(int side) const {
    return side >= 0 && side <= 1 ? m_items[side] : nullptr;
}

} // namespace PirotanShogi
