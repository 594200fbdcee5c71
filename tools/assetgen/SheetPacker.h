#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace AssetGen {

// An RGBA picture in memory (8 bits a channel, straight alpha, rows from the top).
struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0; // texture pixels, origin top-left
};

struct PackedSheet {
    Picture texture;
    std::vector<PackedFrame> frames; // in the order the pictures were given
};

// Packs pictures into one texture on shelves, tallest first. Each frame keeps a border of
// copies of its edge pixels, so linear filtering at a frame's edge never picks up a neighbour.
PackedSheet packSheet(const std::vector<Picture>& pictures);

// The sheet file: the texture's file name (beside the sheet) and every frame's rectangle.
std::string sheetText(const PackedSheet& sheet, const std::string& textureFile);

[[nodiscard]] bool writePng(const std::string& path, const Picture& picture);

} // namespace AssetGen
