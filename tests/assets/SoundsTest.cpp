#include "GeneratedFiles.h"

#include "assetgen/Manifest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace AssetGen;
using namespace AssetTest;

namespace {

TEST(GeneratedSounds, EachIsItsLengthSoftAndNotSilent) {
    Manifest manifest;
    ParseError error;
    ASSERT_TRUE(manifest.load(manifestPath(), error)) << error.message;
    const auto sounds = manifest.ofKind(EntryKind::Sound);
    ASSERT_FALSE(sounds.empty());
    for (const Entry* e : sounds) {
        SCOPED_TRACE(e->name);
        const auto wav = loadWav(resourceDir() + "/" + e->searchPath + "/" + e->name);
        ASSERT_TRUE(wav.has_value()) << "missing or not PCM";
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->bitsPerSample, 16);
        ASSERT_GT(wav->sampleRate, 0);
        const double seconds = static_cast<double>(wav->samples.size()) / wav->sampleRate;
        EXPECT_NEAR(seconds, e->seconds, 1.0 / wav->sampleRate);

        double sum = 0.0;
        int peak = 0;
        for (int16_t s : wav->samples) {
            sum += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        const double rms = std::sqrt(sum / wav->samples.size()) / 32768.0;
        EXPECT_GT(rms, 0.01) << "next to silent";
        EXPECT_LE(peak, 0.7 * 32768) << "not soft";

        if (e->recipe == "tune") {
            // A loop: the step from the last sample back to the first is no bigger than the
            // steps inside the tune, so no click is heard at the seam.
            int largestStep = 0;
            for (size_t i = 1; i < wav->samples.size(); ++i) {
                largestStep =
                    std::max(largestStep, std::abs(wav->samples[i] - wav->samples[i - 1]));
            }
            EXPECT_LE(std::abs(wav->samples.front() - wav->samples.back()), largestStep);
        } else {
            // An effect dies away before its end instead of being cut off.
            const size_t tail = wav->sampleRate / 200; // 5 ms
            int tailPeak = 0;
            for (size_t i = wav->samples.size() - tail; i < wav->samples.size(); ++i) {
                tailPeak = std::max(tailPeak, std::abs(static_cast<int>(wav->samples[i])));
            }
            EXPECT_LT(tailPeak, 0.03 * 32768) << "cut off while still sounding";
        }
    }
}

} // namespace
