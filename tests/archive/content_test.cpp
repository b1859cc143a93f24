// The content table end to end: weighted means, rms errors and sums of
// weights worked out by hand, the headers of three and four passbands, the
// placeholders of channels without values, differential archives, and the
// new table of objects of "CHAN" in both layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runner.h"
#include "small_archives.h"

namespace {

using namespace copytest;
using nirvotest::consoleOf;
using testrun::Dir;

// The console lines of a record whose comparison star HD 2002 the table lacks.
const Lines lost = {"     Error - comparison star HD   2002 not found in input table of objects !!", "", ""};

Lines viewing(const std::string& archive) {
    return {"", "     Viewing content of archive " + pad(archive, 12) + "...."};
}
Lines head(const std::string& archive) { return {"", banner, "", "     Content of the archive " + pad(archive, 12)}; }
Lines unsortedCount(int n) {
    return {"", "", "     Sorted part of archive contains" + col(n, 5) + " not sorted data", ""};
}
Lines newMean(const std::string& kind, const std::string& table) {
    return {"", "", "", "     NEW MEAN " + kind + " VALUES INCLUDED IN THE STAR TABLE " + pad(table, 12), "", ""};
}
Lines header(const std::string& contains, const std::string& stars, const std::string& titles,
             const std::string& rem = "REM.:") {
    return {"", "     Archive contains" + contains,
            "", "     for following" + stars + " stars       " + rem + "  rms - error of one meas.",
            "", "            star   JD min  JD max   N." + titles,
            "", ""};
}
const std::string titlesA = "    V  rms(V)   w(V)    B  rms(B)   w(B)    U  rms(U)   w(U)    B-V    U-B";
const std::string titlesB =
    "    y  rms(y)   w(y)    b  rms(b)   w(b)    u  rms(u)   w(u)    v  rms(v)   w(v)   b-y    u-b    u-v";
const std::string titlesC =
    "    V  rms(V)   w(V)    B  rms(B)   w(B)    U  rms(U)   w(U)    R  rms(R)   w(R)   B-V    U-B    V-R";

// The rows of "arch" without selection, all but the last column.  STAR A:
// V 10.0, 10.2, 10.4 of quality 0, 2, 3 weigh 0.25, 1.0, 1.5: mean
// 28.3 / 2.75 = 10.2909, rms sqrt(0.047273 / 2) = 0.154; B 10.6, 10.7, 10.9:
// 10.800, sqrt(0.035 / 2) = 0.132; U measured twice (11.1, 11.3 weighing
// 0.25 and 1.0): 11.260, sqrt(0.008 / 1) = 0.089.  STAR B: one record of
// quality 1.  STAR C: U never measured.  HD 1004 is not in the table.
// STAR E: quality 5 weighs 1.5 like 3, with 0.25 for quality 0:
// V (9 + 1.525) / 1.75 = 6.0143, rms sqrt(0.0021429) = 0.046.
const Lines skyRows = {
    "   1 STAR A       51234.6 51236.3    3 10.291 0.154   2.75 10.800 0.132   2.75 11.260 0.089   1.25  0.509",
    "   2 STAR B       51235.4 51235.4    1  8.123 0.000   0.50  8.765 0.000   0.50  9.001 0.000   0.50  0.642",
    "   3 STAR C       51235.4 51236.3    2  9.050 0.071   2.00  9.600 0.141   2.00 99.999 0.000   0.00  0.550",
    "   5 STAR E       51234.5 51236.5    2  6.014 0.046   1.75  6.214 0.046   1.75  6.329 0.093   1.75  0.200",
};
Lines withLast(const Lines& rows, const Lines& last) {
    Lines r;
    for (std::size_t i = 0; i < rows.size(); ++i) r.push_back(rows[i] + last[i]);
    return r;
}
const Lines skyHeader = header("     9  abs. data for JD  51234.5 -  51236.5", "    5", titlesA);

TEST(ContentTable, WeightedMeansOfThreePassbandsInBothColourSystems) {
    struct Case {
        const char* first;
        Lines last;  // the second colour index: U-B, or V-R with variant 1
    };
    for (const Case& c : {Case{"0   3    3table", {"  0.460", "  0.236", " 99.999", "  0.114"}},
                          Case{"0   3    1table", {" -0.969", " -0.878", " 99.999", " -0.314"}}}) {
        SCOPED_TRACE(c.first);
        Dir dir("content-three");
        dir.put("table", skyTable);
        dir.put("arch", skyArchive());
        dir.put("ctl", {c.first, task(3, 1, 1), "arch", "out", "    0"});
        auto r = dir.run(NIRVO, "ctl\n");
        ASSERT_EQ(r.status, 9) << r.errors;
        EXPECT_EQ(dir.lines("out"), head("arch") + skyHeader + withLast(skyRows, c.last) + unsortedCount(2));
        EXPECT_EQ(consoleOf(r), consoleStart(3, "table") + followedBy("arch", 2) + viewing("arch") + notInTable(1004) +
                                    unsortedCount(2) + stop777);
        EXPECT_FALSE(dir.exists("newtab"));
    }
}

const Lines fourRecords = {"   2001 52000.1234   1002000   10112  7.000  7.400  8.600  8.100 1.100  0.000      0",
                           "   2001 52001.2345   1002000   10112  7.020  7.420  8.640  8.100 1.200  0.000      0",
                           "   2002 52000.5000   1002000   10011  7.500  7.800  9.000 99.999 1.300  0.000      0",
                           "   -1      2         3  52000.1234  52001.2345",
                           "   2001  52000.1234  52001.2345       1       2STAR Y",
                           "   2002  52000.5000  52000.5000       3       1STAR Z"};
// Four-digit layout; a twin of STAR Y of type 2 has its HD number.
const Lines fourTable = {"   1 12000.  1  2  3 +10  0  0  7.100  0.500  1.300  0.400      2001STAR Y",
                         "   2 12000.  1  2  3 +10  0  0  7.600  0.400  1.300  0.700      2002STAR Z",
                         "   3 22000.  1  2  3 +10  0  0  6.000  0.100  0.200  0.300      2001STAR Y TWIN", "   0"};
// STAR Y: y 7.00, 7.02 (rms sqrt(2 * 0.01^2) = 0.014), u 8.60, 8.64 (0.028),
// v 8.10 twice; STAR Z: v not measured.
const Lines fourRows = {
    "   1 STAR Y       52000.1 52001.2    2  7.010 0.014   2.00  7.410 0.014   2.00  8.620 0.028   2.00  8.100 0.000   "
    "2.00  0.400  1.210",
    "   2 STAR Z       52000.5 52000.5    1  7.500 0.000   0.50  7.800 0.000   0.50  9.000 0.000   0.50 99.999 0.000   "
    "0.00  0.300  1.200",
};

TEST(ContentTable, FourPassbandsInBothColourSystems) {
    struct Case {
        const char* first;
        Lines header;
        Lines last;  // the third colour index: u-v, or V-R with variant 1
    };
    const std::string contains = "     3  abs. data for JD  52000.1 -  52001.2";
    for (const Case& c : {Case{"1   4    3table4", header(contains, "    2", titlesB, "REM."), {"  0.520", " 99.999"}},
                          Case{"1   4    1table4", header(contains, "    2", titlesC), {" -1.090", " 99.999"}}}) {
        SCOPED_TRACE(c.first);
        Dir dir("content-four");
        dir.put("table4", fourTable);
        dir.put("arch", fourRecords);
        dir.put("ctl", {c.first, task(3, 1, 1), "arch", "out", "    0"});
        auto r = dir.run(NIRVO, "ctl\n");
        ASSERT_EQ(r.status, 9) << r.errors;
        EXPECT_EQ(dir.lines("out"), head("arch") + c.header + withLast(fourRows, c.last));
        EXPECT_EQ(consoleOf(r), consoleStart(4, "table4") + viewing("arch") + stop777);
    }
}

TEST(ContentTable, DifferentialArchiveAddsTheComparisonMagnitudes) {
    Dir dir("content-differential");
    dir.put("table", skyTable);
    // Comparison HD 2001 (V 9.0, B 9.4, U 9.6) is in the table, HD 2002 not:
    // its records count but give no values.
    dir.put("diff",
            {"   1001 51300.1000   1002000   10112  1.000  1.100  1.200 1.100  0.050   2001",
             "   1001 51300.2000   1002000   10112  1.200  1.300  1.300 1.200  0.060   2002",
             "   1001 51300.3000   1002000   10112  1.100  1.200  1.400 1.300  0.070   2001",
             "   1002 51300.4000   1002000   10112  0.500  0.600  0.700 1.100 -0.010   2002",
             "   -2      2         4  51300.1000  51300.4000", "   1001  51300.1000  51300.3000       1       3STAR A",
             "   1002  51300.4000  51300.4000       4       1STAR B"});
    dir.put("ctl", {"0   3    3table", task(3, 1, 1), "diff", "out", "    0"});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 9) << r.errors;
    // STAR A: V 10.0 and 10.1 (rms sqrt(0.005 / 1) = 0.071), B 10.5 and 10.6,
    // U 10.8 and 11.0 (0.141); STAR B has no value at all, so no colour index.
    EXPECT_EQ(dir.lines("out"),
              (head("diff") + header("     4  dif. data for JD  51300.1 -  51300.4", "    2", titlesA) +
               Lines{"   1 STAR A       51300.1 51300.3    3 10.050 0.071   2.00 10.550 0.071   2.00 10.900 0.141   "
                     "2.00  0.500  0.350",
                     "   2 STAR B       51300.4 51300.4    1 99.999 0.000   0.00 99.999 0.000   0.00 99.999 0.000   "
                     "0.00 99.999 99.999"}));
    EXPECT_EQ(consoleOf(r),
              consoleStart(3, "table") + viewing("diff") + notInTable(2002) + lost + notInTable(2002) + lost + stop777);
}

TEST(ContentTable, ComparisonMagnitudesAreNotCarriedToTheNextStar) {
    Dir dir("content-comparison-zero");
    dir.put("table", skyTable);
    // STAR B's record names no comparison star (HD 0): nothing is looked up
    // and its difference gives no magnitude, neither with the magnitudes of
    // STAR A's comparison star nor alone.
    dir.put("diff",
            {"   1001 51300.1000   1002000   10112  1.000  1.100  1.200 1.100  0.050   2001",
             "   1002 51300.4000   1002000   10112  0.500  0.600  0.700 1.100 -0.010      0",
             "   -2      2         2  51300.1000  51300.4000", "   1001  51300.1000  51300.1000       1       1STAR A",
             "   1002  51300.4000  51300.4000       2       1STAR B"});
    dir.put("ctl", {"0   3    3table", task(3, 1, 1), "diff", "out", "    0"});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 9) << r.errors;
    Lines out = dir.lines("out");
    ASSERT_EQ(out.size(), 14u);
    EXPECT_EQ(out[12],
              "   1 STAR A       51300.1 51300.1    1 10.000 0.000   1.00 10.500 0.000   1.00 10.800 0.000   1.00  "
              "0.500  0.300");
    EXPECT_EQ(out[13],
              "   2 STAR B       51300.4 51300.4    1 99.999 0.000   0.00 99.999 0.000   0.00 99.999 0.000   0.00 "
              "99.999 99.999");
}

TEST(ContentTable, SelectionLinesAndTasksWithoutAcceptedRecords) {
    Dir dir("content-selection");
    dir.put("table", skyTable);
    dir.put("arch", skyArchive());
    const Lines all = skyArchive();
    dir.put("plain", Lines(all.begin(), all.begin() + 3));
    // Station 2; then a window after every record, with CHAN; then an
    // archive without sorted part.
    dir.put("ctl", {"0   3    3table", task(3, 1, 1, "  200"), "arch", "out",
                    task(3, 0, 0, "    0", "CHAN      1", "", "60000"), "newtab", task(3, 1, 0), "plain", "    0"});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 9) << r.errors;
    const std::string station = "          selected only data from station N.   2";
    const std::string window = "          selected only data for JD  60000.0 -  99999.9";
    EXPECT_EQ(
        dir.lines("out"),
        (head("arch") + Lines{station} + header("     2  abs. data for JD  51236.3 -  51236.3", "    2", titlesA) +
         Lines{"   1 STAR A       51236.3 51236.3    1 10.400 0.000   1.50 10.900 0.000   1.50 99.999 0.000   "
               "0.00  0.500 99.999",
               "   2 STAR C       51236.3 51236.3    1  9.100 0.000   1.00  9.700 0.000   1.00 99.999 0.000   "
               "0.00  0.600 99.999"} +
         unsortedCount(1) + head("arch") +
         Lines{window, "     Archive contains no data for JD   60000.0 -   99999.9",
               "               with properties required"} +
         head("plain")));
    EXPECT_EQ(consoleOf(r), (consoleStart(3, "table") + followedBy("arch", 2) + viewing("arch") + Lines{station} +
                             unsortedCount(1) + viewing("arch") + Lines{window} + viewing("plain") +
                             Lines{"", "     Error - archive contains only      3 not sorted data", "", ""} + stop777));
    // Without accepted records no new table is written.
    EXPECT_FALSE(dir.exists("newtab"));
}

// The record of a CHAN task with the object-type flags of columns 31-40.
std::string chan(const std::string& flags, const std::string& od = "") {
    std::string r = task(3, 1, 1, "    0", "CHAN", "", od);
    return r.replace(30, 10, flags);
}

// A record without comparison star after one with a comparison star: the
// lookup would find HD 0 at the table's end record (a blank HD field); the
// record counts, but its difference enters no mean, also with CHAN.
TEST(ContentTable, DifferentialRecordWithoutComparisonStarAddsNoValues) {
    Dir dir("content-no-comparison");
    dir.put("table", skyTable);
    dir.put("diff",
            {"   1001 51300.1000   1002000   10112  1.000  1.100  1.200 1.100  0.050   2001",
             "   1001 51300.2000   1002000   10112  0.500  0.600  0.700 1.100 -0.010      0",
             "   -2      1         2  51300.1000  51300.2000", "   1001  51300.1000  51300.2000       1       2STAR A"});
    dir.put("ctl", {"0   3    3table", chan("1         "), "diff", "out", "newtab", "    0"});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 9) << r.errors;
    EXPECT_EQ(dir.lines("out"),
              (head("diff") + header("     2  dif. data for JD  51300.1 -  51300.2", "    1", titlesA) +
               Lines{"   1 STAR A       51300.1 51300.2    2 10.000 0.000   1.00 10.500 0.000   1.00 10.800 0.000   "
                     "1.00  0.500  0.300"}));
    EXPECT_EQ(consoleOf(r), consoleStart(3, "table") + viewing("diff") + newMean("dif.", "newtab") + stop777);
    EXPECT_EQ(dir.lines("newtab")[0], "  1 12000. 18 36 56  38 47  1 10.000  0.500  0.300  0.200      1001STAR A      ");
}

TEST(NewTable, ThreeDigitLayoutThreeTimesInOneRun) {
    Dir dir("content-chan");
    dir.put("table", skyTable);
    dir.put("arch", skyArchive());
    // First the means of every record for type 1; then, from the new table,
    // the means from HJD 51235.41 on for types 3 and 7; then from the second
    // new table the means of every record for type 7.
    dir.put("ctl", {"0   3    3table", chan("1         "), "arch", "out", "newtab1", chan("0010001000", "51235.41"),
                    "arch", "out", "newtab2", chan("0000001000"), "arch", "out", "newtab3", "    0"});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 9) << r.errors;
    const std::string window = "          selected only data for JD  51235.4 -  99999.9";
    EXPECT_EQ(
        dir.lines("out"),
        (head("arch") + skyHeader + withLast(skyRows, {"  0.460", "  0.236", " 99.999", "  0.114"}) + unsortedCount(2) +
         head("arch") + Lines{window} + header("     6  abs. data for JD  51235.4 -  51236.5", "    5", titlesA) +
         Lines{"   1 STAR A       51236.3 51236.3    1 10.400 0.000   1.50 10.900 0.000   1.50 99.999 0.000   "
               "0.00  0.500 99.999",
               "   2 STAR B       51235.4 51235.4    1  8.123 0.000   0.50  8.765 0.000   0.50  9.001 0.000   "
               "0.50  0.642  0.236",
               "   3 STAR C       51235.4 51236.3    2  9.050 0.071   2.00  9.600 0.141   2.00 99.999 0.000   "
               "0.00  0.550 99.999",
               "   5 STAR E       51236.5 51236.5    1  6.100 0.000   0.25  6.300 0.000   0.25  6.500 0.000   "
               "0.25  0.200  0.200"} +
         unsortedCount(1) + head("arch") + skyHeader + withLast(skyRows, {"  0.460", "  0.236", " 99.999", "  0.114"}) +
         unsortedCount(2)));
    EXPECT_EQ(consoleOf(r), (consoleStart(3, "table") + followedBy("arch", 2) + viewing("arch") + notInTable(1004) +
                             newMean("abs.", "newtab1") + unsortedCount(2) + viewing("arch") + Lines{window} +
                             notInTable(1004) + newMean("abs.", "newtab2") + unsortedCount(1) + viewing("arch") +
                             notInTable(1004) + newMean("abs.", "newtab3") + unsortedCount(2) + stop777));
    // Type 1 gets V and the two colour indices; STAR C keeps its U-B, which
    // has no mean, and every object its fourth value; STAR F (type 1) has no
    // records.  Column 80 stays; the end record comes back with zeros.
    const Lines newtab1 = {
        "  1 12000. 18 36 56  38 47  1 10.291  0.509  0.460  0.200      1001STAR A      ",
        "  2 32000. 19 50 47   8 52  6  8.100  0.600  0.200  0.300      1002STAR B      5",
        "  3 12000. 20 41 25  45 16 49  9.050  0.550  0.300  0.400      1003STAR C      ",
        "  4 72000. 21 31 33  -5 34 16  8.300  0.800  0.400  0.500      1005STAR E      ",
        "  5 12000. 22  5 47  -0 19 11  8.400  0.900  0.500  0.600      1006STAR F      ",
        "  6 22000. 23  4 45  15 12 19  9.000  0.400  0.200  0.000      2001COMP        ",
        zeroEnd(3),
        "  7 12000.  0  8 23  29  5 26  8.500  1.000  0.600  0.700      1007STAR G      ",
    };
    EXPECT_EQ(dir.lines("newtab1"), newtab1);
    // The second task copies the first new table: types 3 and 7 change.
    Lines newtab2 = newtab1;
    newtab2[1] = "  2 32000. 19 50 47   8 52  6  8.123  0.642  0.236  0.300      1002STAR B      5";
    newtab2[3] = "  4 72000. 21 31 33  -5 34 16  6.100  0.200  0.200  0.500      1005STAR E      ";
    EXPECT_EQ(dir.lines("newtab2"), newtab2);
    Lines newtab3 = newtab2;
    newtab3[3] = "  4 72000. 21 31 33  -5 34 16  6.014  0.200  0.114  0.500      1005STAR E      ";
    EXPECT_EQ(dir.lines("newtab3"), newtab3);
    EXPECT_EQ(dir.lines("table"), skyTable);
}

// A value of the table in use that its field of the new table cannot hold,
// as seven digits without a decimal point read as 9999.999 or -999.999: the
// new table would hold asterisks, on which nirvo and korta stop.  The run
// is refused with the table record's line, star and field named, and the
// new table begun is removed; the content table written stays, and the run
// stops without code.
TEST(NewTable, ValueTooWideForItsFieldRefusesTheRunAndLeavesNoNewTable) {
    struct Case {
        const char* what;
        std::size_t line;            // index of the table line changed
        std::size_t column, width;   // the field changed, from 0
        std::string value;
        std::string flags;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        // STAR A is of type 1, which the task does not flag: its V stays.
        {"V of the first record", 0, 29, 7, "9999999", "0010001000",
         " Table-of-objects record       1 of table        (HD       1001): the V (F7.3) does not fit its field"},
        // STAR G, after the end record, has no means.
        {"third colour index of the last record", 7, 50, 7, "-999999", "1         ",
         " Table-of-objects record       8 of table        (HD       1007): the third colour index (F7.3) does not "
         "fit its field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines table = skyTable;
        table[c.line].replace(c.column, c.width, c.value);
        Dir dir("content-too-wide");
        dir.put("table", table);
        dir.put("arch", skyArchive());
        dir.put("ctl", {"0   3    3table", chan(c.flags), "arch", "out", "newtab", "    0"});
        auto r = dir.run(NIRVO, "ctl\n");
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(dir.lines("out"),
                  head("arch") + skyHeader + withLast(skyRows, {"  0.460", "  0.236", " 99.999", "  0.114"}));
        EXPECT_EQ(consoleOf(r), consoleStart(3, "table") + followedBy("arch", 2) + viewing("arch") + notInTable(1004) +
                                    Lines{c.refusal});
        EXPECT_FALSE(dir.exists("newtab"));
        EXPECT_EQ(dir.lines("table"), table);
    }
}

TEST(NewTable, VariantOneGivesBackTheMeanRThroughTheLookup) {
    Dir dir("content-chan-bvr");
    dir.put("table", skyTable);
    dir.put("arch", skyArchive());
    dir.put("observer", {"Observers", "no code", "-------", "  1OBS1"});
    // BVR: the new table holds V 10.291, B-V 0.509 and V-R 10.291 - 11.260;
    // the listing that follows looks STAR A up in it.
    dir.put("ctl", {"0   3    1table", chan("1         "), "arch", "out", "newtab",
                    task(4, 0, 1, "    0", "HD      1001"), "list", "    0"});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 9) << r.errors;
    EXPECT_EQ(dir.lines("newtab")[0],
              "  1 12000. 18 36 56  38 47  1 10.291  0.509 -0.969  0.200      1001STAR A      ");
    Lines list = dir.lines("list");
    const std::string standard = "   standard values" + blanks(9) + " 10.291 10.800 11.260  0.509 -0.969  0.200";
    EXPECT_NE(std::find(list.begin(), list.end(), standard), list.end()) << dir.text("list");
}

TEST(NewTable, FourDigitLayoutFourPassbands) {
    Dir dir("content-chan-four");
    dir.put("table4", fourTable);
    dir.put("arch", fourRecords);
    dir.put("ctl", {"1   4    3table4", chan("1         "), "arch", "out", "newtab", "    0"});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 9) << r.errors;
    EXPECT_EQ(dir.lines("out"),
              (head("arch") + header("     3  abs. data for JD  52000.1 -  52001.2", "    2", titlesB, "REM.") +
               withLast(fourRows, {"  0.520", " 99.999"})));
    EXPECT_EQ(consoleOf(r), consoleStart(4, "table4") + viewing("arch") + newMean("abs.", "newtab") + stop777);
    // STAR Z has no u-v and keeps its fourth value; the twin of type 2 keeps
    // its values although its HD number has means.
    EXPECT_EQ(dir.lines("newtab"),
              ((Lines{"   1 12000.  1  2  3 +10  0  0  7.010  0.400  1.210  0.520      2001STAR Y      ",
                      "   2 12000.  1  2  3 +10  0  0  7.500  0.300  1.200  0.700      2002STAR Z      ",
                      "   3 22000.  1  2  3 +10  0  0  6.000  0.100  0.200  0.300      2001STAR Y TWIN ",
                      zeroEnd(4)})));
}

// "CHAN" on a differential archive: the means are magnitudes (the
// differences plus the comparison star's catalogue magnitudes), and the new
// table takes them for the flagged type 1 only.
TEST(NewTable, DifferentialArchiveInThreeAndFourPassbands) {
    struct Case {
        const char* what;
        std::string first;  // the first control record
        Lines table, archive;
        Lines header, rows, console, newtab;
    };
    // Three passbands.  COMP (HD 2001): V 9.0, B 9.4, U 9.6.  STAR A: V 10.0,
    // 10.1, 9.9 weighing 1.0, 1.5, 0.5: 30.1 / 3 = 10.0333, rms
    // sqrt((302.02 - 30.1^2 / 3) / 2) = 0.091; B 10.5, 10.65, 10.4: 10.5583,
    // sqrt((334.46375 - 31.675^2 / 3) / 2) = 0.119; U 10.8 and 10.9 (the
    // second record has none): 16.25 / 1.5 = 10.8333, sqrt(0.0033333 / 1) =
    // 0.058.  STAR B: its first record's comparison star HD 2002 is not in
    // the table, so only the second one gives values.  STAR C: no U, so its
    // U-B stays as it was.  STAR D is of type 3: it keeps its values.
    const Lines table3 = {
        "  1 12000. 18 36 56  38 47  1  8.000  0.500  0.100  0.200      1001STAR A",
        "  2 12000. 19 50 47   8 52  6  8.100  0.600  0.200  0.300      1002STAR B      4",
        "  3 12000. 20 41 25  45 16 49  8.200  0.700  0.300  0.400      1003STAR C",
        "  4 32000. 21 31 33  -5 34 16  8.300  0.800  0.400  0.500      1004STAR D",
        "  5 22000. 23  4 45  15 12 19  9.000  0.400  0.200  0.000      2001COMP",
        "  0",
    };
    const Lines archive3 = {
        "   1001 51300.1000   1002000   10112  1.000  1.100  1.200 1.100  0.050   2001",
        "   1001 51300.2000   1002000   10113  1.100  1.250 99.999 1.200  0.060   2001",
        "   1001 51300.3000   1002000   10111  0.900  1.000  1.300 1.300  0.070   2001",
        "   1002 51300.4000   1002000   10110  0.400  0.500  0.600 1.100 -0.010   2002",
        "   1002 51300.5000   1002000   10112  0.500  0.600  0.700 1.200 -0.020   2001",
        "   1003 51300.6000   1002000   10112  2.000  2.300 99.999 1.300  0.030   2001",
        "   1004 51300.7000   1002000   10112  1.000  1.000  1.000 1.400  0.040   2001",
        "   -2      4         7  51300.1000  51300.7000",
        "   1001  51300.1000  51300.3000       1       3STAR A",
        "   1002  51300.4000  51300.5000       4       2STAR B",
        "   1003  51300.6000  51300.6000       6       1STAR C",
        "   1004  51300.7000  51300.7000       7       1STAR D",
    };
    const Lines rows3 = {
        "   1 STAR A       51300.1 51300.3    3 10.033 0.091   3.00 10.558 0.119   3.00 10.833 0.058   1.50  0.525  0.275",
        "   2 STAR B       51300.4 51300.5    2  9.500 0.000   1.00 10.000 0.000   1.00 10.300 0.000   1.00  0.500  0.300",
        "   3 STAR C       51300.6 51300.6    1 11.000 0.000   1.00 11.700 0.000   1.00 99.999 0.000   0.00  0.700 99.999",
        "   4 STAR D       51300.7 51300.7    1 10.000 0.000   1.00 10.400 0.000   1.00 10.600 0.000   1.00  0.400  0.200",
    };
    const Lines newtab3 = {
        "  1 12000. 18 36 56  38 47  1 10.033  0.525  0.275  0.200      1001STAR A      ",
        "  2 12000. 19 50 47   8 52  6  9.500  0.500  0.300  0.300      1002STAR B      4",
        "  3 12000. 20 41 25  45 16 49 11.000  0.700  0.300  0.400      1003STAR C      ",
        "  4 32000. 21 31 33  -5 34 16  8.300  0.800  0.400  0.500      1004STAR D      ",
        "  5 22000. 23  4 45  15 12 19  9.000  0.400  0.200  0.000      2001COMP        ",
        zeroEnd(3),
    };
    // Four passbands.  COMP Q (HD 3001): y 6.0, b 6.3, u 7.4 and v 7.4 - 0.6
    // = 6.8 (uvby); with variant 1 the fourth channel is R, 6.0 - 0.6 = 5.4.
    // STAR Y: y 7.00 and 7.02 (rms sqrt(2 * 0.01^2) = 0.014), b 7.40 and
    // 7.44 (0.028), u 8.70 and 8.74 (0.028), v 8.0 (R 6.6) twice.  STAR Z
    // has no fourth value: its third index stays as it was.
    const Lines table4 = {"   1 12000.  1  2  3 +10  0  0  7.100  0.500  1.300  0.400      2001STAR Y",
                          "   2 12000.  1  2  3 +10  0  0  7.600  0.400  1.300  0.700      2002STAR Z",
                          "   3 22000.  1  2  3 +10  0  0  6.000  0.300  1.100  0.600      3001COMP Q", "   0"};
    const Lines archive4 = {
        "   2001 52000.1000   1002000   10112  1.000  1.100  1.300  1.200 1.100  0.050   3001",
        "   2001 52000.3000   1002000   10112  1.020  1.140  1.340  1.200 1.200  0.060   3001",
        "   2002 52000.5000   1002000   10111  1.500  1.600  1.700 99.999 1.300  0.070   3001",
        "   -2      2         3  52000.1000  52000.5000",
        "   2001  52000.1000  52000.3000       1       2STAR Y",
        "   2002  52000.5000  52000.5000       3       1STAR Z",
    };
    const std::string y = "   1 STAR Y       52000.1 52000.3    2  7.010 0.014   2.00  7.420 0.028   2.00  8.720 0.028   2.00  ";
    const std::string z = "   2 STAR Z       52000.5 52000.5    1  7.500 0.000   0.50  7.900 0.000   0.50  9.100 0.000   0.50 ";
    const std::string comp4 = "   3 22000.  1  2  3 +10  0  0  6.000  0.300  1.100  0.600      3001COMP Q      ";
    const std::string four = "     3  dif. data for JD  52000.1 -  52000.5";
    const std::vector<Case> cases = {
        {"three passbands",
         "0   3    3table",
         table3,
         archive3,
         header("     7  dif. data for JD  51300.1 -  51300.7", "    4", titlesA),
         rows3,
         notInTable(2002) + lost,
         newtab3},
        {"four passbands, uvby",
         "1   4    3table",
         table4,
         archive4,
         header(four, "    2", titlesB, "REM."),
         {y + "8.000 0.000   2.00  0.410  1.300  0.720", z + "99.999 0.000   0.00  0.400  1.200 99.999"},
         {},
         {"   1 12000.  1  2  3 +10  0  0  7.010  0.410  1.300  0.720      2001STAR Y      ",
          "   2 12000.  1  2  3 +10  0  0  7.500  0.400  1.200  0.700      2002STAR Z      ", comp4, zeroEnd(4)}},
        {"four passbands, UBVR",
         "1   4    1table",
         table4,
         archive4,
         header(four, "    2", titlesC),
         {y + "6.600 0.000   2.00  0.410  1.300  0.410", z + "99.999 0.000   0.00  0.400  1.200 99.999"},
         {},
         {"   1 12000.  1  2  3 +10  0  0  7.010  0.410  1.300  0.410      2001STAR Y      ",
          "   2 12000.  1  2  3 +10  0  0  7.500  0.400  1.200  0.700      2002STAR Z      ", comp4, zeroEnd(4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("content-chan-differential");
        dir.put("table", c.table);
        dir.put("diff", c.archive);
        dir.put("ctl", {c.first, chan("1         "), "diff", "out", "newtab", "    0"});
        auto r = dir.run(NIRVO, "ctl\n");
        ASSERT_EQ(r.status, 9) << r.errors;
        EXPECT_EQ(dir.lines("out"), head("diff") + c.header + c.rows);
        int ncol = c.first[4] - '0';
        EXPECT_EQ(consoleOf(r), consoleStart(ncol, "table") + viewing("diff") + c.console + newMean("dif.", "newtab") +
                                    stop777);
        EXPECT_EQ(dir.lines("newtab"), c.newtab);
        EXPECT_EQ(dir.lines("table"), c.table);
    }
}

TEST(ContentBadInput, EndsWithTheDiagnosticAndLeavesNoPartialTable) {
    struct Case {
        const char* what;
        Lines table;
        Lines archive;
        std::string newName;
        std::string diagnostic;
    };
    Lines badTable = fourTable;
    badTable.push_back("   4 12000.  1  2  3 +10  0  0  7.x00  0.400  1.210  0.520      2003STAR X");
    Lines badArchive = fourRecords;
    badArchive[1].replace(40, 3, "x.0");
    const std::vector<Case> cases = {
        {"new table exists", fourTable, fourRecords, "table4", "file table4"},
        {"table record unreadable", badTable, fourRecords, "newtab", "file table4, line 5"},
        {"archive record unreadable", fourTable, badArchive, "newtab", "file arch, line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("content-bad");
        dir.put("table4", c.table);
        dir.put("arch", c.archive);
        dir.put("ctl", {"1   4    3table4", chan("1         "), "arch", "out", c.newName, "    0"});
        auto r = dir.run(NIRVO, "ctl\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.errors.find(c.diagnostic), std::string::npos) << r.errors;
        EXPECT_FALSE(dir.exists("newtab"));
        EXPECT_EQ(dir.lines("table4"), c.table);
        EXPECT_EQ(dir.lines("arch"), c.archive);
    }
}

}  // namespace
