#include "view/ShogiViewHelper.h"

#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "rules/Shogi.h"
#include "view/BoardLook.h"
#include "view/ShogiView.h"

namespace PirotanShogi {

namespace {

// Each column's touch window is shifted and, for the two edge columns, widened, so that the
// windows follow the enlarged board on screen.
constexpr int kColumnCorrection[9] = {-15, -5, -3, -3, -1, 5, 7, 9, 14};
// The extra is halved with the rest of the width, so 18 widens an edge window by 9 units on each
// side.
constexpr int kColumnExtraWidth[9] = {18, 0, 0, 0, 0, 0, 0, 0, 18};

} // namespace

ShogiViewHelper::ShogiViewHelper(const Shogi* shogi, const Platform::Sprite* boardSprite,
                                 const ShogiView* view)
    : m_shogi(shogi), m_boardSprite(boardSprite), m_view(view) {}

Platform::Vec2 ShogiViewHelper::GetBoardOffsetPosition(bool twoPlayers) {
    // Against the CPU the board stands 60 above the centre, leaving the child's side the
    // room; two players share the room alike, each with its own button stack.
    return Platform::Vec2(0.0f, twoPlayers ? 0.0f : 60.0f);
}

int ShogiViewHelper::ColumnCorrection(int x) {
    return x >= 0 && x < 9 ? kColumnCorrection[x] : 0;
}

int ShogiViewHelper::ColumnExtraWidth(int x) {
    return x >= 0 && x < 9 ? kColumnExtraWidth[x] : 0;
}

Point ShogiViewHelper::GetGridPoint(const Platform::Vec2& point) const {
    if (m_shogi == nullptr || m_view == nullptr || m_boardSprite == nullptr ||
        m_shogi->rowCount <= 0 || m_shogi->columnCount <= 0) {
        return Point::None();
    }
    const Platform::Size visible = Platform::Director::getInstance()->getVisibleSize();
    const Platform::Size content = m_boardSprite->getContentSize();
    const float offsetY =
        GetBoardOffsetPosition(m_shogi != nullptr && m_shogi->Setup().TwoPlayers()).y;
    // The board's centre stands at (W / 2, H / 2 + 60); its 1.05 scale is left to the
    // column corrections.
    const int lx = static_cast<int>(point.x - visible.width / 2 + content.width / 2);
    const int ly = static_cast<int>(point.y - visible.height / 2 + content.height / 2 - offsetY);
    const int halfHeight = ShogiView::GRID_HEIGHT / 2;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const Point centre = m_view->GetKomaPosition(Point(x, y));
            const int cx = centre.x + ColumnCorrection(x);
            const int halfWidth = (ShogiView::GRID_WIDTH + ColumnExtraWidth(x) + 2) / 2;
            if (cx - halfWidth < lx && lx < cx + halfWidth && centre.y - halfHeight < ly &&
                ly < centre.y + halfHeight) {
                return Point(x, y);
            }
        }
    }
    return Point::None();
}

Platform::Vec2 ShogiViewHelper::GetGridDrawPosition(const Point& square) const {
    if (m_view == nullptr) {
        return Platform::Vec2();
    }
    const Point position = m_view->GetKomaPosition(square);
    return Platform::Vec2(static_cast<float>(position.x), static_cast<float>(position.y));
}

Platform::Sprite* ShogiViewHelper::AddSquareMark(Platform::Sprite* boardSprite,
                                                 const BoardLook* look,
                                                 const std::string& frameName,
                                                 const Platform::Vec2& position) {
    Platform::Sprite* mark = Platform::Sprite::createWithSpriteFrameName(frameName);
    if (mark == nullptr) {
        return nullptr;
    }
    boardSprite->addChild(mark, 10);
    const float scale = look != nullptr ? look->pieceScale : 0.0f;
    mark->setScale(scale * (look != nullptr ? look->markStretch : 1.0f), scale);
    mark->setPosition(position);
    mark->setOpacity(128);
    return mark;
}

} // namespace PirotanShogi
