#pragma once

#include "assetgen/Manifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace AssetGen {

// Mono 16-bit PCM.
struct Sound {
    int sampleRate = 22050;
    std::vector<int16_t> samples;
};

// Makes the sound an entry describes, exactly its length long. Recipes: "click" (a wooden
// piece landing), "tap" (a light button tap), "clappers" (wooden clappers struck at the
// times in hits=), "fanfare" (notes= at bpm=, with an optional chord= under the last note)
// and "tune" (a loop of melody= over bass=, its tempo fitted so the notes fill the length;
// note tails wrap round to the start so the loop has no seam). Notes are written NAME:BEATS,
// for example "C5:1 D#5:0.5 R:1" (R is a rest). The result is scaled to peak at gain= of
// full scale (0.5 unless given), so every sound is soft and none is silent.
[[nodiscard]] bool synthesize(const Entry& entry, Sound& sound, std::string& error);

[[nodiscard]] bool writeWav(const std::string& path, const Sound& sound);

} // namespace AssetGen
