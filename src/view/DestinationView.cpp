#include "view/DestinationView.h"

#include <algorithm>

#include "core/Words.h"
#include <cstdio>

#include "framework/Fonts.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "rules/Shogi.h"
#include "view/MoveKomaController.h"
#include "view/ShogiViewHelper.h"

using PirotanShogi::KomaType;

namespace {

// The layer's order counts among the scene's children; the next two count only inside the layer,
// where the label (200) lies over its balloon (199).
constexpr int kLayerZOrder = 125;
constexpr int kLabelZOrder = 200;
constexpr int kBalloonZOrder = 199;
// The balloon's centre from the board's centre, beyond a hand (pieces in hand 370 from the
// board's centre, 27 high each way; the balloon 32), so it covers no piece: on the far side
// from the player who moves, away from the finger; for the bottom player, when the window is
// too short for it above the top hand, below their own hand.
constexpr float kBalloonDistance = 435.0f;
// The balloon's near edge is 435 - 32 = 403 from the board's centre and a hand ends at 370 + 27 =
// 397, which leaves a gap of 6.
constexpr float kBalloonHalfHeight = 32.0f;

} // namespace

DestinationView::~DestinationView() {
    Finalize();
}

void DestinationView::Initialize(Platform::Node* scene, PirotanShogi::Shogi* shogi,
                                 PirotanShogi::MoveKomaController* controller,
                                 Platform::Sprite* boardSprite, PirotanShogi::ShogiView* view) {
    // Runs before m_layer is replaced; otherwise the pointer to an earlier layer would be lost and
    // that layer would stay on its scene.
    Finalize();
    m_scene = scene;
    m_shogi = shogi;
    m_controller = controller;
    m_boardSprite = boardSprite;
    m_view = view;
    if (m_scene != nullptr) {
        m_layer = Platform::Node::create();
        m_scene->addChild(m_layer, kLayerZOrder);
    }
}

void DestinationView::Finalize() {
    // Label and balloon are children of the layer, so their pointers are cleared before it goes
    // and never outlive it.
    HideKomaPosBalloon();
    if (m_layer != nullptr) {
        m_layer->removeFromParentAndCleanup(true);
        m_layer = nullptr;
    }
    m_scene = nullptr;
}

void DestinationView::HideKomaPosBalloon() {
    if (m_label != nullptr) {
        m_label->removeFromParentAndCleanup(true);
        m_label = nullptr;
    }
    if (m_balloon != nullptr) {
        m_balloon->removeFromParentAndCleanup(true);
        m_balloon = nullptr;
    }
}

void DestinationView::DrawKomaPosBalloon(const Platform::Vec2& point) {
    // Clearing first means that each early return below leaves no old balloon behind, for example
    // when the finger slides off the board.
    HideKomaPosBalloon();
    if (m_layer == nullptr || m_shogi == nullptr || m_controller == nullptr) {
        return;
    }
    const PirotanShogi::Point square =
        PirotanShogi::ShogiViewHelper(m_shogi, m_boardSprite, m_view).GetGridPoint(point);
    if (m_shogi->GetKomaType(square) == PirotanShogi::None && !m_controller->HasSelectedKoma()) {
        return;
    }
    if (square.IsNone()) {
        return;
    }
    // A piece in hand overrides the board selection: while one is held, the selected point is the
    // drop square under the cursor, not the square a piece comes from.
    KomaType kind = m_shogi->GetKomaType(m_controller->GetSelectedKomaPoint());
    if (m_controller->HasSelectedHaveKoma()) {
        kind = m_controller->GetSelectedHaveKoma().type;
    }
    ShowBalloon(square, kind);
}

void DestinationView::ShowBalloon(const PirotanShogi::Point& square, KomaType kind, bool hint) {
    HideKomaPosBalloon();
    if (m_layer == nullptr || m_shogi == nullptr || square.IsNone()) {
        return;
    }
    // "(7六歩)", in kana "(7の6 ふ)".
    const std::string text = "(" + PirotanShogi::Words::SquareName(9 - square.x, 9 - square.y) +
                             (PirotanShogi::Words::IsKana() ? " " : "") +
                             PirotanShogi::Words::PieceName(kind, m_shogi->Is2PTurn()) + ")";

    const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
    const float offsetY =
        PirotanShogi::ShogiViewHelper::GetBoardOffsetPosition(m_shogi->Setup().TwoPlayers()).y;
    const bool top = m_shogi->Is2PTurn();
    const float boardY = visible.height / 2 + offsetY;
    const bool roomAbove = boardY + kBalloonDistance + kBalloonHalfHeight <= visible.height;
    float y = !top && roomAbove ? boardY + kBalloonDistance : boardY - kBalloonDistance;
    if (top && hint) {
        // Beyond the top hand, or as high as the window lets it stand.
        y = std::min(boardY + kBalloonDistance, visible.height - kBalloonHalfHeight);
    }
    const Platform::Vec2 position(static_cast<float>(static_cast<int>(visible.width / 2)),
                                  static_cast<float>(static_cast<int>(y)));

    m_label = Platform::Label::createWithTTF(text, PiroFramework::kGameFont, 40);
    // Dark brown: white letters vanish on the pale, half-transparent balloon.
    m_label->setTextColor(Platform::Color3B(74, 44, 20));
    m_label->setPosition(position);
    if (top) {
        m_label->setRotation(180.0f);
    }
    m_layer->addChild(m_label, kLabelZOrder);

    m_balloon = Platform::Sprite::createWithSpriteFrameName("baloon_window.png");
    if (m_balloon != nullptr) {
        m_balloon->setOpacity(122);
        m_balloon->setPosition(position);
        m_layer->addChild(m_balloon, kBalloonZOrder);
    }
}

std::string DestinationView::ToKanji(int n) {
    static const char* const kRanks[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    return n >= 1 && n <= 9 ? kRanks[n - 1] : "";
}

std::string DestinationView::ToKanjiKomaType(KomaType kind) const {
    return PirotanShogi::Words::PieceName(kind, m_shogi != nullptr && m_shogi->Is2PTurn(), false);
}
