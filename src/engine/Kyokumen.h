#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "engine/CShogiEngineKomaType.h"

namespace ShogiEngine {

// The engine's position: a padded board of piece codes and the pieces in hand of both sides.
// A plain value: the generator, the search and the move reader change it directly. The game
// uses the one instance from GetInstance(); tests may copy it to compare before and after.
class Kyokumen {
public:
    Kyokumen() = default;

    // The process-wide position, created zeroed on first use and kept until exit.
    static Kyokumen& GetInstance();

    // Sets up the start layout of `type` with the pieces of `removals` taken off: a plain code
    // removes every piece with that code, SKY_OCHI only the lance on cell 91 and EKY_OCHI only
    // the lance on cell 19. Empties both hands; evalCount is kept. A type outside
    // BOARD_4..BOARD_9 has no layout: returns false and changes nothing.
    [[nodiscard]] bool InitBoard(const std::vector<CShogiEngineKomaType>& removals, BoardType type);

    // The code's name ("SFU", "EOU", "WW" for a wall); "" for empty and unknown codes.
    static std::string ToString(int code);

    // True when the position keeps the invariants the generator and the search rely on:
    // walls around the frame, only known codes on the board, hand counts within the piece
    // totals, at most one king per side, no more pieces of a kind than a set holds, and no
    // unpromoted pawn, lance or knight on a row it could never leave. On failure `why` (when
    // given) says which. Debug builds check it after every move made and taken back.
    bool IsConsistent(std::string* why = nullptr) const;

    int32_t board[kCellCount] = {};
    int32_t haveKoma[2][kHandKinds] = {};
    int32_t evalCount = 0;
};

} // namespace ShogiEngine
