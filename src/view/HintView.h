#pragma once

#include <functional>
#include <vector>

#include "core/Koma.h"
#include "core/Point.h"

namespace Platform {
class Menu;
class MenuItemImage;
class Node;
class Sprite;
} // namespace Platform

namespace PirotanShogi {

class ShogiView;

// The hint buttons ("ヒント") and the hint's marks. Each player's button stands beyond its
// menu button at the window's edge; in a two-player game the top player's is turned like the
// rest of its stack. The marks, on the piece to move (a square of the board, or the
// piece in hand) and on its destination, pulse gently until they are hidden.
class HintView {
public:
    // Seconds of one pulse of the marks.
    static constexpr float kPulseSec = 1.2f;

    HintView() = default;
    ~HintView();
    HintView(const HintView&) = delete;
    HintView& operator=(const HintView&) = delete;

    // Builds the buttons on `scene` (the top one only when `twoPlayers`); `onPress` receives
    // the side whose button was pressed (0 bottom, 1 top). Buttons of an earlier game go.
    void Initialize(Platform::Node* scene, ShogiView* view, bool twoPlayers,
                    std::function<void(int side)> onPress);
    // A disabled button is drawn at half brightness and takes no press.
    void SetEnabled(int side, bool enabled);
    bool IsEnabled(int side) const;
    // Shows or hides both buttons (hidden in the replay).
    void SetVisible(bool visible);

    // Marks the move of `side`: from the board square `from`, or, when `from` is none, from
    // that side's piece in hand of `handKind`; to the square `to`.
    void ShowMove(int side, const Point& from, KomaType handKind, const Point& to);
    void HideMove();
    bool IsMoveShown() const { return !m_marks.empty(); }
    const std::vector<Platform::Sprite*>& GetMarks() const { return m_marks; }

    // Removes buttons and marks and forgets the scene.
    void Finalize();

    Platform::MenuItemImage* GetButton(int side) const;

private:
    Platform::Node* m_scene = nullptr; // not owned
    ShogiView* m_view = nullptr;       // not owned
    Platform::Menu* m_menus[2] = {nullptr, nullptr};
    Platform::MenuItemImage* m_items[2] = {nullptr, nullptr};
    bool m_enabled[2] = {true, true};
    std::vector<Platform::Sprite*> m_marks; // children of the board sprite or the scene
    float m_pulse = 0.0f;
};

} // namespace PirotanShogi
