#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Readers for what the asset generator writes, so the tests can look at the files as the game
// would find them.
namespace AssetTest {

// The resource tree of the build and the manifest it was made from.
std::string resourceDir();
std::string manifestPath();
std::string sourceDir();

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    int luminance() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // RGBA, rows from the top
    Rgba at(int x, int y) const;
    Image crop(int x, int y, int w, int h) const;
};

std::optional<Image> loadPng(const std::string& path);

struct SheetFrame {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Sheet {
    std::string texture; // file name beside the sheet
    std::map<std::string, SheetFrame> frames;
};

std::optional<Sheet> loadSheet(const std::string& path);

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;
};

std::optional<Wav> loadWav(const std::string& path);

} // namespace AssetTest
