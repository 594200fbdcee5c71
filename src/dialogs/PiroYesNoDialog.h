#pragma once

#include <cstdint>
#include <string>

#include "dialogs/Question.h"
#include "platform/base/Geometry.h"

namespace PirotanShogi {

// The game's yes/no question: a window picture, a caption frame that may be replaced or left
// out, a choice of button pictures and a pop-in.
class PiroYesNoDialog : public Dialogs::Question {
public:
    // 0 shows the "do" and "don't" buttons, any other value the "yes" and "no" buttons.
    enum DialogType : int32_t {
        DoOrNot = 0,
        YesOrNo = 1,
    };

    PiroYesNoDialog() = default;

    // Shows the question on `parent` (z-order 200) at the centre of the visible area and pops
    // it in. Without `withMenu` it has no buttons.
    void Initialize(Platform::Node* parent, std::string captionFrameName, bool withMenu,
                    DialogType type);
    // Moves the question within its parent (the game menu puts its questions at its own
    // origin).
    void SetPosition(const Platform::Vec2& position);
    void SetPosition(float x, float y) { SetPosition(Platform::Vec2(x, y)); }
    // Parts of Initialize: the window with its caption, then the two buttons.
    void DrawWindow();
    void CreateMenu();
    // The pop-in's callback; nothing to do.
    void OnAnimationCallback() {}

protected:
    DialogType m_type = DoOrNot;
};

} // namespace PirotanShogi
