/*
 * Turns asset files into plain values in memory: pictures into RGBA pixels, sheet text into a
 * texture name and named rectangles, WAV files into 16-bit samples. To get one frame, a caller
 * loads the sheet, then the texture it names, and crops the frame's rectangle out of it. The
 * loaders return no value on failure, and the base paths come from macros fixed at compile time.
 */
#include "GeneratedFiles.h"

#include <stb_image.h>

#include <fstream>
#include <sstream>

namespace AssetTest {

std::string resourceDir() {
    return SHOGI_RESOURCE_DIR;
}
std::string manifestPath() {
    return SHOGI_ASSET_MANIFEST;
}
std::string sourceDir() {
    return SHOGI_SOURCE_DIR;
}

// There is no range check, so x and y must lie inside the picture. With width 56, pixel (2, 1)
// starts at byte (56 + 2) * 4 = 232.
Rgba Image::at(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The rectangle must lie inside the picture. Rows are copied one by one because they are width
// pixels apart in the source but w pixels apart in the result.
Image Image::crop(int x, int y, int w, int h) const {
    Image out;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = &pixels[(static_cast<size_t>(y + row) * width + x) * 4];
        std::copy(src, src + static_cast<size_t>(w) * 4,
                  &out.pixels[static_cast<size_t>(row) * w * 4]);
    }
    return out;
}

std::optional<Image> loadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds; the buffer size computed below depends on it.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

std::optional<Sheet> loadSheet(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return std::nullopt;
    }
    Sheet sheet;
    std::string line;
    // Lines with another first word are skipped, missing numbers stay 0, and a repeated frame name
    // replaces the earlier one.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "texture") {
            words >> sheet.texture;
        } else if (kind == "frame") {
            std::string name;
            SheetFrame f;
            words >> name >> f.x >> f.y >> f.width >> f.height;
            sheet.frames[name] = f;
        }
    }
    return sheet;
}

std::optional<Wav> loadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // WAV numbers are little-endian. These readers do not check the range, so the size tests have
    // to come before each use.
    auto u16 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        return std::nullopt;
    }
    Wav wav;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        const uint32_t size = u32(at + 4);
        if (at + 8 + size > bytes.size()) {
            return std::nullopt;
        }
        if (id == "fmt " && size >= 16) {
            if (u16(at + 8) != 1) {
                return std::nullopt; // not PCM
            }
            wav.channels = u16(at + 10);
            wav.sampleRate = static_cast<int>(u32(at + 12));
            wav.bitsPerSample = u16(at + 22);
        } else if (id == "data") {
            for (size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<int16_t>(u16(at + 8 + i)));
            }
            haveData = true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    // The channel count is still 0 when no format chunk was read.
    if (!haveData || wav.channels == 0) {
        return std::nullopt;
    }
    return wav;
}

} // namespace AssetTest
