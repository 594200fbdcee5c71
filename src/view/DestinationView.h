#pragma once

#include <string>

#include "core/Koma.h"
#include "core/Point.h"
#include "platform/base/Geometry.h"

namespace Platform {
class Label;
class Node;
class Sprite;
} // namespace Platform

namespace PirotanShogi {
class MoveKomaController;
class Shogi;
class ShogiView;
} // namespace PirotanShogi

// The balloon that names the square under the finger while a piece is held, for example
// "(7六歩)": file number, rank name, the held piece's name. Upright above the board on the
// bottom player's plies, upside down below it on the top player's.
class DestinationView {
public:
    DestinationView() = default;
    // Removes the layer from the scene; the scene must still exist (or Finalize came first).
    ~DestinationView();
    DestinationView(const DestinationView&) = delete;
    DestinationView& operator=(const DestinationView&) = delete;

    // Remembers the objects and adds a fresh layer to the scene at z-order 125 (a layer of an
    // earlier game is removed first).
    void Initialize(Platform::Node* scene, PirotanShogi::Shogi* shogi,
                    PirotanShogi::MoveKomaController* controller, Platform::Sprite* boardSprite,
                    PirotanShogi::ShogiView* view);
    // Replaces the balloon with one for the square under `point`; nothing when the point is off
    // the board or nothing is held.
    void DrawKomaPosBalloon(const Platform::Vec2& point);
    // The balloon naming `square` with the piece `kind`, for the side to move. A hint's
    // balloon (`hint`), which no finger covers, stands at the top player's own edge on that
    // player's turn, facing them.
    void ShowBalloon(const PirotanShogi::Point& square, PirotanShogi::KomaType kind,
                     bool hint = false);
    void HideKomaPosBalloon();
    // Removes the layer from the scene and forgets everything.
    void Finalize();

    // Rank names 1..9 as kanji numerals; "" outside.
    static std::string ToKanji(int n);
    // The piece name; the king is "玉" on the bottom player's plies and "王" on the top
    // player's; "" for any other value.
    std::string ToKanjiKomaType(PirotanShogi::KomaType kind) const;

    Platform::Node* GetLayer() const { return m_layer; }
    Platform::Label* GetLabel() const { return m_label; }
    Platform::Sprite* GetBalloon() const { return m_balloon; }

private:
    // All children of the scene graph; forgotten when removed.
    Platform::Node* m_scene = nullptr;
    Platform::Node* m_layer = nullptr;
    Platform::Label* m_label = nullptr;
    Platform::Sprite* m_balloon = nullptr;
    PirotanShogi::Shogi* m_shogi = nullptr;
    PirotanShogi::ShogiView* m_view = nullptr;
    PirotanShogi::MoveKomaController* m_controller = nullptr;
    Platform::Sprite* m_boardSprite = nullptr;
};
