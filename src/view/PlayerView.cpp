#include "view/PlayerView.h"

#include <cstdio>

#include "core/Words.h"
#include "framework/Fonts.h"
#include "framework/LayoutData.h"
#include "framework/SpriteHelper.h"
#include "platform/base/Log.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "rules/Shogi.h"
#include "view/KomaView.h"
#include "view/MoveKomaController.h"
#include "view/ShogiView.h"

namespace PirotanShogi {

namespace {

constexpr int kHandPieceZOrder = 1;
constexpr int kCursorZOrder = 100;
constexpr int kLayerZOrder = 110;
constexpr float kHandPieceScale = 0.9f;
// Badge pictures "hand_count_1.png" to "hand_count_18.png" (18: every pawn of 9 x 9); the
// badge's centre stands this far inside the piece's lower right corner.
constexpr int kMaxCountBadge = 18;
constexpr float kCountBadgeInset = 6.0f;

Platform::Size VisibleSize() {
    return Platform::Director::getInstance()->getVisibleSize();
}

} // namespace

// The touch rectangle is computed once, here, so the sprite must already have its final position,
// scale and rotation. Without a sprite the rectangle keeps its default value.
PlayerView::HaveKomaInfo::HaveKomaInfo(int index_, const Koma& koma_, Platform::Sprite* sprite_)
    : index(index_), koma(koma_), sprite(sprite_) {
    if (sprite == nullptr) {
        return;
    }
    // A bottom piece stands upright, so its own origin is its lower left corner and the scaled
    // size completes the rectangle. A top piece is turned by 180 degrees, which moves that origin
    // to the upper right, so the bounding box is taken instead.
    if (index == 0) {
        const Platform::Vec2 origin = sprite->convertToWorldSpace(Platform::Vec2());
        const Platform::Size size = sprite->getContentSize();
        touchRect = Platform::Rect(origin.x, origin.y, size.width * sprite->getScaleX(),
                                   size.height * sprite->getScaleY());
    } else {
        touchRect = sprite->getBoundingBox();
    }
}

// Also decides what is shown at all: DrawHaveKoma walks this list, so a kind absent from it is not
// drawn even if the model counts it. Seven kinds give slots 0 to 6.
const std::vector<KomaType>& PlayerView::HandOrder() {
    static const std::vector<KomaType> order = {Fu, Kyo, Kei, Gin, Kin, Kaku, Hisya};
    return order;
}

// Without a scene no layer is made, and Draw and Redraw then draw nothing.
PlayerView::PlayerView(Shogi* shogi, ShogiView* view, int index, Platform::Node* scene,
                       MoveKomaController* controller)
    : m_scene(scene), m_shogi(shogi), m_view(view), m_controller(controller), m_index(index) {
    if (m_scene != nullptr) {
        m_layer = Platform::Node::create();
        m_scene->addChild(m_layer, kLayerZOrder);
    }
}

PlayerView::~PlayerView() {
    RemoveHandSprites();
    RemoveSelectedHaveKomaCursor();
    if (m_layer != nullptr) {
        m_layer->removeFromParentAndCleanup(true);
        m_layer = nullptr;
    }
}

// Adds hand sprites without removing earlier ones, so it suits an empty hand; Redraw is the call
// for a hand already shown.
void PlayerView::Draw() {
    if (m_scene != nullptr && m_layer != nullptr) {
        DrawSenteGote();
        DrawHaveKoma();
    }
}

// The old entries must go first because DrawHaveKoma appends to m_infos. The new entries start
// unselected, so the cursor is removed to match them; the controller is not told.
void PlayerView::Redraw() {
    RemoveHandSprites();
    if (m_scene != nullptr && m_layer != nullptr) {
        DrawSenteGote();
        DrawHaveKoma();
    }
    RemoveSelectedHaveKomaCursor();
}

void PlayerView::Clear() {
    RemoveHandSprites();
}

void PlayerView::Finalize() {
    RemoveHandSprites();
}

// The entries hold plain pointers to the sprites, so both go together: clearing the list alone
// would leave pieces on the screen that no touch could reach.
void PlayerView::RemoveHandSprites() {
    for (const auto& info : m_infos) {
        if (info->sprite != nullptr) {
            info->sprite->removeFromParentAndCleanup(false);
        }
    }
    m_infos.clear();
}

// Slots are 70 apart and the two sides mirror each other about the window's middle. With a width
// of 640, side 0 has slot 0 at x = 320 - 170 = 150 and slot 6 at 570; side 1 has them at 490 and
// 70. The casts cut the result to whole units.
Platform::Vec2 PlayerView::GetHaveKomaPosition(int side, int slot) const {
    const float w = VisibleSize().width;
    const float x = side == 0 ? w / 2 + slot * 70 - 170 : w / 2 - slot * 70 + 170;
    return Platform::Vec2(static_cast<float>(static_cast<int>(x)), GetHaveKomaPositionY());
}

float PlayerView::GetHaveKomaPositionY() const {
    const float b = m_view != nullptr ? m_view->GetBoardPosition().y : 0.0f;
    const float y = m_index == 0 ? b - 370 : b + 370;
    return static_cast<float>(static_cast<int>(y));
}

void PlayerView::DrawSenteGote() {
    if (m_layer == nullptr) {
        return;
    }
    for (Platform::Sprite* indicator : m_indicators) {
        indicator->removeFromParentAndCleanup(true);
    }
    m_indicators.clear();

    bool sente = m_shogi->GetPlayer(m_index).isSente;
    // When the top side moves first, the bottom player is gote.
    if (m_shogi->Setup().TopMovesFirst()) {
        sente = !sente;
    }
    Platform::Sprite* indicator = Platform::Sprite::createWithSpriteFrameName(
        Words::Picture(sente ? "sente.png" : "gote.png"));
    if (indicator == nullptr) {
        return;
    }
    const bool toMove = m_index == 0 ? m_shogi->IsPlayerTurn() : !m_shogi->IsPlayerTurn();
    if (!toMove) {
        indicator->setColor(SpriteHelper::GetColor(indicator, 0.7f));
    }
    // Nearest the board in its player's button stack; the CPU has no buttons, and its label
    // stands by its hand, facing the child.
    const bool twoPlayers = m_shogi->Setup().TwoPlayers();
    if (m_index == 0 || twoPlayers) {
        indicator->setPosition(LayoutData::GetStackPosition(m_index, LayoutData::LabelSlot));
    } else {
        const float b = m_view != nullptr ? m_view->GetBoardPosition().y : 0.0f;
        indicator->setPosition(VisibleSize().width / 2 + 266, b + 360);
    }
    if (m_index != 0 && twoPlayers) {
        indicator->setRotation(180.0f);
    }
    indicator->setScale(LayoutData::GetTurnLabelScale());
    m_layer->addChild(indicator, 0);
    m_indicators.push_back(indicator);
}

void PlayerView::AddCountBadge(Platform::Sprite* piece, int count, bool turnedBack) {
    // A round badge with a heavy digit over the piece's lower right corner (the top player's
    // turns with the piece): it has its own ground, so the digit touches no edge of the piece.
    const Platform::Size size = piece->getContentSize();
    const Platform::Vec2 corner(size.width - kCountBadgeInset, kCountBadgeInset);
    char name[32];
    std::snprintf(name, sizeof name, "hand_count_%d.png", count);
    Platform::Sprite* badge =
        count <= kMaxCountBadge ? Platform::Sprite::createWithSpriteFrameName(name) : nullptr;
    if (badge != nullptr) {
        badge->setPosition(corner);
        badge->setRotation(turnedBack ? 180.0f : 0.0f);
        piece->addChild(badge, 1);
        return;
    }
    // No picture for this count: the number as text, dark on the light mat.
    Platform::logf("PlayerView", "no badge picture for %d pieces in hand; shown as text", count);
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    Platform::Label* label = Platform::Label::createWithTTF(text, PiroFramework::kGameFont, 24);
    label->setTextColor(Platform::Color3B(74, 44, 20));
    label->setPosition(corner);
    label->setRotation(turnedBack ? 180.0f : 0.0f);
    piece->addChild(label, 1);
}

void PlayerView::DrawHaveKoma() {
    if (m_scene == nullptr) {
        return;
    }
    std::map<KomaType, int>& counts = m_shogi->GetPlayer(m_index).GetHaveKomaMap();
    int slot = 0;
    for (KomaType kind : HandOrder()) {
        const auto found = counts.find(kind);
        const int count = found != counts.end() ? found->second : 0;
        if (count < 1) {
            continue;
        }
        const Koma piece(kind, false);
        Platform::Sprite* sprite = KomaView::CreateSprite(piece, m_shogi->Setup().boardType);
        if (sprite == nullptr) {
            continue;
        }
        sprite->setPosition(GetHaveKomaPosition(m_index, slot));
        sprite->setScale(kHandPieceScale);

        // The top hand's pieces are turned; against the CPU their counts are turned back to
        // face the child, so that a 9 never reads as a 6.
        AddCountBadge(sprite, count, m_index != 0 && !m_shogi->Setup().TwoPlayers());

        if (m_index != 0) {
            sprite->setRotation(180.0f);
        }
        m_infos.push_back(std::make_unique<HaveKomaInfo>(m_index, piece, sprite));
        m_scene->addChild(sprite, kHandPieceZOrder);
        ++slot;
    }
}

// The first rectangle that contains the point decides. A piece not yet chosen becomes the choice
// and the method returns; a second touch on the chosen piece, or a release that hits none, falls
// through to the code after the loop, which cancels the choice here and in the controller.
void PlayerView::OnTouchEnded(const Platform::Vec2& point) {
    for (const auto& info : m_infos) {
        if (!info->touchRect.containsPoint(point)) {
            continue;
        }
        if (info->selected) {
            // Touching the chosen piece again drops the choice.
            info->selected = false;
            break;
        }
        DrawSelectedHaveKomaCursor(info->sprite->getPosition());
        if (m_controller != nullptr) {
            m_controller->SelectedHaveKoma(info->koma);
        }
        // Only the current choice is marked, so a touch on a piece chosen earlier chooses it
        // again instead of being taken for a second touch on the current one.
        for (const auto& other : m_infos) {
            other->selected = false;
        }
        info->selected = true;
        return;
    }
    // The choice is forgotten: no entry stays marked, so the next touch on a piece chooses it.
    for (const auto& other : m_infos) {
        other->selected = false;
    }
    RemoveSelectedHaveKomaCursor();
    if (m_controller != nullptr) {
        m_controller->CancelHaveKoma();
    }
}

// The cursor is a child of the scene like the hand pieces, so a piece's position can be used for
// it directly. An opacity of 128 out of 255 lets the piece show through.
void PlayerView::DrawSelectedHaveKomaCursor(const Platform::Vec2& position) {
    RemoveSelectedHaveKomaCursor();
    if (m_scene == nullptr) {
        return;
    }
    Platform::Sprite* cursor = Platform::Sprite::createWithSpriteFrameName("cursor.png");
    if (cursor == nullptr) {
        return;
    }
    m_scene->addChild(cursor, kCursorZOrder);
    cursor->setPosition(position);
    cursor->setOpacity(128);
    m_cursor = cursor;
}

// Leaves the controller's choice alone; ShogiView::ClearSelection cancels that one itself before
// calling this.
void PlayerView::ClearChoice() {
    for (const auto& info : m_infos) {
        info->selected = false;
    }
    RemoveSelectedHaveKomaCursor();
}

void PlayerView::RemoveSelectedHaveKomaCursor() {
    if (m_cursor != nullptr) {
        m_cursor->removeFromParentAndCleanup(true);
        m_cursor = nullptr;
    }
}

} // namespace PirotanShogi
