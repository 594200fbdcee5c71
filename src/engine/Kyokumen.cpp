/*
 * Lays out a start position, turns piece codes into names and checks a position against the rules
 * the engine relies on. InitBoard fills a local array and copies it into the position only when
 * the layout has loaded, so a failed call changes nothing. IsConsistent changes nothing either: it
 * walks the cells, adds the hands to the same tallies and stops at the first broken rule.
 */
#include "engine/Kyokumen.h"

#include "engine/ShogiBoardData.h"

namespace ShogiEngine {

namespace {

// Pieces of each kind in one set (both sides together), indexed by hand kind.
constexpr int kKindTotal[kHandKinds] = {0, 18, 4, 4, 4, 4, 2, 2};

// Column 0 of one row is also the right wall of the row before: cell 20 lies just after 19 (row 1,
// column 9) and just before 21.
bool IsFrameCell(int cell) {
    return cell <= 10 || cell >= 100 || cell % 10 == 0;
}

bool Fail(std::string* why, const std::string& text) {
    if (why != nullptr) {
        *why = text;
    }
    return false;
}

} // namespace

Kyokumen& Kyokumen::GetInstance() {
    static Kyokumen instance;
    return instance;
}

bool Kyokumen::InitBoard(const std::vector<CShogiEngineKomaType>& removals, BoardType type) {
    if (!IsValidBoardType(type)) {
        return false;
    }
    int cells[kCellCount] = {};
    cells[0] = WALL;
    if (!ShogiBoardData::Load(cells, type)) {
        return false;
    }
    // Pieces are cleared from the local array by code, so a removal whose code is no longer there
    // has no effect.
    for (CShogiEngineKomaType r : removals) {
        for (int i = 0; i < kCellCount; ++i) {
            if (cells[i] == r) {
                cells[i] = EMPTY;
            }
            if (r == EKY_OCHI && cells[i] == EKY && i == 19) {
                cells[i] = EMPTY;
            }
            if (r == SKY_OCHI && cells[i] == SKY && i == 91) {
                cells[i] = EMPTY;
            }
        }
    }
    for (int i = 0; i < kCellCount; ++i) {
        board[i] = cells[i];
    }
    for (auto& side : haveKoma) {
        for (int32_t& count : side) {
            count = 0;
        }
    }
    return true;
}

std::string Kyokumen::ToString(int code) {
    static const char* const kNames[kCodeCount] = {
        "",    "SFU", "SKY", "SKE", "SGI", "SKI", "SKA", "SHI", "SOU", "STO", "SNY",
        "SNE", "SNG", "SNK", "SUM", "SRY", "EFU", "EKY", "EKE", "EGI", "EKI", "EKA",
        "EHI", "EOU", "ETO", "ENY", "ENE", "ENG", "ENK", "EUM", "ERY",
    };
    if (code == WALL) {
        return "WW";
    }
    // Rejects codes outside the table before indexing; the handicap codes 102 and 117 therefore
    // give an empty name.
    if (code < 0 || code >= kCodeCount) {
        return std::string();
    }
    return kNames[code];
}

bool Kyokumen::IsConsistent(std::string* why) const {
    int kinds[kHandKinds] = {};
    int kings[2] = {};
    for (int i = 0; i < kCellCount; ++i) {
        const int code = board[i];
        if (IsFrameCell(i)) {
            if (code != WALL) {
                return Fail(why, "frame cell " + std::to_string(i) + " is not a wall");
            }
            continue;
        }
        // Bounds the code before it is used further. A wall passes here too, as does an empty
        // cell.
        if (code < WALL || code > ERY || code == SNK || code == ENK) {
            return Fail(why, "cell " + std::to_string(i) + " holds code " + std::to_string(code));
        }
        if (code == SOU || code == EOU) {
            ++kings[code == SOU ? 0 : 1];
        }
        ++kinds[PirotanShogi::PieceCode::HandKind(code)];
        const int row = i / 10;
        // Side 0 moves towards row 1 and side 1 towards row 9. A knight jumps two rows, so SKE on
        // cell 25 (row 2) is stuck.
        const bool stuck = ((code == SFU || code == SKY) && row == 1) ||
                           (code == SKE && row <= 2) ||
                           ((code == EFU || code == EKY) && row == 9) || (code == EKE && row >= 8);
        if (stuck) {
            return Fail(why,
                        Kyokumen::ToString(code) + " can never leave cell " + std::to_string(i));
        }
    }
    for (int side = 0; side < 2; ++side) {
        if (kings[side] > 1) {
            return Fail(why, "side " + std::to_string(side) + " has two kings");
        }
        if (haveKoma[side][0] != 0) {
            return Fail(why, "hand slot 0 is counted");
        }
        for (int kind = 1; kind < kHandKinds; ++kind) {
            const int count = haveKoma[side][kind];
            // Checked before adding, so a negative count cannot hide a surplus elsewhere.
            if (count < 0 || count > kKindTotal[kind]) {
                return Fail(why, "side " + std::to_string(side) + " holds " +
                                     std::to_string(count) + " of kind " + std::to_string(kind));
            }
            kinds[kind] += count;
        }
    }
    // Board and hands together: 10 pawns on the board with 5 and 4 in hand pass the checks above,
    // but their sum of 19 exceeds 18.
    for (int kind = 1; kind < kHandKinds; ++kind) {
        if (kinds[kind] > kKindTotal[kind]) {
            return Fail(why,
                        std::to_string(kinds[kind]) + " pieces of kind " + std::to_string(kind));
        }
    }
    return true;
}

} // namespace ShogiEngine
