#pragma once

#include "core/GameSettings.h"

namespace ShogiEngine {

// The start layouts of the four board sizes as 111-cell tables (walls -1, empty 0). The small
// boards sit in the top-right corner: they start at row 1 and end at column 9.
class ShogiBoardData {
public:
    // Copies the table of `type` into `cells` (111 entries). A type outside BOARD_4..BOARD_9
    // has no table: returns false and leaves the cells untouched.
    [[nodiscard]] static bool Load(int* cells, BoardType type);
    static bool LoadBoardType4(int* cells);
    static bool LoadBoardType5(int* cells);
    static bool LoadBoardType56(int* cells);
    static bool LoadBoardType9(int* cells);
};

} // namespace ShogiEngine
