// xlimport end to end: the night of night/ worked out by hand and reduced by
// korta, the title and date lines, the fatal errors and their lines, the
// measurements left out and the faults of bad raw files and tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nightfiles.h"
#include "reduce.h"
#include "reduction/blocks.h"
#include "runner.h"
#include "runstops.h"
#include "textfmt.h"

namespace {

using blocks::operator+;
using testrun::Dir;
using testrun::fmt;

using Lines = std::vector<std::string>;

// A measurement line: name, filter letter, integration time, decimal hours
// and counts as written.
std::string measurement(const char* name, char filter, int t, const char* time, const char* counts) {
    return fmt("      %-4s  %c%4d%9s%9s", name, filter, t, time, counts);
}

const Lines table = {"HR12  5", "SKY  -1", "HR34 17", "NONE  0"};
const std::string answers = "con\nraw\nnight\n";
const std::string title = "Xing-Long 60-cm UBV, 12/13 March 1994   observer Li";
const Lines header = {"Xing-Long 60-cm UBV, 12/13 March 1994   ", "observer Li                             ",
                      "12.  3 1994 308"};

Lines raw(const Lines& measurements) { return Lines{title, "12 3 1994"} + measurements; }

TEST(Xlimport, NightAsWorkedOutByHandAndReducedByKorta) {
    Dir dir("xl-night");
    nightfiles::copy(dir, {"xl.raw", "xl.con", "xl.ctl", "xl.tab"});
    auto r = dir.run(XLIMPORT, "xl.con\nxl.raw\nxl.dat\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("xl.dat"), testrun::split(nightfiles::fixture("expected.dat")));
    EXPECT_EQ(testrun::split(r.console),
              (Lines{" Creating KORTA type B data  Rel. 1  November 11, 1994",
                     " Input file of the conversion table of objects?", " Input file of Xing-Long data?",
                     " Output KORTA data file?", "STOP 7"}));

    nightfiles::expectReduced(dir, "xl.ctl", "xl.lst");
}

// A date line of more values than three, or with commas, is read as far as
// it needs; a rate too wide for five decimals is written with fewer.
TEST(Xlimport, DateValuesAndWideRates) {
    Dir dir("xl-wide");
    dir.put("con", table);
    dir.put("raw", {title, "12,3,1994 extra words", measurement("HR12", 'V', 1, "20.7525", "99999.0"),
                    measurement("HR34", 'B', 2, "20.7550", "99999998.")});
    auto r = dir.run(XLIMPORT, answers);
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"),
              (header + Lines{"1   5 20 45  9.0000099999.0000", "2  17 20 45 18.0000049999999.0", "    0"}));
}

// Measurements without a record are reported on the screen and left out.
TEST(Xlimport, MeasurementsWithoutRecordLeftOut) {
    Dir dir("xl-left");
    dir.put("con", table);
    dir.put("raw", raw({measurement("HR12", 'V', 0, "20.7525", "100.0"), measurement("HR12", 'B', -1, "20.7550", "100.0"),
                        measurement("HR12", 'U', 1, "20.7575", "1.0E12"), measurement("HR34", 'V', 10, "1000.5", "100.0"),
                        measurement("HR34", 'B', 10, "21.0150", "100.0")}));
    auto r = dir.run(XLIMPORT, answers);
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"), (header + Lines{"2  17 21  0 54.00000  10.00000", "    0"}));
    Lines console = testrun::split(r.console);
    ASSERT_GE(console.size(), 5u);
    EXPECT_EQ(Lines(console.end() - 5, console.end()),
              (Lines{" Error: integration time 0 or below - measurement of HR12 at time  20.7525 left out",
                     " Error: integration time 0 or below - measurement of HR12 at time  20.7550 left out",
                     " Error: count rate too large for the record - measurement of HR12 at time  20.7575 left out",
                     " Error: time outside the record - measurement of HR34 at time1000.5000 left out", "STOP 7"}));
}

// A name not in the table, or one whose running number is 0, ends the run
// with the message on the screen only.
TEST(Xlimport, MissingObjectOnTheScreenOnly) {
    for (const char* name : {"HR99", "NONE", "hr12"}) {
        SCOPED_TRACE(name);
        Dir dir("xl-missing");
        dir.put("con", table);
        dir.put("raw", raw({measurement("HR12", 'V', 10, "20.7525", "100.0"), measurement(name, 'V', 10, "20.7550", "100.0")}));
        auto r = dir.run(XLIMPORT, answers);
        // The night data file would not show why it ends: it is not kept.
        stops::expectStoppedWithoutNight(dir, r, fmt(" Error: Star  %s is missing in conversion table", name));
    }
}

// A filter letter other than V, B and U ends the run with its line in the
// night data file alone; korta then stops on that line.
TEST(Xlimport, IncorrectFilterLineStopsKortaThere) {
    Dir dir("xl-filter");
    dir.put("con", table);
    nightfiles::copy(dir, {"xl.ctl", "xl.tab"});
    dir.put("raw", raw({measurement("HR12", 'V', 10, "20.7525", "100.0"), measurement("HR12", 'v', 10, "20.7550", "100.0")}));
    auto r = dir.run(XLIMPORT, "con\nraw\nxl.dat\n");
    EXPECT_EQ(r.status, 13) << r.errors;
    EXPECT_EQ(dir.lines("xl.dat"),
              (header + Lines{"1   5 20 45  9.00000  10.00000", " Error: Incorrect filter coded at time 20.7550"}));
    EXPECT_EQ(r.console.find("Incorrect"), std::string::npos) << r.console;
    auto k = dir.run(KORTA, "xl.ctl\n");
    stops::expectRefused(k, "file xl.dat, line 5:");
}

// The time of an incorrect filter's line is shown with the decimals that fit
// its field, with an exponent when none fit, never as asterisks.
TEST(Xlimport, IncorrectFilterLineShowsItsTimeWhole) {
    const struct {
        const char* time;
        const char* line;
    } cases[] = {
        {"12345.678", " Error: Incorrect filter coded at time12345.68"},
        {"-99.99999", " Error: Incorrect filter coded at time-100.000"},
        {"999999999", " Error: Incorrect filter coded at time100000.0"},
        {"99999999.", " Error: Incorrect filter coded at time 1.0D+08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        Dir dir("xl-filter-time");
        dir.put("con", table);
        dir.put("raw", raw({measurement("HR12", 'X', 10, c.time, "100.0")}));
        auto r = dir.run(XLIMPORT, answers);
        EXPECT_EQ(r.status, 13) << r.errors;
        EXPECT_EQ(dir.lines("night"), header + Lines{c.line});
    }
}

// A date line of fewer than three values, or with a date that the night
// parameter record "(F3.0,I3,I5,...)" cannot hold or that no night can have,
// is reported and ends the run before the first measurement is read,
// leaving no night.
TEST(Xlimport, ShortOrImpossibleDateLineEndsTheRun) {
    auto fewer = [](int given) {
        return fmt(" Error: line  2 of the raw file holds%2d of the three values of the date (day, month, year)", given);
    };
    const std::string month = " Error: the month must be 1 to 12", year = " Error: the year must be -9999 to 99999";
    auto day = [](int days) { return fmt(" Error: the day, rounded to a whole day, must be 1 to%3d in that month", days); };
    const struct {
        const char* date;
        std::string refused;
    } cases[] = {
        {"12 3", fewer(2)},       {"12", fewer(1)},       {"", fewer(0)},
        {"99.5 3 1994", day(31)}, {"0 3 1994", day(31)},  {"31 4 1994", day(30)},
        {"29 2 1994", day(28)},   {"31.5,1,1994", day(31)}, {"12 1000 1994", month},
        {"12 0 1994", month},     {"12 3 100000", year},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        Dir dir("xl-date");
        dir.put("con", table);
        dir.put("raw", {title, c.date, measurement("HR12", 'V', 10, "20.7525", "100.0")});
        auto r = dir.run(XLIMPORT, answers);
        stops::expectStoppedWithoutNight(dir, r, c.refused);
    }
    // The last day of February in a leap year, its fraction not written.
    Dir dir("xl-edge-date");
    dir.put("con", table);
    dir.put("raw", {title, "29.4 2 1996", measurement("HR12", 'V', 10, "20.7525", "100.0")});
    auto r = dir.run(XLIMPORT, answers);
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night").at(2), "29.  2 1996 308");
}

TEST(Xlimport, TableOfHundredObjectsAndNoMore) {
    for (bool more : {false, true}) {
        Dir dir("xl-capacity");
        Lines t;
        for (int i = 1; i <= (more ? 101 : 100); ++i) t.push_back(fmt("S%03d%3d", i, i));
        dir.put("con", t);
        dir.put("raw", raw({measurement("S100", 'V', 10, "20.7525", "100.0")}));
        auto r = dir.run(XLIMPORT, answers);
        if (more) {
            // Its header was written before the table was read: no half night stays.
            stops::expectStoppedWithoutNight(dir, r, " Error: the conversion table holds more than 100 objects");
        } else {
            EXPECT_EQ(r.status, 7) << r.errors;
            EXPECT_EQ(dir.lines("night"), (header + Lines{"1 100 20 45  9.00000  10.00000", "    0"}));
        }
    }
}

// Bad raw files and tables end the run with a diagnostic that names the file
// and line; an existing output file stays as it was.
TEST(Xlimport, BadInputEndsWithADiagnostic) {
    const struct {
        const char* what;
        Lines raw;
        Lines table;
        const char* named;
    } cases[] = {
        {"an empty raw file", {}, table, "file raw, line 0:"},
        {"a raw file without its date line", {title}, table, "file raw, line 1:"},
        {"a date that cannot be read", {title, "12 March 1994"}, table, "file raw, line 2:"},
        {"a measurement line too short", raw({"      HR12  V  10  20.7525"}), table, "file raw, line 3:"},
        {"a count that cannot be read", raw({measurement("HR12", 'V', 10, "20.7525", "1O0.0")}), table,
         "file raw, line 3:"},
        {"a table entry that cannot be read", raw({}), {"HR12  5", "HR34 1x"}, "file con, line 2:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("xl-bad");
        dir.put("con", c.table);
        dir.put("raw", c.raw);
        auto r = dir.run(XLIMPORT, answers);
        stops::expectRefused(r, c.named);
    }
}

TEST(Xlimport, MissingFilesAndAnExistingOutputEndTheRunAtOpening) {
    Dir dir("xl-open");
    dir.put("raw", raw({}));
    // A missing table: no output file is begun.
    auto r = dir.run(XLIMPORT, "con\nraw\nnew\n");
    stops::expectRefused(r, "file con:");
    EXPECT_FALSE(dir.exists("new"));
    dir.put("con", table);
    dir.put("night", {"an older night"});
    r = dir.run(XLIMPORT, answers);
    stops::expectRefused(r, "night");
    EXPECT_EQ(dir.lines("night"), Lines{"an older night"});
    r = dir.run(XLIMPORT, "con\nnoraw\nnew\n");  // a missing raw file
    stops::expectRefused(r, "file noraw:");
    EXPECT_FALSE(dir.exists("new"));
    r = dir.run(XLIMPORT, "con\n");  // the answers end before the raw file is named
    EXPECT_EQ(r.status, 2);
}

}  // namespace
