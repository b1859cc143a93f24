// korta end to end: comparison observations, differences and the archive
// data records of nights without extinction stars.  Deflections of gain 1
// of 10 mag without sky and with extinction coefficients 0 give instrumental and
// standard magnitudes 21 - 2.5 log10(reading): a reading of 10 is 18.5 mag,
// 15.848932 is 18.0, 25.118864 is 17.5, 39.810717 is 17.0 and 63.095734 is
// 16.5.  Every object stands a second of arc from a celestial pole, so its air
// mass is that of the pole: 1.459 at Hvar, 2.040 at La Silla, 1.320 at
// Skalnate Pleso.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "blocks.h"
#include "runner.h"

namespace {

using blocks::Lines;
using testrun::Dir;
using blocks::operator+;

std::string key(const std::vector<int>& fields, const std::string& label) {
    return blocks::key(fields, {12, 345, 6}, label);
}

// Table of objects: comparison objects 1 and 2, program object 3, near the
// north pole; objects 4 to 6 the same near the south pole.
const Lines table = {
    "  1 22000.  6  0  0  89 59 59 17.500  0.000  0.000  0.000      1001COMP A",
    "  2 22000.  6  0  0  89 59 59 16.500  0.000  0.000  0.000      1002COMP B",
    "  3 12000.  6  0  0  89 59 59 18.500  0.000  0.000  0.000      2003PROGRAM P",
    "  4 22000.  6  0  0 -89 59 59 17.500  0.000  0.000  0.000      1004COMP SOUTH",
    "  5 12000.  6  0  0 -89 59 59 18.500  0.000  0.000  0.000      2005PROG SOUTH",
    "  0",
};

// An observation record of layout 1: object, local time, readings of gain 1.
std::string record(int n, int h, int m, std::vector<double> r) {
    char b[120];
    std::snprintf(b, sizeof b, " %4d%3d%3d%9.1f", n, h, m, 0.0);
    std::string s = b;
    for (double x : r) {
        std::snprintf(b, sizeof b, "%10.6f", 100 + x);
        s += b;
    }
    for (std::size_t j = 0; j < r.size(); ++j) s += r.size() == 4 ? "   0." : "        0.";
    return s;
}

Lines night(const std::string& title, const std::string& parameters, const Lines& records) {
    Lines l = {title, "differences"};
    l.push_back(parameters);
    l.insert(l.end(), records.begin(), records.end());
    l.push_back("    0");
    return l;
}

// Extinction coefficients 0 and gain 1 of 10.0 mag, read by the first block.
const std::string noExtinction = "   0.00000   0.00000   0.00000   0.00000";
const std::string gainOne = "  10.00000";

struct Korta {
    Dir dir{"differences"};
    testrun::Result result;
    Korta(const Lines& block, const Lines& nights) {
        Lines ctl = {" 1 1 0", "n.dat", "t.tab", "l.lst", "d.dif", "s.sky"};
        ctl.insert(ctl.end(), block.begin(), block.end());
        dir.put("c.ctl", ctl);
        dir.put("n.dat", nights);
        dir.put("t.tab", table);
        result = dir.run(KORTA, "c.ctl\n");
    }
};

// A record without its reduced HJD (columns 8 to 18), which must lie within
// the light time of the Earth's orbit from the Julian Date jd - 2400000.
std::string withoutDate(const std::string& rec, double jd) {
    EXPECT_GE(rec.size(), 18u);
    double hjd = std::stod(rec.substr(7, 11));
    EXPECT_NEAR(hjd, jd - 2400000, 0.0058) << rec;
    return rec.substr(0, 7) + rec.substr(18);
}

const double sept15 = 2457280.5;  // 0 h UT of 2015 September 15

TEST(Differences, ComparisonCasesOfThreeNights) {
    const double p18 = 10.0, p180 = 15.848932, p175 = 25.118864, p170 = 39.810717, p165 = 63.095734;
    // Hvar: UT = local time - 1 h.  Times 18, 19.5 and 21 h UT are exact binary fractions of a day.
    const std::string hvar = "15.  9 2015 3 1";
    Lines nights;
    // Interpolation between two observations of A: 17.0, 17.25 and 17.0 at the middle.
    nights = nights + night("interpolation", hvar,
                            {record(1, 19, 0, {p175, p175, p170}), record(3, 20, 30, {p18, p180, p175}),
                             record(1, 22, 0, {p165, p170, p170})});
    // Different comparison objects: P at 20 h UT is nearer B (21 h) than A (18 h).
    nights = nights + night("nearer", hvar,
                            {record(1, 19, 0, {p175, p175, p175}), record(3, 21, 0, {p18, p18, p18}),
                             record(2, 22, 0, {p165, p165, p165})});
    // Exactly midway: the earlier comparison A.
    nights = nights + night("tie", hvar,
                            {record(1, 19, 0, {p175, p175, p175}), record(3, 20, 30, {p18, p18, p18}),
                             record(2, 22, 0, {p165, p165, p165})});
    // No comparison object observed.
    nights = nights + night("none", hvar, {record(3, 20, 30, {p18, p180, p175})});
    Korta run({key({0, 0, 1, 1, 0, 0, 0, 1, 112}, "INTERP"), noExtinction, gainOne,
               key({0, 0, 0, 0, 0, 0, 0, 0, 112}, "NEARER"), key({0, 0, 0, 0, 0, 0, 0, 0, 112}, "TIE"),
               key({0, 0, 0, 0, 0, 0, 0, 0, 112}, "NONE")},
              nights);
    ASSERT_EQ(run.result.status, 7) << run.result.errors;
    Lines diff = run.dir.lines("d.dif");
    ASSERT_EQ(diff.size(), 3u);
    EXPECT_EQ(withoutDate(diff[0], sept15 + 0.8125),
              "   2003  12345006   11112  1.500  0.750  0.500 1.459  0.000   1001");
    EXPECT_EQ(withoutDate(diff[1], sept15 + 20.0 / 24),
              "   2003  12345006   11112  2.000  2.000  2.000 1.459  0.000   1002");
    EXPECT_EQ(withoutDate(diff[2], sept15 + 0.8125),
              "   2003  12345006   11112  1.000  1.000  1.000 1.459  0.000   1001");
    Lines sky = run.dir.lines("s.sky");
    ASSERT_EQ(sky.size(), 10u);
    // The night without comparison: all-sky record of P, Error 3 in the listing.
    EXPECT_EQ(withoutDate(sky[9], sept15 + 0.8125),
              "   2003  12345006   11112 18.500 18.000 17.500 1.459  0.000      0");
    // All-sky records of the interpolation night: objects in running-number order.
    EXPECT_EQ(withoutDate(sky[0], sept15 + 0.75), "   1001  12345006   11112 17.500 17.500 17.000 1.459  0.000      0");
    EXPECT_EQ(withoutDate(sky[1], sept15 + 0.875),
              "   1001  12345006   11112 16.500 17.000 17.000 1.459  0.000      0");
    EXPECT_EQ(withoutDate(sky[2], sept15 + 0.8125),
              "   2003  12345006   11112 18.500 18.000 17.500 1.459  0.000      0");
    Lines list = run.dir.lines("l.lst");
    EXPECT_EQ(blocks::count(list, "     Error  3   No comparison-star observation available"), 1);
    for (const std::string& r : diff) EXPECT_EQ(r.size(), 77u);
    for (const std::string& r : sky) EXPECT_EQ(r.size(), 77u);
}

// At Hvar the objects near the south pole are below the horizon: a program
// object there is not measured, nor are the differences of a program object
// against a comparison object there.
TEST(Differences, ObjectsBelowTheHorizonAreNotMeasured) {
    const double p175 = 25.118864, p18 = 10.0, p180 = 15.848932;
    const std::string hvar = "15.  9 2015 3 1";
    Lines nights = night("low program", hvar, {record(1, 19, 0, {p175, p175, p175}), record(5, 20, 0, {p18, p18, p18})}) +
                   night("low comparison", hvar,
                         {record(4, 19, 0, {p175, p175, p175}), record(3, 20, 0, {p18, p180, p175})});
    Korta run({key({0, 0, 1, 1, 0, 0, 0, 1, 112}, "LOW P"), noExtinction, gainOne,
               key({0, 0, 0, 0, 0, 0, 0, 0, 112}, "LOW C")},
              nights);
    ASSERT_EQ(run.result.status, 7) << run.result.errors;
    Lines sky = run.dir.lines("s.sky");
    ASSERT_EQ(sky.size(), 4u);
    EXPECT_EQ(withoutDate(sky[0], sept15 + 18.0 / 24),
              "   1001  12345006   11112 17.500 17.500 17.500 1.459  0.000      0");
    EXPECT_EQ(withoutDate(sky[1], sept15 + 19.0 / 24),
              "   2005  12345006   11112 99.999 99.999 99.99999.999  0.000      0");
    // Objects in running-number order: P (3) before the comparison object (4).
    EXPECT_EQ(withoutDate(sky[2], sept15 + 19.0 / 24),
              "   2003  12345006   11112 18.500 18.000 17.500 1.459  0.000      0");
    EXPECT_EQ(withoutDate(sky[3], sept15 + 18.0 / 24),
              "   1004  12345006   11112 99.999 99.999 99.99999.999  0.000      0");
    Lines diff = run.dir.lines("d.dif");
    ASSERT_EQ(diff.size(), 2u);
    EXPECT_EQ(withoutDate(diff[0], sept15 + 19.0 / 24),
              "   2005  12345006   11112 99.999 99.999 99.99999.999 99.999   1001");
    EXPECT_EQ(withoutDate(diff[1], sept15 + 19.0 / 24),
              "   2003  12345006   11112 99.999 99.999 99.999 1.459 99.999   1004");
    Lines list = run.dir.lines("l.lst");
    for (const char* line :
         {"     Error 53   Object    5, observation      2 is at or below the horizon; its magnitudes are not measured",
          "     Error 53   Object    4, observation      1 is at or below the horizon; its magnitudes are not measured"})
        EXPECT_EQ(blocks::count(list, line), 1) << line;
}

// Four passbands give 84 columns; the night code packs observatory,
// extinction digit and key option 9.
TEST(Differences, ArchiveColumnsAndNightCodes) {
    const double p18 = 10.0, p175 = 25.118864, p165 = 63.095734;
    Lines nights;
    // La Silla, UT = local time + 5 h; key option 9 = 112, extinction digit 1.
    nights = nights + night("La Silla", "15.  9 2015 412",
                            {record(4, 19, 0, {p175, p175, p175, p175}), record(5, 20, 0, {p18, p175, p165, p18})});
    // Skalnate Pleso, three passbands; key option 9 = 5, key option 6 = 1 (digit 0).
    nights = nights + night("Pleso", "15.  9 2015 3 3",
                            {record(1, 19, 0, {p175, p175, p175}), record(3, 19, 0, {p18, p18, p18})});
    Korta run({key({0, 0, 1, 1, 0, 0, 0, 1, 112}, "LA SILLA"), noExtinction, gainOne,
               key({0, 0, 0, 0, 0, 1, 0, 0, 5}, "PLESO")},
              nights);
    ASSERT_EQ(run.result.status, 7) << run.result.errors;
    Lines diff = run.dir.lines("d.dif");
    ASSERT_EQ(diff.size(), 2u);
    EXPECT_EQ(withoutDate(diff[0], sept15 + 25.0 / 24),
              "   2005  12345006  121112  1.000  0.000 -1.000  1.000 2.040  0.000   1004");
    EXPECT_EQ(diff[0].size(), 84u);
    EXPECT_EQ(withoutDate(diff[1], sept15 + 18.0 / 24),
              "   2003  12345006   30005  1.000  1.000  1.000 1.320  0.000   1001");
    EXPECT_EQ(diff[1].size(), 77u);
    Lines sky = run.dir.lines("s.sky");
    ASSERT_EQ(sky.size(), 2u);
    EXPECT_EQ(withoutDate(sky[1], sept15 + 25.0 / 24),
              "   2005  12345006  121112 18.500 17.500 16.500 18.500 2.040  0.000      0");
}

// Which passes write archive data records: the shipped example with a normal
// first pass and two further nights of comparison and program objects only,
// one of the fit (key option 9 = 113) and one not (13).  The example's nights
// write theirs in the first and the final pass, the night of the fit without
// extinction stars in every pass, the other in the first and the final pass.
TEST(Differences, ArchiveRecordsOfEachPass) {
    const std::string example = std::string(EXAMPLES) + "/ubv/";
    auto text = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    };
    Lines ctl = testrun::split(text(example + "ubv.ctl"));
    ASSERT_EQ(ctl[7].substr(30, 5), "   -1");
    ctl[7].replace(30, 5, "    0");
    const std::array<int, 3> observers = {1, 2, 0};
    ctl.insert(ctl.end() - 1, {blocks::key({0, 0, 0, 0, 0, 0, 0, 0, 113}, observers, "FIT"),
                               blocks::key({0, 0, 0, 0, 0, 0, 0, 0, 13}, observers, "NOT FIT")});
    // Comparison 1, the variable and comparison 2 of the example's table.
    const Lines records = {"   21 21  0      0.0    50000.    40000.    30000.      300.      200.      100.",
                           "   23 21 10      0.0    20000.    15000.    10000.      300.      200.      100.",
                           "   22 21 20      0.0    30000.    20000.    15000.      300.      200.      100."};
    Lines extra = night("fit", "15.  9 2015 3 1 0  0   0.00000   0.00000  10.00000   0.00000", records) +
                  night("not fit", "16.  9 2015 3 1 0  0   0.00000   0.00000  10.00000   0.00000", records);
    Dir dir("passes");
    dir.put("ubv.ctl", ctl);
    dir.put("ubv.dat", testrun::split(text(example + "ubv.dat")) + extra);
    dir.putText("ubv.tab", text(example + "ubv.tab"));
    testrun::Result r = dir.run(KORTA, "ubv.ctl\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    long fits = 0;
    for (const std::string& line : testrun::split(r.console))
        if (line.find(".iteration") != std::string::npos) ++fits;
    ASSERT_GE(fits, 2);
    const long passes = fits + 1;  // the final pass follows the last fit
    auto codes = [&](const char* file, int code) {
        long n = 0;
        for (const std::string& rec : dir.lines(file)) n += std::stoi(rec.substr(28, 8)) == code;
        return n;
    };
    // 265 observations in the example, 36 of them of comparison objects.
    EXPECT_EQ(codes("ubv.sky", 11112), 2 * 265);
    EXPECT_EQ(codes("ubv.dif", 11112), 2 * (265 - 36));
    EXPECT_EQ(codes("ubv.sky", 11113), passes * 3);
    EXPECT_EQ(codes("ubv.dif", 11113), passes * 1);
    EXPECT_EQ(codes("ubv.sky", 11013), 2 * 3);
    EXPECT_EQ(codes("ubv.dif", 11013), 2 * 1);
    EXPECT_EQ(dir.lines("ubv.sky").size(), 2u * 265 + passes * 3 + 2 * 3);
}

}  // namespace
