// danimport end to end: the night of night/ worked out by hand and reduced
// by korta, count rates too wide for their fields, observations left out,
// the missing-object line and the faults of bad raw files.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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

using Counts = std::array<const char*, 4>;  // raw order u, v, b, y

std::string countLine(const Counts& c) { return fmt(" %9s%10s%9s%10s%9s%10s%9s", c[0], "", c[1], "", c[2], "", c[3]); }

// The four lines of an observation: day fraction (six columns as written),
// integration time, object name; star counts; a line not used; sky counts.
Lines observation(const char* f, int t, const char* name, const Counts& star, const Counts& sky) {
    return {fmt("%-11s%6s%22s%4d  %s", "OBS  1995", f, "", t, name), countLine(star), "   ratios not used",
            countLine(sky)};
}

Lines raw(const std::vector<Lines>& observations) {
    Lines all = {"Danish 0.5-m uvby photometer, La Silla"};
    for (const Lines& o : observations) all = all + o;
    return all;
}

const std::string answers = "raw\nnight\n3/95\nSterken\nphotometric\n27,3,1995\n";
const Lines header = {"Night 3/95   LaSilla 0.5-m uvby Sterken ", "photometric                             ",
                      "27.  3 1995 412"};
const Lines tabCon = {"HD 10700      21", "HD 2151       22", "BIG        10000", "LAST        9999", "NONE           0"};
// The star and sky counts of most observations here.
const Counts star = {"1000", "2000", "3000", "4000"}, sky = {"50", "60", "70", "80"};

TEST(Danimport, NightAsWorkedOutByHandAndReducedByKorta) {
    Dir dir("dan-night");
    nightfiles::copy(dir, {"dan.raw", "TAB.CON", "dan.ctl", "dan.tab"});
    auto r = dir.run(DANIMPORT, "dan.raw\ndan.dat\n3/95\nSterken\nphotometric\n27,3,1995\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("dan.dat"), testrun::split(nightfiles::fixture("expected.dat")));
    // The raw file's first line on the screen, filled to 80 columns.
    const std::string first = "Danish 0.5-m uvby photometer, La Silla, night 27/28 March 1995";
    EXPECT_EQ(testrun::split(r.console),
              (Lines{" Creating KORTA type A data  Rel. 4  March 27, 1995", " Input file of Danish 0.5-m data?",
                     " Output KORTA data file?",
                     first + std::string(80 - first.size(), ' '),
                     " Night No.? (max. 6 characters, e.g.: 25/92)", " Observer? (max. 8 characters)",
                     "Night 3/95   LaSilla 0.5-m uvby Sterken ",
                     " Comments on quality, weather etc. (max. 40 characters!)",
                     " <                                     >", " Date of the beginning of night (day, month, year)?",
                     "STOP 7"}));

    nightfiles::expectReduced(dir, "dan.ctl", "dan.lst");
}

// A rate too wide for its field loses decimals until it fits: the star rate
// of y (999999999 counts in 1 s) is written without decimals, the sky rate
// of y (1250 per second) with none of its one; running number 9999 fits.
TEST(Danimport, RatesTooWideWrittenWithFewerDecimals) {
    Dir dir("dan-wide");
    dir.put("TAB.CON", tabCon);
    dir.put("raw", raw({observation(".50000", 1, "LAST", {"1000", "2000", "3000", "999999999"}, {"10", "20", "30", "1250"})}));
    auto r = dir.run(DANIMPORT, answers);
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"),
              (header + Lines{" 9999 19 59 59.50000999999999.    3000.0    1000.0    2000.01250. 30.0 10.0 20.0",
                              "    0"}));
}

// An observation without a record is reported on the screen and left out;
// the night goes on.
TEST(Danimport, ObservationsWithoutRecordLeftOut) {
    Dir dir("dan-left");
    dir.put("TAB.CON", tabCon);
    dir.put("raw", raw({observation(".50000", 10, "HD 2151 ", star, {"50", "60", "70", "200000"}),
                        observation(".52000", 0, "HD 10700", star, sky),
                        observation(".53000", -5, "HD 10700", star, sky),
                        observation(".53500", 10, "HD 10700", star, sky)}));
    auto r = dir.run(DANIMPORT, answers);
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"),
              (header + Lines{"   21 20 50 19.00000     400.0     300.0     100.0     200.0  8.0  7.0  5.0  6.0",
                              "    0"}));
    Lines console = testrun::split(r.console);
    ASSERT_GE(console.size(), 4u);
    EXPECT_EQ(Lines(console.end() - 4, console.end()),
              (Lines{" Error: count rate too large for the record - observation of HD 2151  at day fraction 0.50000 "
                     "left out",
                     " Error: integration time 0 or below - observation of HD 10700 at day fraction 0.52000 left out",
                     " Error: integration time 0 or below - observation of HD 10700 at day fraction 0.53000 left out",
                     "STOP 7"}));
}

// A name not in TAB.CON, or one whose running number is 0 or does not fit
// the record, ends the run with its line in the night data file alone;
// korta then stops on that line.
TEST(Danimport, MissingObjectLineStopsKortaThere) {
    for (const char* name : {"HD 999  ", "NONE    ", "BIG     "}) {
        SCOPED_TRACE(name);
        Dir dir("dan-missing");
        dir.put("TAB.CON", tabCon);
        nightfiles::copy(dir, {"dan.ctl", "dan.tab"});
            dir.put("raw", raw({observation(".50000", 10, "HD 2151 ", star, sky), observation(".51000", 10, name, star, sky)}));
        auto r = dir.run(DANIMPORT, "raw\ndan.dat\n3/95\nSterken\nphotometric\n27,3,1995\n");
        EXPECT_EQ(r.status, 13) << r.errors;
        const std::string missing = fmt(" Error: Star %s is missing in table of objects", name);
        EXPECT_EQ(dir.lines("dan.dat"),
                  (header + Lines{"   22 19 59 55.00000     400.0     300.0     100.0     200.0  8.0  7.0  5.0  6.0",
                                  missing}));
        EXPECT_EQ(r.console.find(missing), std::string::npos) << r.console;
        auto k = dir.run(KORTA, "dan.ctl\n");
        stops::expectRefused(k, "file dan.dat, line 5:");
    }
}

// A date that the night parameter record cannot hold is refused and asked
// again: a day of 99.5 would have been written as asterisks.
TEST(Danimport, DateThatTheHeaderCannotHoldAskedAgain) {
    Dir dir("dan-date");
    dir.put("TAB.CON", tabCon);
    dir.put("raw", raw({}));
    auto r = dir.run(DANIMPORT, "raw\nnight\n3/95\nSterken\nphotometric\n99.5,3,1995\n27,3,1995\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"), header + Lines{"    0"});
    const std::string asked = " Date of the beginning of night (day, month, year)?\n";
    EXPECT_NE(r.console.find(asked + " Error: the day, rounded to a whole day, must be 1 to 31 in that month\n" + asked +
                             "STOP 7\n"),
              std::string::npos)
        << r.console;
}

// TAB.CON holds 200 entries: all are read, the last one named too; one
// more ends the run with a message after the night header.
TEST(Danimport, TableOfTwoHundredEntriesAndNoMore) {
    for (bool more : {false, true}) {
        SCOPED_TRACE(more);
        Dir dir("dan-capacity");
        Lines table;
        for (int i = 1; i <= (more ? 201 : 200); ++i) table.push_back(fmt("STAR%-4d%8d", i, i));
        dir.put("TAB.CON", table);
        dir.put("raw", raw({observation(".50000", 10, "STAR200 ", star, sky)}));
        auto r = dir.run(DANIMPORT, answers);
        if (more) {
            // The night header was written before the table was read: no half night stays.
            stops::expectStoppedWithoutNight(dir, r, " Error: TAB.CON holds more than 200 objects");
        } else {
            EXPECT_EQ(r.status, 7) << r.errors;
            EXPECT_EQ(dir.lines("night"),
                      (header + Lines{"  200 19 59 55.00000     400.0     300.0     100.0     200.0  8.0  7.0  5.0  6.0",
                                      "    0"}));
        }
    }
}

// Bad raw files end the run with a diagnostic that names the file and line.
TEST(Danimport, BadRawFilesEndWithADiagnostic) {
    const Lines good = observation(".50000", 10, "HD 2151 ", star, sky);
    const struct {
        const char* what;
        Lines raw;
        const char* named;
    } cases[] = {
        {"the end inside an observation, at its second line", raw({good, {good[0]}}), "file raw, line 6:"},
        {"the end at its third line", raw({good, {good[0], good[1]}}), "file raw, line 7:"},
        {"the end at its fourth line", raw({good, {good[0], good[1], good[2]}}), "file raw, line 8:"},
        {"a first line too short", raw({{"OBS  1995  .50000                        10"}}), "file raw, line 2:"},
        {"a count line too short", raw({{good[0], countLine(star).substr(0, 50), good[2], good[3]}}), "file raw, line 3:"},
        {"a count that cannot be read", raw({{good[0], good[1], good[2], countLine({"50", "6O", "70", "80"})}}),
         "file raw, line 5:"},
        {"an empty raw file", {}, "file raw, line 0:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("dan-bad");
        dir.put("TAB.CON", tabCon);
        dir.put("raw", c.raw);
        auto r = dir.run(DANIMPORT, answers);
        stops::expectRefused(r, c.named);
    }
}

TEST(Danimport, ExistingOutputAndMissingTableEndTheRunAtOpening) {
    Dir dir("dan-open");
    dir.put("raw", raw({}));
    dir.put("night", {"an older night"});
    dir.put("TAB.CON", tabCon);
    auto r = dir.run(DANIMPORT, answers);
    stops::expectRefused(r, "night");
    EXPECT_EQ(dir.lines("night"), Lines{"an older night"});
    std::remove(dir.file("TAB.CON").c_str());
    r = dir.run(DANIMPORT, "raw\nnew\n3/95\nSterken\nphotometric\n27,3,1995\n");
    stops::expectRefused(r, "TAB.CON");
    // The table is opened before the dialogue: nothing is asked or written.
    EXPECT_EQ(r.console.find("Night No."), std::string::npos) << r.console;
    EXPECT_FALSE(dir.exists("new"));  // opened after the table: never begun
}

}  // namespace
