/*
 * Draws a game's lead as coloured rectangles, all stretched from one small picture and placed
 * under a single root node. Initialize must come first: it creates the root with the ground and
 * the middle line and fixes the size and move count from which the column width follows. SetPoints
 * then appends bars as values arrive, while SetMarked and SetCurrent each replace one rectangle of
 * their own. MoveAt and ColumnCentreInScene convert between scene points and moves with the same
 * column width.
 */
#include "view/LeadGraphView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace PirotanShogi {

namespace {

constexpr const char* kSolid = "images/records/solid.png";
constexpr float kSolidSize = 8.0f; // the picture's size in design units
const Platform::Color3B kGround(255, 250, 235);
const Platform::Color3B kLine(120, 100, 80);
const Platform::Color3B kBottomAhead(240, 130, 40); // the bottom player's bars
const Platform::Color3B kTopAhead(60, 120, 220);    // the top player's bars
const Platform::Color3B kMark(255, 170, 190);
const Platform::Color3B kCurrent(60, 40, 30);

// Drawing order from back to front: the marked move's stripe lies behind the bars, the current
// move's line in front of everything.
enum Z : int { Ground = 0, Stripe = 1, Bars = 2, Line = 3, Current = 4 };

} // namespace

LeadGraphView::~LeadGraphView() {
    Finalize();
}

void LeadGraphView::Initialize(Platform::Node* parent, const Platform::Rect& area, int moveCount,
                               int z) {
    Finalize();
    if (parent == nullptr) {
        return;
    }
    m_root = Platform::Node::create();
    m_root->setPosition(area.origin);
    m_root->setContentSize(area.size);
    parent->addChild(m_root, z);
    m_size = area.size;
    m_moveCount = std::max(moveCount, 0);
    Solid(0, 0, m_size.width, m_size.height, kGround, Ground);
    Solid(0, m_size.height / 2 - 1, m_size.width, 2, kLine, Line);
}

void LeadGraphView::Finalize() {
    // Removing the root takes its children along, so the other pointers are only forgotten. A null
    // root then makes the drawing and lookup methods do nothing.
    if (m_root != nullptr) {
        m_root->removeFromParentAndCleanup(true);
    }
    m_root = nullptr;
    m_current = nullptr;
    m_markStripe = nullptr;
    m_bars.clear();
    m_marked = -1;
}

float LeadGraphView::ColumnWidth() const {
    // A game without moves counts as one full-width column, which avoids a division by zero.
    return m_moveCount > 0 ? m_size.width / static_cast<float>(m_moveCount) : m_size.width;
}

Platform::Sprite* LeadGraphView::Solid(float x, float y, float w, float h,
                                       const Platform::Color3B& colour, int z) {
    Platform::Sprite* sprite = Platform::Sprite::create(kSolid);
    if (sprite == nullptr || m_root == nullptr) {
        return nullptr;
    }
    // With the anchor at the lower left corner, x and y are the rectangle's corner and the scale
    // alone sets its size: a width of 40 gives a scale of 5.
    sprite->setAnchorPoint(Platform::Vec2(0, 0));
    sprite->setPosition(Platform::Vec2(x, y));
    sprite->setScale(w / kSolidSize, h / kSolidSize);
    sprite->setColor(colour);
    m_root->addChild(sprite, z);
    return sprite;
}

void LeadGraphView::SetPoints(const std::vector<int>& points) {
    if (m_root == nullptr) {
        return;
    }
    const float column = ColumnWidth();
    // A gap between the bars while they are wide enough to show one.
    const float gap = column >= 4.0f ? std::max(1.0f, column * 0.15f) : 0.0f;
    const float half = m_size.height / 2;
    // Starts after the last bar drawn, so the caller passes the whole list each time and only new
    // entries are added. Values changed in earlier entries are not redrawn, and points beyond the
    // move count are ignored.
    for (size_t i = m_bars.size(); i < points.size() && static_cast<int>(i) < m_moveCount; ++i) {
        // With a height of 100, a lead of 750 gives a share of 0.5 and a bar of 0.5 * 48 = 24; a
        // lead of -3000 is clipped to -1 and gives 48.
        const float share = std::clamp(static_cast<float>(points[i]) / kFullScale, -1.0f, 1.0f);
        // At least a sliver, so that an even position still shows its point on the line.
        const float length = std::max(2.0f, std::fabs(share) * (half - 2));
        const float x = static_cast<float>(i) * column + gap / 2;
        const bool bottomAhead = points[i] >= 0;
        // A downward bar starts its own length below the middle, so that its upper end meets the
        // line.
        m_bars.push_back(Solid(x, bottomAhead ? half : half - length, column - gap, length,
                               bottomAhead ? kBottomAhead : kTopAhead, Bars));
    }
}

void LeadGraphView::SetMarked(int move) {
    if (m_markStripe != nullptr) {
        m_markStripe->removeFromParentAndCleanup(true);
        m_markStripe = nullptr;
    }
    m_marked = move >= 0 && move < m_moveCount ? move : -1;
    if (m_marked < 0 || m_root == nullptr) {
        return;
    }
    const float column = ColumnWidth();
    // At least 10 units wide, so the stripe shows beside a thin bar. With columns of 5, move 4 is
    // centred at 22.5 and its stripe starts at 17.5.
    const float width = std::max(column, 10.0f);
    const float x = static_cast<float>(m_marked) * column + column / 2 - width / 2;
    m_markStripe = Solid(x, 0, width, m_size.height, kMark, Stripe);
}

void LeadGraphView::SetCurrent(int move) {
    if (m_current != nullptr) {
        m_current->removeFromParentAndCleanup(true);
        m_current = nullptr;
    }
    if (m_root == nullptr || move < 0 || move >= m_moveCount) {
        return;
    }
    const float column = ColumnWidth();
    m_current = Solid(static_cast<float>(move) * column + column / 2 - 1.5f, 0, 3, m_size.height,
                      kCurrent, Current);
}

int LeadGraphView::MoveAt(const Platform::Vec2& pointInScene) const {
    // The check for zero moves also keeps the clamp below from getting an upper bound of -1.
    if (m_root == nullptr || m_moveCount == 0) {
        return -1;
    }
    const Platform::Vec2 p = m_root->convertToNodeSpace(pointInScene);
    if (p.x < 0 || p.y < 0 || p.x >= m_size.width || p.y >= m_size.height) {
        return -1;
    }
    // With columns of 5, x = 12.5 falls in move 2. The clamp keeps a rounded quotient at the right
    // edge from reaching the move count.
    return std::clamp(static_cast<int>(p.x / ColumnWidth()), 0, m_moveCount - 1);
}

Platform::Vec2 LeadGraphView::ColumnCentreInScene(int move) const {
    if (m_root == nullptr) {
        return Platform::Vec2();
    }
    const float column = ColumnWidth();
    return m_root->convertToWorldSpace(
        Platform::Vec2(static_cast<float>(move) * column + column / 2, m_size.height / 2));
}

} // namespace PirotanShogi
