// korta on inputs that once never ended or were taken in silence: each run
// ends with its message, at the record that carries the value.
#include <gtest/gtest.h>

#include "blocks.h"
#include "runner.h"

namespace {

using blocks::count;
using blocks::key;
using Lines = blocks::Lines;
using testrun::Dir;

const Lines table = {"  1 72000. 18 36 56  38 47  1  3.430  0.000 -0.010  0.000    172167STAN A",
                     "  2 72000. 19 50 47   8 52  6  4.170  0.220  0.090  0.000    187642STAN B", "  0"};
const std::string zeros = "   0.00000   0.00000   0.00000   0.00000   0.00000";

// Counting mode with DTK 3e-7 over an integration time of 10 s: a count of
// -1e8 would have kept the dead-time correction cycling for ever.
TEST(HostileInput, NegativeCountIsRejectedAndTheNightEnds) {
    Dir d("negative-count");
    d.put("c.ctl", {" 0 0 0", "n.dat", "t.tab", "o.lst", key({0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 3}), zeros + "   3.0E-07",
                  zeros, zeros});
    d.put("n.dat", {"title", "title", "10.  9 2015 3 1 0  0   0.00000   0.00000  10.00000   0.00000",
                    "    1 19 51      0.0-100000000   242457.    63761.      306.      261.       95.", "    0"});
    d.put("t.tab", table);
    auto r = d.run(KORTA, "c.ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    Lines l = d.lines("o.lst");
    EXPECT_TRUE(blocks::inOrder(l, {{"     ERROR  2   INPUT DATA SYNTAX ERRORS:", "       NEGATIVE COUNT, IN RECORD",
                                     "           1 19 51  0.00000-100000000.0000    242457.0000     63761.0000"
                                     "       306.0000       261.0000        95.0000"}}));
}

TEST(HostileInput, NegativeDeadTimeCoefficientStopsTheRun) {
    Dir d("negative-dtk");
    d.put("c.ctl", {" 0 0 0", "n.dat", "t.tab", "o.lst", key({0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 3}),
                    zeros + "  -3.0E-03", zeros, zeros});
    d.put("n.dat", {"title", "title", "10.  9 2015 3 1 0  0   0.00000   0.00000  10.00000   0.00000",
                    "    1 19 51      0.0   192362.   242457.    63761.      306.      261.       95.", "    0"});
    d.put("t.tab", table);
    auto r = d.run(KORTA, "c.ctl\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("file c.ctl, line 6: negative dead-time coefficient"), std::string::npos) << r.errors;
    EXPECT_EQ(count(d.lines("o.lst"), "     Error 10   Dead-time coefficient DTK -3.000D-03 is negative"), 1);
}

// Deflection mode and no gain record: the gains the listing shows (10 mag
// for gain 1) are the gains the records are reduced with.
TEST(HostileInput, GainsWithoutGainRecordsAreTheGainsListed) {
    Dir d("no-gains");
    d.put("c.ctl", {" 0 0 0", "n.dat", "t.tab", "o.lst", key({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 3})});
    d.put("n.dat", {"title", "title", "10.  9 2015 3 1 0  0   0.00000   1200.       0.00000   0.00000",
                    "    1 20  0      0.0     150.0     150.0     150.0      10.0      10.0      10.0",
                    "    2 20 10      0.0     150.0     150.0     150.0      10.0      10.0      10.0", "    0"});
    d.put("t.tab", table);
    auto r = d.run(KORTA, "c.ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    Lines l = d.lines("o.lst");
    const std::string eight = "   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000";
    EXPECT_TRUE(blocks::inOrder(
        l, {{"     Gains in magnitudes:",
             "  10.00000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000", eight, eight, eight}}));
    EXPECT_EQ(count(l, "     ERROR  2   INPUT DATA SYNTAX ERRORS:"), 0);
    // Both stars reduced, none refused for want of a gain factor.
    EXPECT_EQ(count(l, "                                           STAN A         (HD 172167)"), 1);
    EXPECT_EQ(count(l, "                                           STAN B         (HD 187642)"), 1);
}

// An HD number of ten columns in the table of objects that the seven of the
// archive data record cannot hold: the object gets no records, never asterisks.
TEST(HostileInput, HdNumberBeyondTheArchiveFieldIsNotArchived) {
    Dir d("wide-hd");
    d.put("c.ctl", {" 0 1 0", "n.dat", "t.tab", "o.lst", "o.sky", key({0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 1}),
                    "   0.00000"});
    d.put("n.dat", {"title", "title", "10.  9 2015 3 1 0  0   0.00000   0.00000   0.00000   0.00000",
                    "    1 20  0      0.0     150.0     150.0     150.0      10.0      10.0      10.0",
                    "    2 20 10      0.0     150.0     150.0     150.0      10.0      10.0      10.0", "    0"});
    d.put("t.tab", {"  1 72000. 18 36 56  38 47  1  3.430  0.000 -0.010  0.000  12345678STAN A",
                    "  2 72000. 19 50 47   8 52  6  4.170  0.220  0.090  0.000    187642STAN B", "  0"});
    auto r = d.run(KORTA, "c.ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(count(d.lines("o.lst"), "     Error 54   HD number   12345678 of STAN A       does not fit the archive; no "
                                      "archive data records are written with it"),
              1);
    Lines sky = d.lines("o.sky");
    ASSERT_EQ(sky.size(), 1u);
    EXPECT_EQ(sky[0].substr(0, 7), " 187642");
    EXPECT_EQ(sky[0].find('*'), std::string::npos);
}

}  // namespace
