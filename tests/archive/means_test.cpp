// nirvo end to end, fixed and floating means (regimes 5 and 6): weighted
// means and rms of hand-computed windows, the window rules, the markers of
// windows whose records differ, records without every passband and the
// warning box, and the window lengths that fixed means refuse.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "listing_fixtures.h"
#include "runner.h"

namespace {

using namespace nirvotest;
using testrun::Dir;

const std::string star = object(1, " 10.000  0.500  0.100  0.000", 1001, "ALPHA STAR");
const std::string columnsSky =
    "     HJD       phase   N weight    V     rms    B     rms    U     rms   B-V    U-B     X    sta  observers";
const std::string columnsDif =
    "     HJD       phase   N weight    V     rms    B     rms    U     rms   B-V    U-B     X      dX  HDcomp sta  "
    "observers";
const std::string standardValues =
    "     Standard values            10.000       10.500       10.600        0.500  0.100";

// The column heading and the standard values.
Lines columns(const std::string& heading, const std::string& values) { return {"", heading, "", values, ""}; }

const std::string alpha = "ALPHA STAR   (HD   1001)";
// The second star of the "ALL" listings: its table line, its name in the
// heading and its standard values.
const std::string betaStar = object(2, "  9.000  0.500  0.100  0.000", 2002, "BETA STAR");
const std::string beta = "BETA STAR    (HD   2002)";
const std::string betaValues =
    "     Standard values             9.000        9.500        9.600        0.500  0.100";
const std::string fixedByOne = "          Fixed means by    1.000 day(s)";
const std::string floatingByOne = "          Floating means by    1.000 day(s)";

// V 10.0, 10.2 and 10.4 of quality digits 0, 2 and 3, and V 10.3 of digit
// 2, with B and U 0.5 and 0.6 above V; the third lies at a whole HJD.
const Lines fourRecords = {
    rec3(1001, 50000.1, 1002003, 120110, 10.0, 10.5, 10.6, 1.1),
    rec3(1001, 50000.3, 1002003, 120112, 10.2, 10.7, 10.8, 1.2),
    rec3(1001, 50001.0, 1002003, 120113, 10.4, 10.9, 11.0, 1.3),
    rec3(1001, 50001.0001, 1002003, 120112, 10.3, 10.8, 10.9, 1.4),
    summary(-1, 1, 4, "50000.1000", "50001.0001"),
    index(1001, "50000.1000", "50001.0001", 1, 4, "ALPHA STAR"),
};
const Lines ephemeris = {"", "          Ephemeris used : PER = 0.50000000      T =  50000.0000", ""};

TEST(NirvoMeans, FixedMeansOfOneDayWeightedByQuality) {
    Dir dir("nirvo-means-fixed");
    dir.put("ctl", {"0   3    3table", task(5, 1, 1, "", "HD      1001", "1.", "", "", "0.5", "50000."), "sky", "out"});
    dir.put("table", {star});
    dir.put("observer", observers);
    dir.put("sky", fourRecords);
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Window (50000, 50001]: weights 0.25, 1.0 and 1.5, sum 2.75; mean V
    // 28.3 / 2.75 = 10.2909; rms sqrt((291.28 - 28.3^2 / 2.75) / 2) = 0.1537.
    // Mean HJD 50000 + 1.825 / 2.75, phase 0.6636 / 0.5 = 1.327; air mass
    // 3.425 / 2.75 = 1.2455.  The record 0.0001 day later is alone.
    const Lines head = joined(heading(alpha, skyArchive, fixedByOne), ephemeris);
    EXPECT_EQ(dir.lines("out"),
              joined(joined({"", banner}, head),
                     joined(columns(columnsSky, standardValues),
                            {
                                " 50000.6636    1.327   3   2.75 10.291 0.154 10.791 0.154 10.891 0.154  0.500  0.100  "
                                "1.245   12 CCCCBBBBAAAA",
                                " 50001.0001    2.000   1   1.00 10.300 0.000 10.800 0.000 10.900 0.000  0.500  0.100  "
                                "1.400   12 CCCCBBBBAAAA",
                            })));
    EXPECT_EQ(consoleOf(r), joined(joined(consoleHead, {" Producing ...."}),
                                   joined(head, {" Non-existing regime 5 asked for, terminating!"})));
}

TEST(NirvoMeans, FloatingMeansOfOneDayHoldSevenTenthsOfADay) {
    Dir dir("nirvo-means-floating");
    dir.put("ctl", {"0   3    3table", task(6, 1, 1, "", "HD      1001", "1.", "", "", "0.5", "50000."), "sky", "out"});
    dir.put("table", {star});
    dir.put("observer", observers);
    dir.put("sky", fourRecords);
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Windows from 50000.1 and from 50001.0, each 0.7 day long.  First: V
    // 12.7 / 1.25 = 10.16, rms sqrt(129.04 - 12.7^2 / 1.25) = 0.0894, HJD
    // 50000.26, air mass 1.18.  Second: V 25.9 / 2.5 = 10.36, rms
    // sqrt(268.33 - 25.9^2 / 2.5) = 0.0775, HJD 50001.00004, air mass 1.34.
    EXPECT_EQ(dir.lines("out"),
              joined(joined({"", banner}, joined(heading(alpha, skyArchive, floatingByOne), ephemeris)),
                     joined(columns(columnsSky, standardValues),
                            {
                                " 50000.2600    0.520   2   1.25 10.160 0.089 10.660 0.089 10.760 0.089  0.500  0.100  "
                                "1.180   12 CCCCBBBBAAAA",
                                " 50001.0000    2.000   2   2.50 10.360 0.077 10.860 0.077 10.960 0.077  0.500  0.100  "
                                "1.340   12 CCCCBBBBAAAA",
                            })));
}

// Which window a record joins: records of equal values, so that a window
// line shows its mean HJD, its count and its sum of weights.
struct Windows {
    std::string name;
    friend void PrintTo(const Windows& c, std::ostream* os) { *os << c.name; }
    int regime;
    std::string p, od, upper;
    std::vector<double> hjds;
    std::string regimeLine, jdLine;  // of the heading
    Lines lines;    // mean HJD, count and weight of each window
};

class NirvoWindows : public ::testing::TestWithParam<Windows> {};

TEST_P(NirvoWindows, RecordsJoinTheirWindow) {
    const Windows& c = GetParam();
    Dir dir("nirvo-windows");
    dir.put("ctl", {"0   3    3table", task(c.regime, 1, 1, "", "HD      1001", c.p, c.od, c.upper), "sky", "out"});
    dir.put("table", {star});
    dir.put("observer", observers);
    Lines sky;
    for (double t : c.hjds) sky.push_back(rec3(1001, t, 1002003, 120112, 10.0, 10.5, 10.6, 1.0));
    int n = static_cast<int>(c.hjds.size());
    std::string first = printed("%.4f", c.hjds.front()), last = printed("%.4f", c.hjds.back());
    sky.push_back(summary(-1, 1, n, first, last));
    sky.push_back(index(1001, first, last, 1, n, "ALPHA STAR"));
    dir.put("sky", sky);
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    Lines expected = joined({"", banner}, heading(alpha, skyArchive, c.regimeLine, c.jdLine));
    expected = joined(expected, columns(columnsSky, standardValues));
    for (const std::string& l : c.lines)
        expected.push_back(l + " 10.000 0.000 10.500 0.000 10.600 0.000  0.500  0.100  1.000   12 CCCCBBBBAAAA");
    EXPECT_EQ(dir.lines("out"), expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, NirvoWindows,
                         ::testing::Values(
                             // A record at a whole HJD belongs to the window that ends there.
                             Windows{"FixedWholeDay",
                                     5,
                                     "1.",
                                     "",
                                     "",
                                     {50000.0, 50000.0001},
                                     fixedByOne, "",
                                     {" 50000.0000    0.000   1   1.00", " 50000.0001    0.000   1   1.00"}},
                             // Windows from the lower limit; a record exactly at it opens the first.
                             Windows{"FixedFromTheLowerLimit",
                                     5,
                                     "1.",
                                     "50000.2",
                                     "",
                                     {50000.2, 50001.2, 50001.2001},
                                     fixedByOne, "           for JD  50000.2 -  99999.9",
                                     {" 50000.7000    0.000   2   2.00", " 50001.2001    0.000   1   1.00"}},
                             Windows{"FixedHalfDays",
                                     5,
                                     "0.5",
                                     "",
                                     "",
                                     {50000.25, 50000.5, 50000.5001},
                                     "          Fixed means by    0.500 day(s)", "",
                                     {" 50000.3750    0.000   2   2.00", " 50000.5001    0.000   1   1.00"}},
                             // A record beyond the upper limit ends the star after its window.
                             Windows{"FixedUpToTheUpperLimit",
                                     5,
                                     "1.",
                                     "",
                                     "50000.5",
                                     {50000.1, 50000.3, 50000.7},
                                     fixedByOne, "           for JD      0.0 -  50000.5",
                                     {" 50000.2000    0.000   2   2.00"}},
                             // Records on window ends far from the lower limit, where od + k p
                             // falls a little below the end's grid point (0.3 times 170001,
                             // 50000.2 plus 0.1 times 6006, 0.3333333 times 153002), or the sum
                             // of p added k times does (0.1 from 0): the record on the end joins
                             // the window that ends there, a record one grid step later the next.
                             Windows{"FixedOnEndsOfThreeTenths",
                                     5,
                                     "0.3",
                                     "",
                                     "",
                                     {51000.2, 51000.3, 51000.3001},
                                     "          Fixed means by    0.300 day(s)", "",
                                     {" 51000.2500    0.000   2   2.00", " 51000.3001    0.000   1   1.00"}},
                             Windows{"FixedOnEndsOfTenths",
                                     5,
                                     "0.1",
                                     "",
                                     "",
                                     {51000.25, 51000.3, 51000.3001},
                                     "          Fixed means by    0.100 day(s)", "",
                                     {" 51000.2750    0.000   2   2.00", " 51000.3001    0.000   1   1.00"}},
                             Windows{"FixedOnEndsOfTenthsFromTheLowerLimit",
                                     5,
                                     "0.1",
                                     "50000.2",
                                     "",
                                     {50800.75, 50800.8, 50800.8001},
                                     "          Fixed means by    0.100 day(s)", "           for JD  50000.2 -  99999.9",
                                     {" 50800.7750    0.000   2   2.00", " 50800.8001    0.000   1   1.00"}},
                             // Ends of a third of a day lie between grid points: 51000.6616 is
                             // within half a step of the end 51000.66157, 51000.6617 beyond it.
                             Windows{"FixedOnEndsOfAThird",
                                     5,
                                     ".3333333",
                                     "",
                                     "",
                                     {51000.5, 51000.6616, 51000.6617},
                                     "          Fixed means by    0.333 day(s)", "",
                                     {" 51000.5808    0.000   2   2.00", " 51000.6617    0.000   1   1.00"}},
                             // One day less 0.3 (a 32-bit 0.3, so the end falls short of its grid
                             // point): the window holds 0.7 day, 50000.8 still joins, 50000.8001 not.
                             Windows{"FloatingOneDay",
                                     6,
                                     "1.",
                                     "",
                                     "",
                                     {50000.1, 50000.5, 50000.7999, 50000.8, 50000.8001},
                                     floatingByOne, "",
                                     {" 50000.5500    0.000   4   4.00", " 50000.8001    0.000   1   1.00"}},
                             // 51000.02 + 0.1 is a little below 51000.12.
                             Windows{"FloatingOnItsEnd",
                                     6,
                                     "0.1",
                                     "",
                                     "",
                                     {51000.02, 51000.12, 51000.1201},
                                     "          Floating means by    0.100 day(s)", "",
                                     {" 51000.0700    0.000   2   2.00", " 51000.1201    0.000   1   1.00"}},
                             // Below one day the window is not shortened.
                             Windows{"FloatingHalfDay",
                                     6,
                                     "0.5",
                                     "",
                                     "",
                                     {50000.1, 50000.6, 50000.6001},
                                     "          Floating means by    0.500 day(s)", "",
                                     {" 50000.3500    0.000   2   2.00", " 50000.6001    0.000   1   1.00"}}),
                         [](const ::testing::TestParamInfo<Windows>& i) { return i.param.name; });

// Three records of STAR ONE, 0.1 day apart, in fixed windows of 0.3 day from
// 0: the windows end at 51000.3 and 51000.6, so the first two records share
// a window and the third is alone.
TEST(NirvoMeans, RecordOnAFixedWindowEndFarFromTheLowerLimitJoinsThatWindow) {
    Dir dir("nirvo-means-on-end");
    dir.put("ctl", {"0   3    3T.TAB", "    5    1    1     STAR ONE         0.3", "a.arc", "o.out", "    0    0    0"});
    dir.put("T.TAB", {"  1 12000.12.30. 0. 20.15. 0. 10.000  0.500  0.100  0.000     11111STAR ONE    0"});
    dir.put("observer", observers);
    dir.put("a.arc", {rec3(11111, 51000.2, 1002003, 30002, 10.0, 10.5, 10.6, 1.1),
                      rec3(11111, 51000.3, 1002003, 30002, 10.0, 10.5, 10.6, 1.1),
                      rec3(11111, 51000.4, 1002003, 30002, 10.0, 10.5, 10.6, 1.1),
                      summary(-1, 1, 3, "51000.2000", "51000.4000"),
                      index(11111, "51000.2000", "51000.4000", 1, 3, "STAR ONE")});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 9) << r.errors;
    const Lines head =
        heading("STAR ONE     (HD  11111)", "abs. archive a.arc       ", "          Fixed means by    0.300 day(s)");
    const std::string values = " 10.000 0.000 10.500 0.000 10.600 0.000  0.500  0.100  1.100    3 CCCCBBBBAAAA";
    EXPECT_EQ(dir.lines("o.out"), joined(joined({"", banner}, head),
                                         joined(columns(columnsSky, standardValues),
                                                {" 51000.2500    0.000   2   2.00" + values,
                                                 " 51000.4000    0.000   1   1.00" + values})));
    EXPECT_EQ(consoleOf(r), joined(joined(consoleStart(3, "T.TAB"), {" Producing ...."}), joined(head, {"STOP 777"})));
}

const Lines warningBox(const std::string& count) {
    return {"",
            "",
            " !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
            " Archive contains" + count + " records with not all colours measured",
            "     They were not included in the means",
            "     To include all data individual colours must be listed!",
            " !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
            "",
            ""};
}

// Records without U are left out of the means and counted: one that opens a
// window moves the window end but gives the window neither its station nor
// its observers, and a window of such records alone writes no line.  The
// second star has nothing but such a record.
TEST(NirvoMeans, RecordsWithoutEveryPassbandAreCountedAndGiveNoAttributes) {
    Dir dir("nirvo-means-partial");
    dir.put("ctl", {"0   3    3table", task(5, 1, 1, "", "ALL", "1."), "sky", "out"});
    dir.put("table", {star, betaStar});
    dir.put("observer", observers);
    dir.put("sky", {
                       rec3(1001, 50000.2, 1002003, 150112, 10.0, 10.5, 99.999, 1.0),
                       rec3(1001, 50000.4, 3, 120112, 10.0, 10.5, 10.6, 1.0),
                       rec3(1001, 50001.5, 3, 120112, 10.0, 10.5, 99.999, 1.0),
                       rec3(1001, 50003.5, 1002003, 150112, 10.0, 10.5, 10.6, 1.0),
                       rec3(2002, 50000.5, 3, 120112, 99.999, 9.5, 9.6, 1.0),
                       summary(-1, 2, 5, "50000.2000", "50003.5000"),
                       index(1001, "50000.2000", "50003.5000", 1, 4, "ALPHA STAR"),
                       index(2002, "50000.5000", "50000.5000", 5, 1, "BETA STAR"),
                   });
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const Lines alphaHead = heading(alpha, skyArchive, fixedByOne);
    const Lines betaHead = heading(beta, skyArchive, fixedByOne);
    Lines out = joined(joined({"", banner}, alphaHead), columns(columnsSky, standardValues));
    out =
        joined(out, {
                        " 50000.4000    0.000   1   1.00 10.000 0.000 10.500 0.000 10.600 0.000  0.500  0.100  1.000  "
                        " 12 CCCC        ",
                        " 50003.5000    0.000   1   1.00 10.000 0.000 10.500 0.000 10.600 0.000  0.500  0.100  1.000  "
                        " 15 CCCCBBBBAAAA",
                    });
    out = joined(joined(out, warningBox("    2")), betaHead);
    out = joined(out, columns(columnsSky, betaValues));
    out = joined(joined(out, noData), warningBox("    1"));
    EXPECT_EQ(dir.lines("out"), out);
    Lines console = joined(joined(consoleHead, {" Producing ...."}), alphaHead);
    console = joined(joined(console, warningBox("    2")), {" Producing ...."});
    console = joined(joined(joined(console, betaHead), noData), warningBox("    1"));
    console.push_back(" Non-existing regime 5 asked for, terminating!");
    EXPECT_EQ(consoleOf(r), console);
}

// The output of an "ALL" listing of ALPHA STAR and BETA STAR (V 9.000, B-V
// 0.500, U-B 0.100) with one window line each, for a regime line and a JD line.
Lines twoStars(const std::string& regime, const std::string& jd, const std::string& alphaLine,
               const std::string& betaLine) {
    Lines out =
        joined(joined({"", banner}, heading(alpha, skyArchive, regime, jd)), columns(columnsSky, standardValues));
    out.push_back(alphaLine);
    out = joined(out, heading(beta, skyArchive, regime, jd));
    out = joined(out, columns(columnsSky, betaValues));
    out.push_back(betaLine);
    return out;
}

// A record exactly at the lower limit opens the first window of its star
// with cleared sums, also after another star of an "ALL" listing.
TEST(NirvoMeans, RecordAtTheLowerLimitOpensAWindowOfItsOwnStar) {
    Dir dir("nirvo-means-lower");
    dir.put("ctl", {"0   3    3table", task(5, 1, 1, "", "ALL", "1.", "50000.2"), "sky", "out"});
    dir.put("table", {star, betaStar});
    dir.put("observer", observers);
    dir.put("sky", {
                       rec3(1001, 50000.5, 3, 120112, 10.0, 10.5, 10.6, 1.0),
                       rec3(2002, 50000.2, 3, 120113, 9.0, 9.5, 9.6, 1.2),
                       summary(-1, 2, 2, "50000.2000", "50000.5000"),
                       index(1001, "50000.5000", "50000.5000", 1, 1, "ALPHA STAR"),
                       index(2002, "50000.2000", "50000.2000", 2, 1, "BETA STAR"),
                   });
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(dir.lines("out"),
              twoStars(fixedByOne, "           for JD  50000.2 -  99999.9",
                       " 50000.5000    0.000   1   1.00 10.000 0.000 10.500 0.000 10.600 0.000  0.500  0.100  1.000   "
                       "12 CCCC        ",
                       " 50000.2000    0.000   1   1.50  9.000 0.000  9.500 0.000  9.600 0.000  0.500  0.100  1.200   "
                       "12 CCCC        "));
}

// With "ALL" every star starts from the days per window of the task: each
// star's floating windows are 0.7 day, and each heading shows 1 day.
TEST(NirvoMeans, FloatingWindowsOfEveryStarOfAllShortenedOnce) {
    Dir dir("nirvo-means-all-floating");
    dir.put("ctl", {"0   3    3table", task(6, 1, 1, "", "ALL", "1."), "sky", "out"});
    dir.put("table", {star, betaStar});
    dir.put("observer", observers);
    dir.put("sky", {
                       rec3(1001, 50000.1, 3, 120112, 10.0, 10.5, 10.6, 1.0),
                       rec3(1001, 50000.75, 3, 120112, 10.0, 10.5, 10.6, 1.0),
                       rec3(2002, 50000.1, 3, 120112, 9.0, 9.5, 9.6, 1.0),
                       rec3(2002, 50000.75, 3, 120112, 9.0, 9.5, 9.6, 1.0),
                       summary(-1, 2, 4, "50000.1000", "50000.7500"),
                       index(1001, "50000.1000", "50000.7500", 1, 2, "ALPHA STAR"),
                       index(2002, "50000.1000", "50000.7500", 3, 2, "BETA STAR"),
                   });
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(dir.lines("out"),
              twoStars(floatingByOne, "",
                       " 50000.4250    0.000   2   2.00 10.000 0.000 10.500 0.000 10.600 0.000  0.500  0.100  1.000   "
                       "12 CCCC        ",
                       " 50000.4250    0.000   2   2.00  9.000 0.000  9.500 0.000  9.600 0.000  0.500  0.100  1.000   "
                       "12 CCCC        "));
}

// Two records of one floating window from stations 12 and 15, against two
// comparison stars, by two observer triples.
TEST(NirvoMeans, WindowOfSeveralStationsComparisonsAndObservers) {
    Dir dir("nirvo-means-markers");
    dir.put("ctl", {"0   3    3table", task(6, 1, 1, "", "HD      2002", "0.5"), "dif", "out"});
    dir.put("table", {object(1, "  9.000  0.400  0.200  0.000", 2002, "VAR STAR"),
                      object(2, "  7.000  0.300  0.100  0.000", 3003, "COMP ONE"),
                      object(3, "  6.500  0.200  0.050  0.000", 4004, "COMP TWO")});
    dir.put("observer", observers);
    dir.put("dif", {
                       rec3(2002, 50030.1, 1002003, 120112, 2.0, 2.1, 2.2, 1.2, 0.01, 3003),
                       rec3(2002, 50030.2, 3, 150112, 2.5, 2.6, 2.65, 1.4, 0.03, 4004),
                       summary(-2, 1, 2, "50030.1000", "50030.2000"),
                       index(2002, "50030.1000", "50030.2000", 1, 2, "VAR STAR"),
                   });
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // V 9.000 and 9.000, B 9.400 and 9.300, U 9.600 and 9.400.
    Lines out = joined({"", banner}, heading("VAR STAR     (HD   2002)", "dif. archive dif         ",
                                             "          Floating means by    0.500 day(s)"));
    out = joined(out, columns(columnsDif,
                              "     Standard values             9.000        9.400        9.600        "
                              "0.400  0.200"));
    out =
        joined(out, {
                        " 50030.1500    0.000   2   2.00  9.000 0.000  9.350 0.071  9.500 0.141  0.350  0.150  1.300  "
                        "0.020*******  *** many        ",
                        "",
                        "     Comparison stars used :",
                        "",
                        "         HD          star    V      B-V    U-B",
                        "",
                        "        3003  COMP ONE      7.000  0.300  0.100",
                        "        4004  COMP TWO      6.500  0.200  0.050",
                    });
    EXPECT_EQ(dir.lines("out"), out);
}

// Four passbands: the all-sky line shows two colour indices, the
// differential lines three, in either colour-system variant.
struct Four {
    int kind, msys;
    friend void PrintTo(const Four& c, std::ostream* os) { *os << "kind " << c.kind << ", variant " << c.msys; }
    std::string archive, heading, standard, line;
};

class NirvoMeansFour : public ::testing::TestWithParam<Four> {};

TEST_P(NirvoMeansFour, WindowLine) {
    const Four& c = GetParam();
    Dir dir("nirvo-means-four");
    dir.put("ctl", {printed("0   4%5d", c.msys) + "table", task(5, 1, 1, "", "HD      6006", "1."), "arch", "out"});
    dir.put("table", {object(1, "  7.000  0.300  0.200  0.100", 6006, "UVBY STAR"),
                      object(2, "  6.000  0.100  0.200  0.300", 6100, "COMP UVBY")});
    dir.put("observer", observers);
    // All-sky: the values as read; differential: through the comparison.
    Lines arch = c.kind == -1 ? Lines{rec4(6006, 50020.5, 3, 230113, 7.0, 7.2, 7.45, 7.3, 1.05),
                                      rec4(6006, 50020.7, 3, 230112, 7.1, 7.3, 7.55, 7.4, 1.15)}
                              : Lines{rec4(6006, 50020.5, 3, 230113, 1.0, 1.1, 1.15, 1.3, 1.05, 0.005, 6100),
                                      rec4(6006, 50020.7, 3, 230112, 1.1, 1.2, 1.25, 1.4, 1.15, 0.015, 6100)};
    arch.push_back(summary(c.kind, 1, 2, "50020.5000", "50020.7000"));
    arch.push_back(index(6006, "50020.5000", "50020.7000", 1, 2, "UVBY STAR"));
    dir.put("arch", arch);
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    Lines out = dir.lines("out");
    ASSERT_GE(out.size(), 14u);
    EXPECT_EQ(Lines(out.begin() + 8, out.begin() + 14), (Lines{"", c.heading, "", c.standard, "", c.line}));
}

// Weights 1.5 and 1.0: y (10.5 + 7.1) / 2.5 = 7.04, rms sqrt(123.91 -
// 17.6^2 / 2.5) = 0.0775 and the same in every channel; HJD 50020.58, air
// mass 2.725 / 2.5 = 1.09, difference 0.0225 / 2.5 = 0.009.
INSTANTIATE_TEST_SUITE_P(
    Layouts, NirvoMeansFour,
    ::testing::Values(
        Four{
            -1, 3, "abs.",
            "     HJD       phase   N weight    y     rms    b     rms    u     rms    v     rms    b-y    u-b   X     "
            "sta observers",
            "     Standard values             7.000        7.300        7.500        7.400        0.300  0.200  0.100",
            " 50020.5800    0.000   2   2.50  7.040 0.077  7.240 0.077  7.490 0.077  7.340 0.077  0.200  0.250  1.090  "
            " "
            "23 CCCC        "},
        Four{
            -2, 3, "dif.",
            "     HJD       phase   N weight    y    rms     b    rms     u    rms     v    rms    b-y    u-b    u-v   "
            "  "
            "X      dX  HDcomp sta  observers",
            "     Standard values             7.000        7.300        7.500        7.400        0.300  0.200  0.100",
            " 50020.5800    0.000   2   2.50  7.040 0.077  7.240 0.077  7.490 0.077  7.340 0.077  0.200  0.250  0.150  "
            "1.090  0.009   6100   23 CCCC        "},
        // Variant 1: the comparison's fourth channel is V less its third
        // index, 5.7, and the third colour index V - R.
        Four{
            -2, 1, "dif.",
            "     HJD       phase   N weight    V    rms     B    rms     U    rms     R    rms    B-V    U-B    V-R   "
            "  "
            "X     dX  HDcomp sta  observers",
            "     Standard values             7.000        7.300        7.500        6.900        0.300  0.200  0.100",
            " 50020.5800    0.000   2   2.50  7.040 0.077  7.240 0.077  7.490 0.077  7.040 0.077  0.200  0.250  0.000  "
            "1.090  0.009   6100   23 CCCC        "}),
    [](const ::testing::TestParamInfo<Four>& i) {
        return printed("%sVariant%d", i.param.kind == -1 ? "AllSky" : "Differential", i.param.msys);
    });

// Fixed means whose window cannot move refuse the task; the next task runs.
TEST(NirvoMeans, FixedMeansRefuseWindowsThatCannotMove) {
    Dir dir("nirvo-means-refused");
    dir.put("ctl",
            {"0   3    3table", task(5, 1, 1, "", "HD      1001", ""), "sky", "out",
             task(5, 1, 1, "", "HD      1001", "1.0E-12"), "sky", "out", task(5, 1, 1, "", "HD      1001", "-1."),
             "sky", "out"});
    dir.put("table", {star});
    dir.put("observer", observers);
    dir.put("sky", fourRecords);
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const Lines refused = {
        "", "     Error - windows of  0.0000000     day(s) cannot be used for fixed means", "",
        "", "     Error - windows of 0.10000000E-11 day(s) cannot be used for fixed means", "",
        "", "     Error - windows of -1.0000000     day(s) cannot be used for fixed means", "",
    };
    EXPECT_EQ(dir.lines("out"), (Lines{"", banner, refused[0], refused[1], refused[2], "", banner, refused[3],
                                       refused[4], refused[5], "", banner, refused[6], refused[7], refused[8]}));
    EXPECT_EQ(consoleOf(r), joined(joined(consoleHead, refused), {" Non-existing regime 5 asked for, terminating!"}));
}

}  // namespace
