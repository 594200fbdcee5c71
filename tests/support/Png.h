#pragma once

#include <cstdint>
#include <vector>

namespace TestSupport {

// PNG bytes of a w x h picture given as RGBA rows, top row first.
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int w, int h);

// PNG bytes of a w x h picture of one colour, 0xRRGGBBAA.
std::vector<uint8_t> SolidPng(int w, int h, uint32_t rgba = 0xff0000ff);

} // namespace TestSupport
