#pragma once

#include <memory>
#include <vector>

#include "core/Koma.h"
#include "platform/base/Geometry.h"

namespace Platform {
class Node;
class Sprite;
} // namespace Platform

namespace PirotanShogi {

class MoveKomaController;
class Shogi;
class ShogiView;

// One player's pieces in hand with their counts, and the player's turn indicator
// ("sente.png" / "gote.png"). Index 0 is the bottom player, drawn from left to right below the
// board; index 1 the top player, drawn upside down from right to left above it. A release on a
// hand piece chooses it for a drop and tells the move input controller.
class PlayerView {
public:
    // One kind shown in hand.
    class HaveKomaInfo {
    public:
        HaveKomaInfo(int index, const Koma& koma, Platform::Sprite* sprite);

        int index;
        Koma koma;                // the kind, owner flag clear, no directions
        Platform::Sprite* sprite; // child of the scene
        Platform::Rect touchRect; // in scene coordinates
        bool selected = false;
    };

    // Adds the hand view's layer (parent of the indicator) to the scene at z-order 110.
    PlayerView(Shogi* shogi, ShogiView* view, int index, Platform::Node* scene,
               MoveKomaController* controller);
    // Removes the hand pieces, the cursor and the layer from the scene, which must still exist
    // (or Finalize came first).
    ~PlayerView();
    PlayerView(const PlayerView&) = delete;
    PlayerView& operator=(const PlayerView&) = delete;

    void Draw();
    // Rebuilds indicator and hand from the board model; the hand cursor goes.
    void Redraw();
    // Both remove the hand pieces.
    void Clear();
    void Finalize();

    void DrawSenteGote();
    void DrawHaveKoma();
    // Puts the count of a piece in hand on it: its badge picture (a text if none), turned
    // back by half a turn when `turnedBack` (on a turned piece, it then reads upright).
    static void AddCountBadge(Platform::Sprite* piece, int count, bool turnedBack = false);
    // A release the board did not use, for the side to move only.
    void OnTouchEnded(const Platform::Vec2& point);
    void DrawSelectedHaveKomaCursor(const Platform::Vec2& position);
    void RemoveSelectedHaveKomaCursor();
    // No piece of this hand stays chosen: the marks and the cursor go.
    void ClearChoice();

    // Scene position of a hand slot for side 0 (bottom) or 1 (top).
    Platform::Vec2 GetHaveKomaPosition(int side, int slot) const;
    float GetHaveKomaPositionY() const;

    Platform::Node* GetLayer() const { return m_layer; }
    const std::vector<std::unique_ptr<HaveKomaInfo>>& GetHaveKomaInfos() const { return m_infos; }
    const std::vector<Platform::Sprite*>& GetIndicators() const { return m_indicators; }
    Platform::Sprite* GetCursor() const { return m_cursor; }

    // The order hand kinds are shown in.
    static const std::vector<KomaType>& HandOrder();

private:
    void RemoveHandSprites();

    Platform::Node* m_scene = nullptr; // not owned
    Platform::Node* m_layer = nullptr; // child of the scene
    Shogi* m_shogi = nullptr;
    ShogiView* m_view = nullptr;
    MoveKomaController* m_controller = nullptr;
    int m_index = 0;
    std::vector<std::unique_ptr<HaveKomaInfo>> m_infos;
    std::vector<Platform::Sprite*> m_indicators; // children of the layer
    Platform::Sprite* m_cursor = nullptr;        // child of the scene
};

} // namespace PirotanShogi
