#pragma once

#include <cstdint>

namespace ShogiEngine {

// One move as the generator, the search and the move text share it. For a drop, `from` means
// nothing and `koma` is the kind 1..7 whatever the side.
struct Te {
    int32_t from = 0;    // cell the piece leaves
    int32_t to = 0;      // cell the piece arrives on
    int32_t capture = 0; // code that stood on `to` before the move (0 if none)
    int32_t koma = 0;    // code of the moving piece before any promotion; drop: kind 1..7
    int32_t utu = 0;     // 1 for a drop
    int32_t nari = 0;    // 1 when the piece promotes on arrival

    bool operator==(const Te& o) const {
        return from == o.from && to == o.to && capture == o.capture && koma == o.koma &&
               utu == o.utu && nari == o.nari;
    }
    bool operator!=(const Te& o) const { return !(*this == o); }
};

} // namespace ShogiEngine
