#pragma once

#include "dialogs/Question.h"

namespace PiroFramework {

// The plain yes/no question: a window picture, a caption frame and the yes and no buttons,
// shown at the centre of the window without animation.
class YesNoDialog : public Dialogs::Question {
public:
    YesNoDialog() = default;

    // Shows the question on `parent` (z-order 200) at the centre of the visible area.
    void Initialize(Platform::Node* parent);
    // Parts of Initialize: the window with its caption, then the two buttons.
    void DrawWindow();
    void CreateMenu();
};

} // namespace PiroFramework
