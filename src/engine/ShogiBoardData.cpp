/*
 * Keeps the start layouts as compact row tables and expands them into the 10-column cell frame of
 * the engine. Load picks a loader by board type, and each loader passes its table to the Fill
 * template, which takes the row and column counts from the table's type. A fill writes all
 * kCellCount cells, so nothing of an earlier board survives it.
 */
#include "engine/ShogiBoardData.h"

#include "engine/CShogiEngineKomaType.h"

namespace ShogiEngine {

namespace {

// Walls everywhere, then the playing rows top-down, each row listing its cells from the
// area's first column to column 9.
template <int Rows, int Columns> bool Fill(int* cells, const int (&rows)[Rows][Columns]) {
    // Walls go in first so that whatever the table does not cover stays closed: on 4x4 just cells
    // 16..19, 26..29, 36..39 and 46..49 are overwritten.
    for (int i = 0; i < kCellCount; ++i) {
        cells[i] = WALL;
    }
    const int firstColumn = 10 - Columns;
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            // Row 0 stays a wall, hence r + 1. On 5x5, r = 4 and c = 0 give 50 + 5 + 0 = 55, the
            // cell of SOU.
            cells[(r + 1) * 10 + firstColumn + c] = rows[r][c];
        }
    }
    return true;
}

constexpr int o = EMPTY;

const int kBoard4[4][4] = {
    {EGI, EHI, EKI, EOU},
    {o, o, o, o},
    {o, o, o, o},
    {SOU, SKI, SHI, SGI},
};

const int kBoard5[5][5] = {
    {EHI, EKA, EGI, EKI, EOU}, {o, o, o, o, EFU},         {o, o, o, o, o},
    {SFU, o, o, o, o},         {SOU, SKI, SGI, SKA, SHI},
};

const int kBoard56[6][5] = {
    {EGI, EKI, EOU, EKI, EGI}, {o, o, o, o, o}, {o, EFU, EFU, EFU, o},
    {o, SFU, SFU, SFU, o},     {o, o, o, o, o}, {SGI, SKI, SOU, SKI, SGI},
};

const int kBoard9[9][9] = {
    {EKY, EKE, EGI, EKI, EOU, EKI, EGI, EKE, EKY},
    {o, EHI, o, o, o, o, o, EKA, o},
    {EFU, EFU, EFU, EFU, EFU, EFU, EFU, EFU, EFU},
    {o, o, o, o, o, o, o, o, o},
    {o, o, o, o, o, o, o, o, o},
    {o, o, o, o, o, o, o, o, o},
    {SFU, SFU, SFU, SFU, SFU, SFU, SFU, SFU, SFU},
    {o, SKA, o, o, o, o, o, SHI, o},
    {SKY, SKE, SGI, SKI, SOU, SKI, SGI, SKE, SKY},
};

} // namespace

bool ShogiBoardData::LoadBoardType4(int* cells) {
    return Fill(cells, kBoard4);
}
bool ShogiBoardData::LoadBoardType5(int* cells) {
    return Fill(cells, kBoard5);
}
bool ShogiBoardData::LoadBoardType56(int* cells) {
    return Fill(cells, kBoard56);
}
bool ShogiBoardData::LoadBoardType9(int* cells) {
    return Fill(cells, kBoard9);
}

bool ShogiBoardData::Load(int* cells, BoardType type) {
    switch (type) {
    case BOARD_4:
        return LoadBoardType4(cells);
    case BOARD_5:
        return LoadBoardType5(cells);
    case BOARD_56:
        return LoadBoardType56(cells);
    case BOARD_9:
        return LoadBoardType9(cells);
    }
    return false;
}

} // namespace ShogiEngine
