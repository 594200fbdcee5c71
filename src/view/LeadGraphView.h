#pragma once

#include <vector>

#include "platform/base/Geometry.h"

namespace Platform {
class Node;
class Sprite;
} // namespace Platform

namespace PirotanShogi {

// The picture of who was ahead in a game: one bar per move from a middle line, up for the
// bottom player and down for the top player, as long as the lead (clipped at a won game).
// The move shown is drawn over with a dark line, the marked move (the one that cost its side
// the most) stands on a pink stripe. Bars come in as the points are computed.
class LeadGraphView {
public:
    // The value that fills half the picture's height; larger leads are drawn as this.
    static constexpr int kFullScale = 1500;

    LeadGraphView() = default;
    // Removes the picture from its parent, which must still exist (or Finalize came first).
    ~LeadGraphView();
    LeadGraphView(const LeadGraphView&) = delete;
    LeadGraphView& operator=(const LeadGraphView&) = delete;

    // Builds the empty picture for `moveCount` moves on `parent` (z-order `z`), filling
    // `area` (in the parent's space). A picture shown before is removed first.
    void Initialize(Platform::Node* parent, const Platform::Rect& area, int moveCount, int z);
    void Finalize();

    // Draws the bars of the points not drawn yet (point i is the value after move i + 1, for
    // the bottom player).
    void SetPoints(const std::vector<int>& points);
    // The marked move (0-based); -1 for none.
    void SetMarked(int move);
    // The move shown (0-based); -1 for the start position.
    void SetCurrent(int move);

    // The move (0-based) whose bar is under `pointInScene`; -1 when the point is off the
    // picture.
    int MoveAt(const Platform::Vec2& pointInScene) const;
    // The centre of move `move`'s column, in the scene (for tests and marks).
    Platform::Vec2 ColumnCentreInScene(int move) const;

    Platform::Node* GetRoot() const { return m_root; }
    int DrawnPoints() const { return static_cast<int>(m_bars.size()); }
    int Marked() const { return m_marked; }

private:
    Platform::Sprite* Solid(float x, float y, float w, float h, const Platform::Color3B& colour,
                            int z);
    float ColumnWidth() const;

    // Children of the parent given to Initialize; forgotten by Finalize.
    Platform::Node* m_root = nullptr;
    Platform::Sprite* m_current = nullptr;
    Platform::Sprite* m_markStripe = nullptr;
    std::vector<Platform::Sprite*> m_bars;
    Platform::Size m_size;
    int m_moveCount = 0;
    int m_marked = -1;
};

} // namespace PirotanShogi
