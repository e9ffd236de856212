/*
 * Checks the gain left to this code for volumes above 1, and the curve that applies it to 16-bit
 * samples without reaching full scale.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "mbrplay/engine.h"

namespace {

using mbrplay::DecodedGain;
using mbrplay::Louder;

TEST(EngineGain, OnlyALouderVolumeIsMadeHereAndItNeverClips) {
    EXPECT_EQ(DecodedGain(0.0), 0.0);
    EXPECT_EQ(DecodedGain(0.5), 1.0) << "the engine scales down itself";
    EXPECT_EQ(DecodedGain(1.0), 1.0);
    EXPECT_EQ(DecodedGain(4.0), 4.0);

    EXPECT_EQ(Louder(1000, 2.0), 2000) << "below the knee, plain gain";
    EXPECT_EQ(Louder(-1000, 2.0), -2000);
    int previous = 0;
    // Plain gain of 4 would pass 32767 from sample 8192 on, so most steps test the bend.
    for (int sample = 0; sample <= 32767; sample += 97) {
        const int louder = Louder(static_cast<std::int16_t>(sample), 4.0);
        EXPECT_GE(louder, previous) << sample;
        EXPECT_LT(louder, 32767) << sample;
        EXPECT_GT(Louder(static_cast<std::int16_t>(-sample), 4.0), -32767) << sample;
        previous = louder;
    }
    // The loop accepts equal neighbours; this strict check rules out a flat ceiling here.
    EXPECT_GT(Louder(8000, 4.0), Louder(6000, 4.0)) << "loud samples keep their order";
}

}  // namespace
