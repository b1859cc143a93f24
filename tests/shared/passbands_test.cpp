// The passband systems: the system from the passband count and the
// colour-system variant, the colour indices of magnitudes and the magnitudes
// of a star from its catalogue V and colour indices.
#include <gtest/gtest.h>

#include "passbands.h"

namespace {

using phot::System;

TEST(PassbandSystem, FromPassbandCountAndVariant) {
    const struct {
        int nc, msys;
        System system;
    } cases[] = {{1, 3, System::ubv},  {2, 3, System::ubv},  {3, 3, System::ubv}, {4, 3, System::uvby},
                 {1, 1, System::none}, {2, 1, System::none}, {3, 1, System::bvr}, {4, 1, System::ubvr}};
    for (const auto& c : cases)
        EXPECT_EQ(phot::system(c.nc, c.msys), c.system) << c.nc << " passbands, variant " << c.msys;
}

// Magnitudes by channel of one star in each system; a channel that a night
// lacks holds the transformation's fixed value (1e8 in channel 3, 4e8 in
// channel 4).  All values are exact in binary, so the indices are too.
struct Star {
    const char* what;
    System system;
    phot::Channels<double> m;
    double first, second, third;
};

const Star stars[] = {
    // B-V, U-B; the third index takes U.
    {"UBV", System::ubv, {{7.5, 8.25, 8.5, 4e8}}, 0.75, 0.25, 8.5 - 4e8},
    // B-V, V-R with R in channel 3; the third index takes V.
    {"BVR", System::bvr, {{7.5, 8.25, 7.0, 4e8}}, 0.75, 0.5, 7.5 - 4e8},
    // b-y, u-b, u-v.
    {"uvby", System::uvby, {{7.5, 7.75, 8.75, 8.25}}, 0.25, 1.0, 0.5},
    // B-V, U-B, V-R with R in channel 4.
    {"UBVR", System::ubvr, {{7.5, 8.25, 8.5, 7.0}}, 0.75, 0.25, 0.5},
    // Variant 1 with two passbands: the second index as in UBV, the third from V.
    {"V and B of variant 1", System::none, {{7.5, 8.25, 1e8, 4e8}}, 0.75, 1e8 - 8.25, 7.5 - 4e8},
};

TEST(ColourIndices, OfEachSystem) {
    for (const Star& s : stars) {
        SCOPED_TRACE(s.what);
        phot::Indices<double> c = phot::colourIndices(s.system, s.m);
        EXPECT_EQ(c.first, s.first);
        EXPECT_EQ(c.second, s.second);
        EXPECT_EQ(c.third, s.third);
    }
}

// The channels each index is formed from, which the archive manager asks to
// tell an index of a channel not measured.
TEST(ColourIndices, TheirChannels) {
    const struct {
        System system;
        int from[3], less[3];
    } cases[] = {{System::ubv, {2, 3, 3}, {1, 2, 4}},
                 {System::bvr, {2, 1, 1}, {1, 3, 4}},
                 {System::uvby, {2, 3, 3}, {1, 2, 4}},
                 {System::ubvr, {2, 3, 1}, {1, 2, 4}}};
    for (const auto& c : cases) {
        for (int i = 1; i <= 3; ++i) {
            phot::IndexChannels ch = phot::indexChannels(c.system, i);
            EXPECT_EQ(ch.from, c.from[i - 1]) << static_cast<int>(c.system) << " index " << i;
            EXPECT_EQ(ch.less, c.less[i - 1]) << static_cast<int>(c.system) << " index " << i;
        }
    }
}

TEST(CatalogueMagnitudes, FromVAndTheColourIndices) {
    for (const Star& s : stars) {
        SCOPED_TRACE(s.what);
        phot::Channels<double> m = phot::catalogueMagnitudes(s.system, s.m(1), {s.first, s.second, s.third});
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(m(j), s.m(j)) << "channel " << j;
    }
}

// The archive manager keeps a star's values in single precision.
TEST(CatalogueMagnitudes, SinglePrecision) {
    phot::Channels<float> m = phot::catalogueMagnitudes(System::bvr, 7.5F, {0.75F, 0.5F, 0.25F});
    EXPECT_EQ(m(1), 7.5F);
    EXPECT_EQ(m(2), 8.25F);
    EXPECT_EQ(m(3), 7.0F);
    EXPECT_EQ(m(4), 7.25F);  // V less the third index
    phot::Indices<float> c = phot::colourIndices(System::uvby, m);
    EXPECT_EQ(c.first, 0.75F);
    EXPECT_EQ(c.second, -1.25F);
    EXPECT_EQ(c.third, -0.25F);  // channel 3 less channel 4
}

}  // namespace
