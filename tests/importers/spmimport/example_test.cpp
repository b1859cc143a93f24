// The San Pedro Martir example of examples/spm: each release imports its raw
// file with the answers shipped beside it into the night kept in expected/,
// and korta reduces the night of release 3 with the example's control-record
// file and table of objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filetext.h"
#include "nightfiles.h"
#include "runner.h"

namespace {

using Lines = std::vector<std::string>;

const std::string from = std::string(EXAMPLES) + "/spm";

struct Release {
    const char* program;
    std::string raw, answers, night;
    Lines sky;  // the last three records: the sky readings of object 15
};

// Sky readings of 3000, 2500 and 2200 counts in 20 s through filters 3, 2
// and 1: 150, 125 and 110 per second times the sky factors 0.06984, 0.06862
// and 0.06422 of passbands 1, 2 and 3.  Release 3 keeps its dead time of
// 1e-55 s; release 1.1 is given 1e-6 s at the high-voltage prompt, which
// raises each rate r by r * r * 1e-6 to the written precision.
TEST(SpmExample, EachReleaseImportsTheShippedNight) {
    const Release releases[] = {
        {SPMIMPORT, "spm.raw", "spm.ans", "spm.dat",
         {"1 -15  3 22  10.0000    10.476", "2 -15  3 22  40.0000     8.578", "3 -15  3 23  10.0000     7.064"}},
        {SPMIMPORT1, "spm1.raw", "spm1.ans", "spm1.dat",
         {"1 -15  3 22  10.0000    10.478", "2 -15  3 22  40.0000     8.579", "3 -15  3 23  10.0000     7.065"}},
    };
    for (const Release& r : releases) {
        SCOPED_TRACE(r.program);
        testrun::Dir dir("spm-example");
        testrun::copy(dir, from, {r.raw, r.answers});
        testrun::Result run = dir.run(r.program, dir.text(r.answers));
        ASSERT_EQ(run.status, 7) << run.errors;
        const Lines expected = testrun::split(testrun::fileText(from + "/expected/" + r.night));
        EXPECT_EQ(dir.lines(r.night), expected);
        ASSERT_GE(expected.size(), 5u);
        EXPECT_EQ(expected[0], "Night 5/98   SPM 0.84-m UBV PEREZ    VN 1250V");
        EXPECT_EQ(Lines(expected.end() - 4, expected.end() - 1), r.sky);
        EXPECT_EQ(expected.back(), "    0");
    }
}

TEST(SpmExample, KortaReducesTheNight) {
    testrun::Dir dir("spm-example-reduced");
    testrun::copy(dir, from, {"spm.ctl", "spm.tab"});
    testrun::copy(dir, from + "/expected", {"spm.dat"});
    nightfiles::expectReduced(dir, "spm.ctl", "spm.lst");
}

}  // namespace
