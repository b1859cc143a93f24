// korta end to end: a standard star observed below the horizon on a night of
// one passband.  Its observation has no air mass: every channel of its
// all-sky record holds the not-measured mark, the channels the night lacks
// as well, whatever the run reduced before it; its listing line shows the
// mark in the three magnitude columns and the colour indices of the star's
// other lines, which the fixed values of the absent channels overflow.
#include <gtest/gtest.h>

#include <string>

#include "blocks.h"
#include "runner.h"

namespace {

using blocks::Lines;
using blocks::operator+;

const Lines head = {" 1 1 1", "SIM.DAT", "SIM.TAB", "SIM.LIS", "SIM.DIF", "SIM.ALL", "SIM.EXT"};

// Dead time, no colour terms and fixed first-order extinction coefficients;
// the twelfth field of the key-option record is given with the block.
Lines firstBlock(const std::string& twelfth, const std::string& label) {
    return {"    0    1    1    0    0    1    0    1  110    0    3" + twelfth + "  1  2  3 " + label,
            "   0.00000   0.00000   0.00000   0.00000   0.00000 5.000E-08",
            "   0.00000   0.00000   0.00000   0.00000   0.00000",
            "   0.00000   0.00000   0.00000   0.00000   0.00000",
            "   0.18100   0.30200   0.55300   0.50000"};
}

const Lines table = {
    "  1 72000.  4 35 55  16 30 33  6.512 -0.153 -0.612  0.000    100001STD A",
    "  2 72000.  5 16 41  45 59 53  7.080  0.795  0.437  0.000    100002STD B",
    "  3 22000.  9 48  3  21 50 10  8.050  0.600  0.150  0.000    200003COMP",
    "  0",
};

// Hvar, one passband: STD A at 3 h 1 m 30 s local time is below the horizon.
const Lines onePassband = {
    "Night 1   synthetic UBV test night",
    "generated from known coefficients",
    "15.  3 2015 1 1 0  0   0.00000   0.00000   0.00000   0.00000",
    "    1 19  5 0.000000127109.018                      299.9955",
    "    2 19 34 0.00000076457.9058                      299.9955",
    "    3 19 44 0.00000030721.9838                      299.9955",
    "    2 20 17 0.00000075654.0263                      299.9955",
    "    1  3  130.00000095399.0836                      299.9955",
    "    0",
};

// The same stars in three passbands, the fifth observation (STD B) above the
// horizon: it leaves measured B and U magnitudes in the fifth place of the lists.
const Lines threePassbands = {
    "Night 0   three passbands first",
    "before the one-passband night",
    "15.  3 2015 3 1 0  0   0.00000   0.00000   0.00000   0.00000",
    "    1 19  5 0.000000127109.018 80000.000 20000.000  299.9955  299.9955  299.9955",
    "    2 19 34 0.00000076457.9058 50000.000 30000.000  299.9955  299.9955  299.9955",
    "    3 19 44 0.00000030721.9838 20000.000 10000.000  299.9955  299.9955  299.9955",
    "    2 20 17 0.00000075654.0263 50000.000 30000.000  299.9955  299.9955  299.9955",
    "    2 20 40 0.00000075000.0000 50000.000 30000.000  299.9955  299.9955  299.9955",
    "    0",
};

const std::string belowRecord =
    " 100001 57097.5829   1002003   10110 99.999 99.999 99.99999.999  0.000      0";
// Local time 27 h 1.5 m; V, B, U marked; B-V and U-B from 3e20 and 1e8; the
// air mass marked; then the values through COMP (V 8.050, B 8.650, U 8.800)
// and the air-mass difference against COMP's 2.203.
const std::string belowLine = "     27.   1.50   2457097.5829   99.999   99.999   99.999" + std::string(18, '*') +
                              "   99.999  108.049    0.600    0.150   97.796  200003";

TEST(Horizon, StandardStarBelowTheHorizonOnAOnePassbandNight) {
    const std::string endOfPass = "    5    0    0    0    0    0    0    0    0    0    0    0  1  2  3 END PASS";
    struct Case {
        const char* what;
        Lines blocks, nights;
        long times;  // passes that write the night's records
    };
    const Case cases[] = {
        {"one pass", firstBlock("   11", "REPRO"), onePassband, 1},
        // The fit of the V row's slope and constant; the final pass writes the night again.
        {"passes to convergence", firstBlock("   21", "REPRO") + Lines{endOfPass}, onePassband, 2},
        {"after a night of three passbands",
         firstBlock("   11", "UBV") +
             Lines{"    0    0    0    0    0    1    0    0  110    0    3   11  1  2  3 REPRO"},
         threePassbands + onePassband, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testrun::Dir dir("horizon");
        dir.put("SIM.CTL", head + c.blocks);
        dir.put("SIM.TAB", table);
        dir.put("SIM.DAT", c.nights);
        testrun::Result r = dir.run(KORTA, "SIM.CTL\n");
        ASSERT_EQ(r.status, 7) << r.errors;
        Lines sky = dir.lines("SIM.ALL");
        long star = 0;
        for (const std::string& s : sky)
            if (s.compare(0, 18, belowRecord, 0, 18) == 0) {
                EXPECT_EQ(s, belowRecord);
                ++star;
            }
        EXPECT_EQ(star, c.times);
        EXPECT_EQ(blocks::count(dir.lines("SIM.LIS"), belowLine), c.times);
    }
}

}  // namespace
