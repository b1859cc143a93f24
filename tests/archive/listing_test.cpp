// nirvo end to end, individual listing (regime 4): the star heading, the
// observer table, the decoding of each record, the line formats of every
// passband count, archive kind and colour-system variant, the comparison
// stars and the listing of all stars of an archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "listing_fixtures.h"
#include "runner.h"

namespace {

using namespace nirvotest;
using testrun::Dir;

// The regime line, the fourth of the six lines that heading() returns without a JD line. The
// individual listings of this file pass it as their regime argument.
const std::string individual = "          Individual measurements";

// Covers an all-sky archive (summary kind -1) with a period and an epoch given. The magnitudes are
// listed as stored, without a comparison star, so the expected lines show how a night code, an
// observer triple and the limits of a value are decoded.
TEST(NirvoListing, AllSkyLinesWithObserversWeightsPhasesAndNotMeasuredValues) {
    Dir dir("nirvo-list-sky");
    // The period 2.5 and the epoch 50000. go into the last two fields of the task record and bring
    // the ephemeris lines into the heading. The control file ends after the output name without a
    // record of regime 0, so the run ends with the "Non-existing regime 4" message and status 0.
    dir.put("ctl", {"0   3    3table", task(4, 1, 1, "", "HD      1001", "", "", "", "2.5", "50000."), "sky", "out"});
    dir.put("table", {object(1, "  8.000  0.500  0.100  0.000", 1001, "ALPHA STAR")});
    // Numbers 0 and below are passed over, and a later line replaces a code.
    dir.put("observer", {"Observers", "no code", "-------", "  0ZERO", " -5NEGA", "  2XXXX", "  1AAAA first", "  2BBBB",
                         "  3CCCC", "777SEVN observer 777"});
    // The triple holds three observer numbers of three digits each, and the listing prints them
    // from the lowest group up. 1002003 is 001, 002, 003 and gives CCCCBBBBAAAA; 777000005 gives
    // eight blanks and SEVN, since 5 has no code and 0 is nobody; 1000 has its 001 in the middle
    // group and gives AAAA between blanks.
    dir.put("sky", {
                       // observers 1, 2, 3; station 12, quality digit 0
                       rec3(1001, 50000.1, 1002003, 120110, 8.012, 8.534, 8.655, 1.234),
                       // observers 777, none, 5 (no code); B not measured
                       rec3(1001, 50001.25, 777000005, 150112, 7.5, 99.999, 8.1, 1.5),
                       // no observers; V too large; station 1, quality digit 3
                       rec3(1001, 50002.0, 0, 10113, 150.0, 8.6, 8.7, 2.0),
                       // observer 2 in the middle only; quality digit 7
                       rec3(1001, 50003.5, 1000, 121117, 8.001, 8.502, 8.603, 1.1),
                       summary(-1, 1, 4, "50000.1000", "50003.5000"),
                       index(1001, "50000.1000", "50003.5000", 1, 4, "ALPHA STAR"),
                   });
    // The run reads the name of its control file from standard input; the console echoes that name
    // in the lines of consoleHead.
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The star heading goes to the console and to the output file.
    const Lines head = joined(heading("ALPHA STAR   (HD   1001)", skyArchive, individual),
                              {"", "          Ephemeris used : PER =  2.5000000      T =  50000.0000", ""});
    // The console gets the star heading and the closing message, but not the column titles, the
    // standard values or the data lines, which go to the output file alone.
    EXPECT_EQ(consoleOf(r), joined(joined(consoleHead, {" Producing ...."}),
                                   joined(head, {" Non-existing regime 4 asked for, terminating!"})));
    // The phase is (HJD - T) / PER and keeps its whole cycles: 50001.25 gives 1.25 / 2.5 = 0.500
    // and 50003.5 gives 3.5 / 2.5 = 1.400. The weight follows the last digit of the night code: 0
    // gives 0.25, 2 gives 1.00, 3 and 7 give 1.50. A value of 99.999, or one too large like V =
    // 150, is listed as 99.999, and so is a colour index that uses it: without B both B-V and U-B
    // are lost, without V just B-V.
    EXPECT_EQ(dir.lines("out"),
              joined(joined({"", banner}, head),
                     {
                         "",
                         "",
                         "         HJD    phase   w      V      B      U     B-V    U-B     X   sta observers",
                         "",
                         "   standard values           8.000  8.500  8.600  0.500  0.100  0.000",
                         "",
                         "",
                         "  50000.1000    0.040  0.25  8.012  8.534  8.655  0.522  0.121  1.234  12 CCCCBBBBAAAA",
                         "  50001.2500    0.500  1.00  7.500 99.999  8.100 99.999 99.999  1.500  15         SEVN",
                         "  50002.0000    0.800  1.50 99.999  8.600  8.700 99.999  0.100  2.000   1             ",
                         "  50003.5000    1.400  1.50  8.001  8.502  8.603  0.501  0.101  1.100  12     AAAA    ",
                     }));
}

// Star 2002 against comparison stars 3003 and 4004, and 5005 that the table
// lacks; a sixth record in the star's range carries another HD number.
TEST(NirvoListing, DifferentialLinesComparisonStarsAndRecordsLeftOut) {
    // Covers a differential archive (summary kind -2): a listed magnitude is the stored difference
    // plus the comparison star's catalogue magnitude, and the comparison stars used are tabulated
    // after the data lines.
    Dir dir("nirvo-list-dif");
    dir.put("ctl", {"0   3    3table", task(4, 1, 1, "", "HD      2002"), "dif", "out"});
    // The catalogue holds V, B-V and U-B, so the magnitudes are built up from them: HD 3003 has V
    // 7.000, B 7.300 and U 7.400, and HD 4004 has 6.500, 6.700 and 6.750.
    dir.put("table", {object(1, "  9.000  0.400  0.200  0.000", 2002, "VAR STAR"),
                      object(2, "  7.000  0.300  0.100  0.000", 3003, "COMP ONE"),
                      object(3, "  6.500  0.200  0.050  0.000", 4004, "COMP TWO")});
    dir.put("observer", observers);
    // The index claims records 1 to 6 for HD 2002, so the record of HD 2099 lies inside its range
    // and has to be caught by its own number. The two records of HD 5005 follow each other
    // directly, which matters for the number of lookup messages.
    dir.put("dif", {
                       rec3(2002, 50010.1, 1002003, 120112, 2.0, 2.1, 2.2, 1.2, 0.01, 3003),
                       rec3(2002, 50010.2, 1002003, 120112, 2.0, 2.1, 2.2, 1.2, 0.01, 5005),
                       rec3(2002, 50010.3, 1002003, 120112, 2.0, 2.1, 2.2, 1.2, 0.01, 5005),
                       rec3(2002, 50011.0, 1002003, 120112, 2.51, 2.7, 99.999, 1.3, -0.02, 4004),
                       rec3(2002, 50012.0, 1002003, 120112, 1.99, 2.1, 2.15, 1.4, 0.03, 3003),
                       rec3(2099, 50013.0, 1002003, 120112, 1.99, 2.1, 2.15, 1.4, 0.03, 3003),
                       summary(-2, 1, 6, "50010.1000", "50013.0000"),
                       index(2002, "50010.1000", "50013.0000", 1, 6, "VAR STAR"),
                   });
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const Lines head = heading("VAR STAR     (HD   2002)", "dif. archive dif         ", individual);
    // HD 5005 is reported once although two records name it in succession, while the closing count
    // is 2 because it counts records, not stars. The record of HD 2099 has its own error and does
    // not enter that count. The lookup message appears on the console but not in the output file.
    EXPECT_EQ(consoleOf(r), joined(joined(consoleHead, {" Producing ...."}),
                                   joined(head, {
                                                    "",
                                                    "",
                                                    "     Star HD   5005 not found in the table",
                                                    "",
                                                    "",
                                                    "",
                                                    "     Error in archive - disagreement of HD      2002      2099",
                                                    "",
                                                    "",
                                                    "          2 records left out: comparison star not in the table",
                                                    "",
                                                    " Non-existing regime 4 asked for, terminating!",
                                                })));
    // With HD 3003 the differences 2.0, 2.1 and 2.2 give 9.000, 9.400 and 9.600; with HD 4004,
    // 2.51 and 2.7 give 9.010 and 9.400, and U stays 99.999. Without a period the phase is 0.000.
    // HD 3003 serves two listed records but has one row in the comparison table, and HD 5005 has
    // none.
    EXPECT_EQ(
        dir.lines("out"),
        joined(
            joined({"", banner}, head),
            {
                "",
                "",
                "         HJD    phase   w      V      B      U     B-V    U-B     X     dX   HDcomp sta observers",
                "",
                "   standard values           9.000  9.400  9.600  0.400  0.200  0.000",
                "",
                "",
                "  50010.1000    0.000  1.00  9.000  9.400  9.600  0.400  0.200  1.200  0.010   3003  12 CCCCBBBBAAAA",
                "  50011.0000    0.000  1.00  9.010  9.400 99.999  0.390 99.999  1.300 -0.020   4004  12 CCCCBBBBAAAA",
                "  50012.0000    0.000  1.00  8.990  9.400  9.550  0.410  0.150  1.400  0.030   3003  12 CCCCBBBBAAAA",
                "",
                "     Error in archive - disagreement of HD      2002      2099",
                "",
                "",
                "     Comparison stars used :",
                "",
                "         HD          star    V      B-V    U-B",
                "",
                "        3003  COMP ONE      7.000  0.300  0.100",
                "        4004  COMP TWO      6.500  0.200  0.050",
                "",
                "          2 records left out: comparison star not in the table",
                "",
            }));
}

// A comparison star of negative catalogue U: a difference not measured in U
// stays 99.999 through it, in the individual lines and for the means, which
// leave its record out.
TEST(NirvoListing, NotMeasuredStaysNotMeasuredThroughANegativeComparisonValue) {
    // One control file runs two tasks on the same archive: the individual listing, and regime 5
    // with one day per mean. This checks that both treat a U that was not measured in the same
    // way.
    Dir dir("nirvo-list-negative");
    dir.put("ctl", {"0   3    3table", task(4, 1, 1, "", "HD      2002"), "dif", "list",
                    task(5, 1, 1, "", "HD      2002", "1."), "dif", "means"});
    // Adding U = 0.500 + 0.100 - 1.000 = -0.400 to 99.999 would give 99.599, which no longer
    // equals the mark for a value not measured. A test for that mark made after the addition would
    // therefore take it for a real magnitude.
    dir.put("table", {object(1, "  9.000  0.400  0.200  0.000", 2002, "VAR STAR"),
                      object(2, "  0.500  0.100 -1.000  0.000", 6006, "BRIGHT")});
    dir.put("observer", observers);
    // The records are 0.2 days apart, within the one day per mean, so they could share a mean if
    // the first one had its U.
    dir.put("dif",
            {rec3(2002, 50040.1, 3, 120112, 8.0, 8.05, 99.999, 1.1, 0.01, 6006),
             rec3(2002, 50040.3, 3, 120112, 8.1, 8.15, 8.2, 1.2, 0.02, 6006),
             summary(-2, 1, 2, "50040.1000", "50040.3000"), index(2002, "50040.1000", "50040.3000", 1, 2, "VAR STAR")});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The comparison's magnitudes are 0.500, 0.600 and -0.400.
    const Lines table = {"", "     Comparison stars used :",
                         "", "         HD          star    V      B-V    U-B",
                         "", "        6006  BRIGHT        0.500  0.100 -1.000"};
    Lines list = dir.lines("list");
    // Guards the iterator arithmetic below: end() - 8 on a shorter vector is undefined behaviour,
    // whereas this assertion ends the test with a readable failure.
    ASSERT_GE(list.size(), 8u);
    // The second record shows the ordinary case with the same comparison star: U = 8.200 - 0.400 =
    // 7.800 and U-B = 7.800 - 8.750 = -0.950.
    EXPECT_EQ(
        Lines(list.end() - 8, list.end()),
        joined({"  50040.1000    0.000  1.00  8.500  8.650 99.999  0.150 99.999  1.100  0.010   6006  12 CCCC        ",
                "  50040.3000    0.000  1.00  8.600  8.750  7.800  0.150 -0.950  1.200  0.020   6006  12 CCCC        "},
               table));
    Lines means = dir.lines("means");
    ASSERT_GE(means.size(), 16u);
    // The mean consists of the second record alone: its HJD is 50040.3000, not the middle of the
    // two times, the number of records is 1 and the scatter columns are 0.000. The seven lines
    // compared are this mean and the six lines of the comparison table.
    EXPECT_EQ(
        Lines(means.end() - 16, means.end() - 9),
        joined({" 50040.3000    0.000   1   1.00  8.600 0.000  8.750 0.000  7.800 0.000  0.150 -0.950  1.200  0.020   "
                "6006   12 CCCC        "},
               table));
    // The record that was left out of the mean is still accounted for, in a line of its own after
    // the comparison table.
    EXPECT_EQ(means[means.size() - 6], " Archive contains    1 records with not all colours measured");
}

// Differential records without comparison star (HD 0) are left out like
// those of a comparison star missing from the table, also the first of a
// star, which would otherwise take the star's own catalogue values.  With a
// table of objects that ends with its end record, its blank HD field reads as
// HD 0, so the lookup finds HD 0 there and says nothing; the records without
// comparison star are left out all the same, with no row of HD 0.
TEST(NirvoListing, DifferentialRecordsWithoutComparisonStarAreLeftOut) {
    // The console line that tells the two cases apart; it is also counted by itself below, so it
    // has to match the printed line to the blank.
    const std::string lookup = "     Star HD      0 not found in the table";
    const Lines notFound = {"", "", lookup, "", ""};
    struct Case {
        const char* what;
        Lines endOfTable;  // the lines after the two objects
        Lines lookups;     // the console lines of the lookups of HD 0
        long lookupCount;
    };
    // HD 0 is looked up at the first and at the third record, because HD 3003 comes between them;
    // hence two messages without the end record. With the end record the lookups succeed silently,
    // so the expected console lines are empty and the count is 0.
    const Case cases[] = {
        {"table without end record", {}, joined(notFound, notFound), 2},
        {"table with its end record", {"  0"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("nirvo-list-nocomp");
        dir.put("ctl", {"0   3    3table", task(4, 1, 1, "", "HD      2002"), "dif", "out"});
        // The two objects are the same in both cases and just the end record differs, so a
        // difference in the results can come from the lookup of HD 0 alone.
        dir.put("table", joined({object(1, "  9.000  0.400  0.200  0.000", 2002, "VAR STAR"),
                                 object(2, "  7.000  0.300  0.100  0.000", 3003, "COMP ONE")},
                                c.endOfTable));
        dir.put("observer", observers);
        // The records without comparison star stand first and last around one good record. The
        // first position is the critical one, since no comparison star has been met before it.
        dir.put("dif", {rec3(2002, 50010.1, 3, 120112, 2.0, 2.1, 2.2, 1.2, 0.01, 0),
                        rec3(2002, 50010.2, 3, 120112, 2.0, 2.1, 2.2, 1.2, 0.01, 3003),
                        rec3(2002, 50010.3, 3, 120112, 2.0, 2.1, 2.2, 1.2, 0.01, 0),
                        summary(-2, 1, 3, "50010.1000", "50010.3000"),
                        index(2002, "50010.1000", "50010.3000", 1, 3, "VAR STAR")});
        auto r = dir.run(NIRVO, "ctl\n");
        ASSERT_EQ(r.status, 0) << r.errors;
        const Lines head = heading("VAR STAR     (HD   2002)", "dif. archive dif         ", individual);
        const Lines leftOut = {"", "          2 records left out: comparison star not in the table", ""};
        // One data line and one row of the comparison table: neither HD 0 nor a data line for its
        // records may appear, whichever way the lookup of HD 0 ended.
        const Lines lines = {
            "  50010.2000    0.000  1.00  9.000  9.400  9.600  0.400  0.200  1.200  0.010   3003  12 CCCC        ",
            "", "     Comparison stars used :", "", "         HD          star    V      B-V    U-B", "",
            "        3003  COMP ONE      7.000  0.300  0.100"};
        Lines out = dir.lines("out");
        ASSERT_GE(out.size(), 10u);
        // The last ten lines are the seven of "lines" and the three of "leftOut". Comparing them
        // first gives a short failure message; the whole file is compared afterwards.
        EXPECT_EQ(Lines(out.end() - 10, out.end()), joined(lines, leftOut));
        const Lines columns = {
            "", "",
            "         HJD    phase   w      V      B      U     B-V    U-B     X     dX   HDcomp sta observers",
            "", "   standard values           9.000  9.400  9.600  0.400  0.200  0.000", "", ""};
        EXPECT_EQ(out, joined(joined(joined({"", banner}, head), joined(columns, lines)), leftOut));
        Lines console = consoleOf(r);
        // The count of the lookup message is checked apart from the full console comparison below,
        // so that a missing or repeated lookup shows up directly as a wrong number.
        EXPECT_EQ(std::count(console.begin(), console.end(), lookup), c.lookupCount) << r.console;
        EXPECT_EQ(console, joined(joined(joined(consoleHead, {" Producing ...."}), joined(head, c.lookups)),
                                  joined(leftOut, {" Non-existing regime 4 asked for, terminating!"})));
    }
}

// The column heading and line of each passband count, archive kind and
// colour-system variant, for one record of channel values 8.000, 8.500,
// 8.300 (and 8.100) against a comparison star of zero catalogue values.
struct Layout {
    // The values of one combination: ncol is 3 or 4 passbands, kind is the summary kind (-1
    // absolute, -2 differential) and msys, 1 or 3, selects the colour indices and column titles.
    int ncol, kind, msys;
    // GoogleTest finds this function by argument-dependent lookup and uses it to print the
    // parameter of a failing test; without it the bytes of the struct would be shown.
    friend void PrintTo(const Layout& c, std::ostream* os) {
        *os << c.ncol << " passbands, kind " << c.kind << ", variant " << c.msys;
    }
    // The expected text of the layout. For kind -1 the two comparison strings are empty and are
    // not read, because such a listing has no comparison table.
    std::string heading, standard, line, comparisonHeading, comparisonRow;
};

// Holds no state; it exists so that TEST_P has a suite to attach the Layout parameter to.
class NirvoListingLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(NirvoListingLayout, HeadingLineAndComparisonTable) {
    const Layout& c = GetParam();
    Dir dir("nirvo-list-layout");
    // The first control record is built from the parameter: 3 passbands and variant 3 give "0   3
    // 3table", the form written out literally in the other tests.
    dir.put("ctl", {printed("0%4d%5d", c.ncol, c.msys) + "table", task(4, 1, 1, "", "HD      1001"), "arch", "out"});
    // The comparison star has zero catalogue values, so the stored differences come out unchanged
    // as magnitudes. The absolute and the differential layouts can then expect the same numbers.
    dir.put("table", {object(1, "  8.000  0.500  0.100  0.000", 1001, "ALPHA STAR"),
                      object(2, "  0.000  0.000  0.000  0.000", 999, "ZERO COMP")});
    dir.put("observer", observers);
    // An absolute record carries no comparison star and no air mass difference, so both fields are
    // 0 for kind -1.
    int comp = c.kind == -1 ? 0 : 999;
    double dx = c.kind == -1 ? 0 : 0.1;
    std::string record = c.ncol == 3 ? rec3(1001, 50000.5, 1002003, 120112, 8.0, 8.5, 8.3, 1.2, dx, comp)
                                     : rec4(1001, 50000.5, 1002003, 120112, 8.0, 8.5, 8.3, 8.1, 1.2, dx, comp);
    // The index record has a blank name, yet the heading expects ALPHA STAR: the name comes from
    // the table of objects, not from the archive.
    dir.put("arch", {record, summary(c.kind, 1, 1, "50000.5000", "50000.5000"),
                     index(1001, "50000.5000", "50000.5000", 1, 1, "")});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    std::string word = c.kind == -1 ? "abs." : "dif.";
    const std::string archive = word + " archive arch        ";
    Lines expected = joined({"", banner}, heading("ALPHA STAR   (HD   1001)", archive, individual));
    // The standard line starts with the blanks that precede the first value; the layouts supply
    // the rest, so its length varies with the number of passbands.
    expected = joined(expected, {"", "", c.heading, "", "   standard values         " + c.standard, "", "", c.line});
    if (c.kind != -1)
        expected = joined(expected, {"", "     Comparison stars used :", "", c.comparisonHeading, "", c.comparisonRow});
    EXPECT_EQ(dir.lines("out"), expected);
}

const std::string compRow3 = "         999  ZERO COMP     0.000  0.000  0.000";
// The fourth zero is the third colour index, which exists with four passbands. The string is
// derived from compRow3, which therefore has to be defined before it.
const std::string compRow4 = compRow3 + "  0.000";
const std::string compHead3 = "         HD          star    V      B-V    U-B";

// The eight layouts are the full product of two passband counts, two kinds and two variants. The
// standard magnitudes show how the indices are read: with three passbands, 0.100 is U-B in variant
// 3 and gives U = 8.500 + 0.100 = 8.600, but V-R in variant 1 and gives R = 8.000 - 0.100 = 7.900.
// With four passbands the last index is u-v = 8.300 - 8.100 = 0.200 in variant 3 and V-R = 8.000 -
// 8.100 = -0.100 in variant 1.
INSTANTIATE_TEST_SUITE_P(
    EveryLayout, NirvoListingLayout,
    ::testing::Values(
        Layout{3, -1, 3, "         HJD    phase   w      V      B      U     B-V    U-B     X   sta observers",
               "  8.000  8.500  8.600  0.500  0.100  0.000",
               "  50000.5000    0.000  1.00  8.000  8.500  8.300  0.500 -0.200  1.200  12 CCCCBBBBAAAA", "", ""},
        Layout{3, -1, 1, "         HJD    phase   w      V      B      R     B-V    V-R     X   sta observers",
               "  8.000  8.500  7.900  0.500  0.100  0.000",
               "  50000.5000    0.000  1.00  8.000  8.500  8.300  0.500 -0.300  1.200  12 CCCCBBBBAAAA", "", ""},
        Layout{3, -2, 3,
               "         HJD    phase   w      V      B      U     B-V    U-B     X     dX   HDcomp sta observers",
               "  8.000  8.500  8.600  0.500  0.100  0.000",
               "  50000.5000    0.000  1.00  8.000  8.500  8.300  0.500 -0.200  1.200  0.100    999  12 CCCCBBBBAAAA",
               compHead3, compRow3},
        Layout{3, -2, 1,
               "         HJD    phase   w      V      B      R     B-V    V-R     X     dX   HDcomp sta observers",
               "  8.000  8.500  7.900  0.500  0.100  0.000",
               "  50000.5000    0.000  1.00  8.000  8.500  8.300  0.500 -0.300  1.200  0.100    999  12 CCCCBBBBAAAA",
               compHead3, compRow3},
        Layout{4, -1, 3,
               "         HJD    phase   w      y      b      u      v     b-y    u-b    u-v     X   sta observers",
               "  8.000  8.500  8.600  8.600  0.500  0.100  0.000",
               "  50000.5000    0.000  1.00  8.000  8.500  8.300  8.100  0.500 -0.200  0.200  1.200  12 CCCCBBBBAAAA",
               "", ""},
        Layout{4, -1, 1,
               "         HJD    phase   w      V      B      U      R     B-V    U-B    V-R     X   sta observers",
               "  8.000  8.500  8.600  8.000  0.500  0.100  0.000",
               "  50000.5000    0.000  1.00  8.000  8.500  8.300  8.100  0.500 -0.200 -0.100  1.200  12 CCCCBBBBAAAA",
               "", ""},
        Layout{4, -2, 3,
               "         HJD    phase   w      y      b      u      v     b-y    u-b    u-v     X     dX   HDcomp sta "
               "observers",
               "  8.000  8.500  8.600  8.600  0.500  0.100  0.000",
               "  50000.5000    0.000  1.00  8.000  8.500  8.300  8.100  0.500 -0.200  0.200  1.200  0.100    999  12 "
               "CCCCBBBBAAAA",
               "         HD          star     y     b-y    u-b    u-v", compRow4},
        Layout{4, -2, 1,
               "         HJD    phase   w      V      B      U      R     B-V    U-B    V-R     X     dX   HDcomp sta "
               "observers",
               "  8.000  8.500  8.600  8.000  0.500  0.100  0.000",
               "  50000.5000    0.000  1.00  8.000  8.500  8.300  8.100  0.500 -0.200 -0.100  1.200  0.100    999  12 "
               "CCCCBBBBAAAA",
               "         HD          star     V     B-V    U-B    V-R", compRow4}),
    [](const ::testing::TestParamInfo<Layout>& i) {
        const Layout& c = i.param;
        // Yields names such as Passbands3AllSkyVariant1. GoogleTest accepts letters, digits and
        // underscores here and requires the names to be unique, which holds because all three
        // parameters enter the name.
        return printed("Passbands%d%sVariant%d", c.ncol, c.kind == -1 ? "AllSky" : "Differential", c.msys);
    });

// A uvby star against one comparison star: the four channels and three
// colour indices through the comparison's catalogue values.
TEST(NirvoListing, FourPassbandDifferentialThroughTheComparisonValues) {
    Dir dir("nirvo-list-uvby");
    dir.put("ctl", {"0   4    3table", task(4, 1, 1, "", "HD      6006"), "dif", "out"});
    // The catalogue gives y, b-y, u-b and u-v, so v is taken back from u: the comparison star has
    // y 6.000, b 6.100, u 6.300 and v = 6.300 - 0.300 = 6.000. The star itself gets 7.000, 7.300,
    // 7.500 and 7.400 as its standard values.
    dir.put("table", {object(1, "  7.000  0.300  0.200  0.100", 6006, "UVBY STAR"),
                      object(2, "  6.000  0.100  0.200  0.300", 6100, "COMP UVBY")});
    dir.put("observer", observers);
    dir.put("dif", {rec4(6006, 50020.5, 3, 230113, 1.0, 1.1, 1.15, 1.3, 1.05, 0.005, 6100),
                    summary(-2, 1, 1, "50020.5000", "50020.5000"),
                    index(6006, "50020.5000", "50020.5000", 1, 1, "UVBY STAR")});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    Lines out = dir.lines("out");
    // Twelve lines precede the slice: the empty line and banner, six of the star heading, then two
    // empty lines, the column titles and another empty line. Ten are compared.
    ASSERT_EQ(out.size(), 22u);
    // The differences 1.0, 1.1, 1.15 and 1.3 plus the comparison magnitudes give 7.000, 7.200,
    // 7.450 and 7.300. The indices are formed from these sums: b-y = 0.200, u-b = 0.250 and u-v =
    // 0.150.
    EXPECT_EQ(
        Lines(out.begin() + 12, out.end()),
        (Lines{
            "   standard values           7.000  7.300  7.500  7.400  0.300  0.200  0.100",
            "",
            "",
            "  50020.5000    0.000  1.50  7.000  7.200  7.450  7.300  0.200  0.250  0.150  1.050  0.005   6100  23 "
            "CCCC        ",
            "",
            "     Comparison stars used :",
            "",
            "         HD          star     y     b-y    u-b    u-v",
            "",
            "        6100  COMP UVBY     6.000  0.100  0.200  0.300",
        }));
}

// Star heading of a star of the "ALL" listing.
Lines headingOfAll(const std::string& name, const std::string& hd) {
    // The limits are printed with one decimal, so the lower limit 50000.1234 of the task shows as
    // 50000.1; an empty upper limit shows as 99999.9. The last two lines come from the selection "
    // 12", whose fourth column is the minimum quality and whose last column is the kind of night.
    return joined(heading(name + " (HD" + hd + ")", skyArchive, individual, "           for JD  50000.1 -  99999.9"),
                  {"          used only data from nights defining colour system",
                   "          used only data with quality >=  1"});
}
const Lines columnsSky = {"", "",
                          "         HJD    phase   w      V      B      U     B-V    U-B     X   sta observers"};
// The standard values with the empty lines around them. They follow the column titles and, like
// these, go to the output file but not to the console.
Lines standard(const std::string& values) { return {"", "   standard values         " + values, "", ""}; }

// Every star of the index in turn: one listed, one missing from the table,
// one outside the JD limits, one whose records the selection refuses, one
// whose only record lies exactly at the lower limit, and one more.
TEST(NirvoListing, AllStarsGoOnAfterStarsThatCannotBeListed) {
    Dir dir("nirvo-list-all");
    // The limit has four decimals so that it can equal the HJD of STAR D exactly, although the
    // heading shows it rounded.
    dir.put("ctl", {"0   3    3table", task(4, 1, 1, "   12", "ALL", "", "50000.1234"), "sky", "out"});
    dir.put("table", {object(1, "  8.000  0.500  0.100  0.000", 1001, "STAR A"),
                      object(2, "  7.000  0.500  0.100  0.000", 2002, "STAR B"),
                      object(3, "  6.000  0.500  0.100  0.000", 3003, "STAR C"),
                      object(4, "  5.000  0.500  0.100  0.000", 4004, "STAR D"),
                      object(5, "  4.000  0.500  0.100  0.000", 5005, "STAR E")});
    dir.put("observer", observers);
    // HD 1001 has one record before the limit and one after it, so a star can be listed in part.
    // HD 1500 has a record and an index entry but no object in the table. HD 2002 lies wholly
    // before the limit, and the record of HD 3003 lies inside it but has quality digit 0 where at
    // least 1 is asked for.
    dir.put("sky", {
                       rec3(1001, 50000.0, 3, 120111, 8.1, 8.6, 8.7, 1.1),
                       rec3(1001, 50001.0, 3, 120111, 8.2, 8.7, 8.8, 1.2),
                       rec3(1500, 50001.0, 3, 120111, 8.2, 8.7, 8.8, 1.2),
                       rec3(2002, 49999.0, 3, 120111, 7.1, 7.6, 7.7, 1.1),
                       rec3(3003, 50002.0, 3, 120010, 6.1, 6.6, 6.7, 1.1),
                       rec3(4004, 50000.1234, 3, 120111, 5.1, 5.6, 5.7, 1.3),
                       rec3(5005, 50003.0, 3, 120111, 4.1, 4.6, 4.7, 1.4),
                       rec3(5005, 50004.0, 3, 120111, 4.2, 4.7, 4.8, 1.5),
                       summary(-1, 6, 8, "49999.0000", "50004.0000"),
                       index(1001, "50000.0000", "50001.0000", 1, 2, "STAR A"),
                       index(1500, "50001.0000", "50001.0000", 3, 1, "NO SUCH"),
                       index(2002, "49999.0000", "49999.0000", 4, 1, "STAR B"),
                       index(3003, "50002.0000", "50002.0000", 5, 1, "STAR C"),
                       index(4004, "50000.1234", "50000.1234", 6, 1, "STAR D"),
                       index(5005, "50003.0000", "50004.0000", 7, 2, "STAR E"),
                   });
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const std::string codes = "  12 CCCC        ";
    const Lines missing = {"", "     Error - star             , not found in the table !!", ""};
    Lines out = {"", banner};
    // The parts follow the order of the index. STAR B has no column titles, STAR C has them and
    // the standard values before its "no data" message: the first is turned away by its time
    // range, the second after its record has been looked at. The missing star gets no heading, and
    // its message has a blank name.
    for (const Lines& part : std::vector<Lines>{
             headingOfAll("STAR A      ", "   1001"),
             columnsSky,
             standard("  8.000  8.500  8.600  0.500  0.100  0.000"),
             {"  50001.0000    0.000  0.50  8.200  8.700  8.800  0.500  0.100  1.200" + codes},
             missing,
             headingOfAll("STAR B      ", "   2002"),
             noData,
             headingOfAll("STAR C      ", "   3003"),
             columnsSky,
             standard("  6.000  6.500  6.600  0.500  0.100  0.000"),
             noData,
             headingOfAll("STAR D      ", "   4004"),
             columnsSky,
             standard("  5.000  5.500  5.600  0.500  0.100  0.000"),
             {"  50000.1234    0.000  0.50  5.100  5.600  5.700  0.500  0.100  1.300" + codes},
             headingOfAll("STAR E      ", "   5005"),
             columnsSky,
             standard("  4.000  4.500  4.600  0.500  0.100  0.000"),
             {"  50003.0000    0.000  0.50  4.100  4.600  4.700  0.500  0.100  1.400" + codes,
              "  50004.0000    0.000  0.50  4.200  4.700  4.800  0.500  0.100  1.500" + codes},
         })
        out = joined(out, part);
    EXPECT_EQ(dir.lines("out"), out);

    // The console: the star headings, the lookup's message and the errors.
    Lines console = consoleHead;
    // Appends what a star found in the table leaves on the console. HD 1500 does not go through
    // here, as it gets neither the "Producing" line nor a heading.
    auto starOnConsole = [&](const std::string& name, const std::string& hd) {
        console.push_back(" Producing ....");
        console = joined(console, headingOfAll(name, hd));
    };
    starOnConsole("STAR A      ", "   1001");
    // The lookup's own message is expected before the error of the listing, and on the console
    // alone; the output file receives just the error.
    console = joined(console, {"", "", "     Star HD   1500 not found in the table", "", ""});
    console = joined(console, missing);
    starOnConsole("STAR B      ", "   2002");
    console = joined(console, noData);
    starOnConsole("STAR C      ", "   3003");
    console = joined(console, noData);
    starOnConsole("STAR D      ", "   4004");
    starOnConsole("STAR E      ", "   5005");
    console.push_back(" Non-existing regime 4 asked for, terminating!");
    EXPECT_EQ(consoleOf(r), console);
}

// Without a summary record there is no index to take the stars from. No observer table is
// supplied, yet the status is 0 and no diagnostic is expected, so the archive has to be refused
// before that table is opened.
TEST(NirvoListing, ArchiveWithoutSortedPartGivesOnlyTheConsoleError) {
    Dir dir("nirvo-list-plain");
    dir.put("ctl", {"0   3    3table", task(4, 1, 1, "", "ALL"), "plain", "out"});
    dir.put("table", {object(1, "  8.000  0.500  0.100  0.000", 1001, "STAR A")});
    dir.put("plain", {rec3(1001, 50000.0, 3, 120111, 8.1, 8.6, 8.7, 1.1)});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(consoleOf(r), joined(consoleHead, {"", "", "     Error - archive plain        not sorted",
                                                 " Non-existing regime 4 asked for, terminating!"}));
    EXPECT_EQ(dir.lines("out"), (Lines{"", banner}));
}

TEST(NirvoListing, StarMissingFromTheIndexGetsItsHeadingAndTheNoDataMessage) {
    Dir dir("nirvo-list-noindex");
    // The star is chosen by its name in the table instead of by an HD number. The upper limit is
    // left empty and appears as 99999.9 in the heading.
    dir.put("ctl", {"0   3    3table", task(4, 1, 1, "", "STAR G", "", "1.5"), "sky", "out"});
    dir.put("table", {object(1, "  8.000  0.500  0.100  0.000", 1001, "STAR A"),
                      object(2, "  7.000  0.500  0.100  0.000", 7007, "STAR G")});
    dir.put("observer", observers);
    dir.put("sky", {rec3(1001, 50000.0, 3, 120111, 8.1, 8.6, 8.7, 1.1), summary(-1, 1, 1, "50000.0000", "50000.0000"),
                    index(1001, "50000.0000", "50000.0000", 1, 1, "STAR A")});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    const Lines head =
        heading("STAR G       (HD   7007)", skyArchive, individual, "           for JD      1.5 -  99999.9");
    // The message follows the heading directly, without column titles or standard values, just as
    // for a star whose time range misses the limits.
    EXPECT_EQ(dir.lines("out"), joined(joined({"", banner}, head), noData));
    EXPECT_EQ(consoleOf(r), joined(joined(joined(consoleHead, {" Producing ...."}), joined(head, noData)),
                                   {" Non-existing regime 4 asked for, terminating!"}));
}

// The heading lines of the station, the absolute-photometry and the quality
// selection; records of other stations, nights and qualities are passed over.
TEST(NirvoListing, SelectionByStationAbsolutePhotometryAndQuality) {
    Dir dir("nirvo-list-select");
    // The selection "12331" reads as station 123, minimum quality 3 and kind of night 1, which
    // stands for absolute photometry; the heading names the three in the order station,
    // photometry, quality.
    dir.put("ctl", {"0   3    3table", task(4, 1, 1, "12331", "HD      1001"), "sky", "out"});
    dir.put("table", {object(1, "  8.000  0.500  0.100  0.000", 1001, "STAR A")});
    dir.put("observer", observers);
    // The first three records each fail one condition and the last meets them all, so a condition
    // that was not applied would add a line. The station is the night code without its last four
    // digits, 1231213 giving 123, and the last digit is the quality.
    dir.put("sky", {
                       rec3(1001, 50000.0, 3, 120113, 8.1, 8.6, 8.7, 1.1),   // station 12
                       rec3(1001, 50001.0, 3, 1230103, 8.2, 8.7, 8.8, 1.2),  // not for absolute photometry
                       rec3(1001, 50002.0, 3, 1230012, 8.3, 8.8, 8.9, 1.3),  // quality 2
                       rec3(1001, 50003.0, 3, 1231213, 8.4, 8.9, 9.0, 1.4),  // accepted
                       summary(-1, 1, 4, "50000.0000", "50003.0000"),
                       index(1001, "50000.0000", "50003.0000", 1, 4, "STAR A"),
                   });
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(dir.lines("out"),
              joined(joined({"", banner}, heading("STAR A       (HD   1001)", skyArchive, individual)),
                     {
                         "          used only data from station N. 123",
                         "          used only data from nights for absolute photometry",
                         "          used only data with quality >=  3",
                         "",
                         "",
                         "         HJD    phase   w      V      B      U     B-V    U-B     X   sta observers",
                         "",
                         "   standard values           8.000  8.500  8.600  0.500  0.100  0.000",
                         "",
                         "",
                         "  50003.0000    0.000  1.50  8.400  8.900  9.000  0.500  0.100  1.400 123 CCCC        ",
                     }));
}

// A run of one listing task on the differential archive "dif" with the
// table of objects and the observer table, its output to "out".
testrun::Result listDifferential(const Dir& dir, const std::string& taskRecord, const Lines& table,
                                 const Lines& archive) {
    // The files are written anew on each call, so a caller may reuse a directory with another
    // table or archive. The control file has no closing record, so a successful run ends with
    // status 0 and the regime message.
    dir.put("ctl", {"0   3    3table", taskRecord, "dif", "out"});
    dir.put("table", table);
    dir.put("observer", observers);
    dir.put("dif", archive);
    return dir.run(NIRVO, "ctl\n");
}

// 301 comparison stars for one star: every record is listed, the table of
// comparison stars holds 300 and says so.
TEST(NirvoListing, MoreComparisonStarsThanTheTableHolds) {
    Dir dir("nirvo-list-many");
    Lines table = {object(1, "  9.000  0.400  0.200  0.000", 1, "TARGET")};
    Lines archive;
    // Each record has its own comparison star, HD 10001 to HD 10301, on its own day, so the number
    // of records and the number of comparison stars are both 301, one more than the table holds.
    for (int k = 1; k <= 301; ++k) {
        table.push_back(object(k + 1, "  7.000  0.300  0.100  0.000", 10000 + k, "C" + std::to_string(10000 + k)));
        archive.push_back(rec3(1, 50000.0 + k, 3, 120112, 2.0, 2.1, 2.2, 1.2, 0.01, 10000 + k));
    }
    archive.push_back(summary(-2, 1, 301, "50001.0000", "50301.0000"));
    archive.push_back(index(1, "50001.0000", "50301.0000", 1, 301, "TARGET"));
    auto r = listDifferential(dir, task(4, 1, 1, "", "HD         1"), table, archive);
    ASSERT_EQ(r.status, 0) << r.errors;
    Lines out = dir.lines("out");
    // Fifteen lines come before the data, from the banner to the empty lines after the standard
    // values; then 301 data lines, five lines up to the column titles of the comparison table and
    // the empty line after them, 300 rows and three lines for the notice.
    ASSERT_EQ(out.size(), 15u + 301u + 5u + 300u + 3u);
    EXPECT_EQ(out[15],
              "  50001.0000    0.000  1.00  9.000  9.400  9.600  0.400  0.200  1.200  0.010  10001  12 CCCC        ");
    // The last record is still reduced with its own comparison star (2.0 + 7.0 = 9.000) although
    // that star has no place in the list: the limit concerns the table printed at the end, not the
    // reduction.
    EXPECT_EQ(out[15 + 300],
              "  50301.0000    0.000  1.00  9.000  9.400  9.600  0.400  0.200  1.200  0.010  10301  12 CCCC        ");
    Lines rows(out.begin() + 15 + 301 + 5, out.end());
    Lines expected;
    // The format writes the letter C and the number left-justified in 11 columns, which makes up
    // the 12-column name field.
    for (int k = 1; k <= 300; ++k)
        expected.push_back(printed("%12d  C%-11d  7.000  0.300  0.100", 10000 + k, 10000 + k));
    expected = joined(expected, {"", "     Only the first 300 comparison stars are listed", ""});
    EXPECT_EQ(rows, expected);
    Lines console = consoleOf(r);
    ASSERT_GE(console.size(), 4u);
    EXPECT_EQ(Lines(console.end() - 4, console.end()), (Lines{"", "     Only the first 300 comparison stars are listed",
                                                              "", " Non-existing regime 4 asked for, terminating!"}));
}

// The comparison list of each star of an "ALL" listing: a comparison star
// met again after others is listed once, at its first appearance; once the
// list holds 300, stars met again are no further ones, and the list starts
// empty for the next star.  Comparison star k is HD 10000 + k.
TEST(NirvoListing, ComparisonListOfEachStarInOrderOfFirstAppearance) {
    // first and second hold the comparison star numbers in record order, listed1 and listed2 the
    // rows expected after each star.
    struct Case {
        const char* what;
        std::vector<int> first, second;  // comparison stars of the records of each star
        std::vector<int> listed1, listed2;
        bool beyond1;  // the first star met more than 300
    };
    // Returns 1 to n in order, followed by the given numbers; it fills the list exactly to its
    // limit before the interesting records come.
    auto upTo = [](int n, std::vector<int> then) {
        std::vector<int> k;
        for (int i = 1; i <= n; ++i) k.push_back(i);
        k.insert(k.end(), then.begin(), then.end());
        return k;
    };
    // In the second case 303 records name just 300 different stars, so no notice is due. In the
    // third, 301 and 302 come after the list is full and bring a single notice. Both cases then
    // use stars beyond the first 300 for the second star, which would be dropped if the list were
    // not emptied.
    const Case cases[] = {
        {"met again between others", {3, 1, 3, 2, 1, 3}, {2, 3}, {3, 1, 2}, {2, 3}, false},
        {"a full list met again", upTo(300, {1, 300, 150}), {301}, upTo(300, {}), {301}, false},
        {"further ones after the full list", upTo(300, {2, 301, 2, 302}), {302, 1}, upTo(300, {}), {302, 1}, true},
    };
    auto comparisonName = [](int k) { return "C" + std::to_string(10000 + k); };
    Lines table = {object(1, "  9.000  0.400  0.200  0.000", 1, "FIRST"),
                   object(2, "  8.000  0.400  0.200  0.000", 2, "SECOND")};
    for (int k = 1; k <= 302; ++k)
        table.push_back(object(k + 2, "  7.000  0.300  0.100  0.000", 10000 + k, comparisonName(k)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("nirvo-list-comparisons");
        Lines archive;
        // The time runs on through both stars and is raised before it is used, so the first record
        // falls on 50001 and each HJD occurs once.
        double hjd = 50000;
        for (int k : c.first) archive.push_back(rec3(1, ++hjd, 3, 120112, 2.0, 2.1, 2.2, 1.2, 0.01, 10000 + k));
        for (int k : c.second) archive.push_back(rec3(2, ++hjd, 3, 120112, 2.0, 2.1, 2.2, 1.2, 0.01, 10000 + k));
        const int n1 = static_cast<int>(c.first.size()), n2 = static_cast<int>(c.second.size());
        // Summary and index have to agree with the records. With 6 and 2 records the second star
        // begins at record 7, on day 50007, and ends on day 50008, the last value of hjd.
        archive.push_back(summary(-2, 2, n1 + n2, "50001.0000", printed("%.4f", hjd)));
        archive.push_back(index(1, "50001.0000", printed("%.4f", 50000.0 + n1), 1, n1, "FIRST"));
        archive.push_back(index(2, printed("%.4f", 50001.0 + n1), printed("%.4f", hjd), n1 + 1, n2, "SECOND"));
        auto r = listDifferential(dir, task(4, 1, 1, "", "ALL"), table, archive);
        ASSERT_EQ(r.status, 0) << r.errors;
        const std::string used = "     Comparison stars used :";
        const std::string beyond = "     Only the first 300 comparison stars are listed";
        Lines expected = {used};
        for (int k : c.listed1) expected.push_back(printed("%12d  %-12s  7.000  0.300  0.100", 10000 + k,
                                                           comparisonName(k).c_str()));
        if (c.beyond1) expected.push_back(beyond);
        expected.push_back(used);
        for (int k : c.listed2) expected.push_back(printed("%12d  %-12s  7.000  0.300  0.100", 10000 + k,
                                                           comparisonName(k).c_str()));
        Lines tables;
        // Keeps just the title, the rows and the notice of each comparison table. A row is
        // recognised by its name beginning at column 14 (counted from 0), after the 12-column HD
        // number and two blanks.
        for (const std::string& line : dir.lines("out"))
            if (line == used || line == beyond || line.find("  C1") == 12) tables.push_back(line);
        EXPECT_EQ(tables, expected);
    }
}

// The comparison stars of a task take their values from the table in use:
// after a content task with "CHAN" has put the means into a new table, a
// listing lists as a run that starts with the new table does.
TEST(NirvoListing, ComparisonStarsAfterANewTableOfObjects) {
    Dir dir("nirvo-list-new-table");
    dir.put("table", {object(1, "  9.000  0.400  0.200  0.000", 2002, "VAR STAR"),
                      object(2, "  7.000  0.300  0.100  0.000", 3003, "COMP ONE"), "  0"});
    dir.put("observer", observers);
    // The two stars serve as each other's comparison, so a change of either catalogue entry in the
    // new table shows in the listing.
    dir.put("dif", {rec3(2002, 50010.1, 1002003, 120112, 2.0, 2.1, 2.2, 1.2, 0.01, 3003),
                    rec3(2002, 50011.1, 1002003, 120112, 2.1, 2.2, 2.3, 1.2, 0.01, 3003),
                    rec3(3003, 50010.2, 1002003, 120112, -1.9, -2.0, -2.1, 1.2, -0.01, 2002),
                    summary(-2, 2, 3, "50010.1000", "50011.1000"),
                    index(2002, "50010.1000", "50011.1000", 1, 2, "VAR STAR"),
                    index(3003, "50010.2000", "50010.2000", 3, 1, "COMP ONE")});
    // The first task opens the archive; the later two have 0 in the archive flag and name no
    // archive, so they go on with "dif". The content task is given two output names, the second
    // for the new table of objects.
    dir.put("ctl", {"0   3    3table", task(4, 1, 1, "", "ALL"), "dif", "before", task(3, 0, 1, "", "CHAN      1"),
                    "cont", "newtab", task(4, 0, 1, "", "ALL"), "after"});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The second run starts in the same directory, where "newtab" and the archive are still
    // present. It has never seen the old table, so its listing is the reference.
    dir.put("ctl", {"0   3    3newtab", task(4, 1, 1, "", "ALL"), "dif", "alone"});
    r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Makes sure that the new table does change the listing; otherwise the equality below would
    // also hold for a run that kept the old comparison values.
    EXPECT_NE(dir.lines("after"), dir.lines("before"));
    EXPECT_EQ(dir.lines("after"), dir.lines("alone"));
}

// Without the observer table the run ends when the table is opened: the
// diagnostic names it, the banner already written stays.
TEST(NirvoListing, MissingObserverTableEndsTheRun) {
    Dir dir("nirvo-list-noobservers");
    dir.put("ctl", {"0   3    3table", task(4, 1, 1, "", "HD      1001"), "sky", "out"});
    dir.put("table", {object(1, "  8.000  0.500  0.100  0.000", 1001, "STAR A")});
    dir.put("sky", {rec3(1001, 50000.0, 3, 120111, 8.1, 8.6, 8.7, 1.1), summary(-1, 1, 1, "50000.0000", "50000.0000"),
                    index(1001, "50000.0000", "50000.0000", 1, 1, "STAR A")});
    // Status 2 marks a run ended by a diagnostic, in contrast to status 0 of a listing that runs
    // to the end of its control file.
    auto r = dir.run(NIRVO, "ctl\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("observer"), std::string::npos) << r.errors;
    // The console stops after the head lines: not even "Producing" is expected, so the observer
    // table has to be opened before the first star is announced.
    EXPECT_EQ(consoleOf(r), consoleHead);
    EXPECT_EQ(dir.lines("out"), (Lines{"", banner}));
}

// A record that cannot be read ends the run with the diagnostic of the
// record routines (file and line); the lines listed before it are kept.
TEST(NirvoListing, UnreadableRecordEndsTheRunAfterTheLinesBeforeIt) {
    Dir dir("nirvo-list-unreadable");
    dir.put("ctl", {"0   3    3table", task(4, 1, 1, "", "HD      1001"), "sky", "out"});
    dir.put("table", {object(1, "  8.000  0.500  0.100  0.000", 1001, "STAR A")});
    dir.put("observer", observers);
    std::string bad = rec3(1001, 50001.0, 3, 120111, 8.2, 8.7, 8.8, 1.2);
    // The B field starts at column 43, counted from 0, after 7 + 11 + 10 + 8 columns for star,
    // HJD, observers and night code and 7 for V. The replacement is seven characters long as well,
    // so the other fields keep their places and B alone is unreadable.
    bad.replace(43, 7, "  8.7x0");
    dir.put("sky",
            {rec3(1001, 50000.0, 3, 120111, 8.1, 8.6, 8.7, 1.1), bad, summary(-1, 1, 2, "50000.0000", "50001.0000"),
             index(1001, "50000.0000", "50001.0000", 1, 2, "STAR A")});
    auto r = dir.run(NIRVO, "ctl\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find("sky"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("line 2"), std::string::npos) << r.errors;
    Lines out = dir.lines("out");
    // back() on an empty vector is undefined behaviour, so an empty output file has to end the
    // test here.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "  50000.0000    0.000  0.50  8.100  8.600  8.700  0.500  0.100  1.100  12 CCCC        ");
}

}  // namespace
