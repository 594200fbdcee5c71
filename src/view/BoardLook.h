#pragma once

namespace PirotanShogi {

// How one board type is drawn, in one row per board: the board picture, the square pitch,
// the offsets that centre a small board (whose squares are the top-right corner of the 9 x 9
// model), the scale of its pieces, the horizontal stretch of its square marks and the picture
// of its choice on the mode selection.
struct BoardLook {
    const char* picture;
    int pitchX;
    int pitchY;
    int offsetX;
    int offsetY;
    float pieceScale;
    float markStretch; // the marks' width scale, over the piece scale
    const char* selectorPicture;
};

// The row of a board type; null for a value out of range.
const BoardLook* LookOf(int boardType);

} // namespace PirotanShogi
