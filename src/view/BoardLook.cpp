/*
 * Keeps the drawing data of the boards in one static table and returns a pointer into it.
 */
#include "view/BoardLook.h"

#include "core/GameSettings.h"

namespace PirotanShogi {

// The type is the row index, so 1 gives the 5_5.png row.
const BoardLook* LookOf(int boardType) {
    static const BoardLook kBoards[] = {
        {"4_4.png", 133, 133, -332, -333, 2.0f, 1.08f, "setting_ban_4.png"},
        {"5_5.png", 110, 110, -220, -222, 1.74f, 1.0f, "setting_ban_5.png"},
        {"5_6.png", 93, 93, -186, -140, 1.5f, 1.0f, "setting_ban_6.png"},
        {"shogi_board.png", 60, 64, 0, 0, 1.0f, 1.0f, "setting_ban_9.png"},
    };
    return IsValidBoardType(boardType) ? &kBoards[boardType] : nullptr;
}

} // namespace PirotanShogi
