// tugimport end to end: the night of night/ worked out by hand and reduced
// by korta, the conversions of single lines, the error lines and the faults
// of bad raw files, tables and answers.
#include <gtest/gtest.h>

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

// A measurement line: characters 1-3, filter letter, three counts and the
// time at the end of the three integrations.
std::string line(const std::string& head, char filter, int c1, int c2, int c3, int h, int m, int s) {
    // The head is padded to three characters, so the filter letter stands in column 5, the counts
    // in 6-20 and the time in 22-29. A count of 99999 fills its five columns and touches its
    // neighbour, so lines with such counts can be read by column but not by splitting at blanks.
    return fmt("%-3s %c%5d%5d%5d %2d %2d %2d", head.c_str(), filter, c1, c2, c3, h, m, s);
}

// Night number, observer, comment and date, in the order the dialogue asks for them. The two file
// names go before this string and the integration time after it, so a test can vary those without
// repeating the rest.
const std::string headerAnswers = "12/98\nOzdemir\nclear, steady\n5 3 1998\n";
const Lines header = {"Night 12/98  TUG 0.4-m UBV Ozdemir ", "clear, steady                           ",
                      " 5.  3 1998 366",
                      "2.02222222                       36.       51.                   0.0  Tubitak"};

TEST(Tugimport, NightAsWorkedOutByHandAndReducedByKorta) {
    Dir dir("tug-night");
    // The raw data and the code table are for tugimport, the control file and tug.tab for korta.
    nightfiles::copy(dir, {"tug.raw", "TUG.CON", "tug.ctl", "tug.tab"});
    // Integration times 0 and -2 are refused and asked again.
    auto r = dir.run(TUGIMPORT, "tug.raw\ntug.dat\n" + headerAnswers + "0\n-2\n10\n");
    // Status 7 goes with the closing "STOP 7" of a finished night. ASSERT leaves the test here,
    // since comparing the files of a failed run would only add noise.
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("tug.dat"), testrun::split(nightfiles::fixture("expected.dat")));
    const std::string asked = " Integration time in sec.?", refused = " Error: the integration time must be above 0 seconds";
    // The whole dialogue is compared, so the order of the questions is fixed as well. The two
    // refused times make the question appear three times before 10 is accepted.
    EXPECT_EQ(testrun::split(r.console),
              (Lines{" Creating KORTA type B data  Rel. 2.0  November 10, 1998", " Input file of TUG data?",
                     " Output KORTA data file?", " Night No.? (max. 6 characters, e.g.: 25/92)",
                     " Observer? (max. 8 characters)", "Night 12/98  TUG 0.4-m UBV Ozdemir ",
                     " Comments on quality, weather etc. [max. 40 characters!]",
                     " <                                     >", " Date of the beginning of night?", asked, refused, asked,
                     refused, asked, "STOP 7"}));

    nightfiles::expectReduced(dir, "tug.ctl", "tug.lst");
}

TEST(Tugimport, AnswersCutToTheirFields) {
    Dir dir("tug-dialogue");
    dir.put("TUG.CON", {"1"});
    // With a lone comment line nothing is converted, so the night is just the header and the
    // end-of-night record.
    dir.put("raw", {":nothing but a comment"});
    // 1234567 is cut to 123456, ObserverX to Observer and the 45 letters to 40. The date typed
    // with commas gives the same record as one typed with blanks.
    auto r = dir.run(TUGIMPORT, "raw\nnight\n1234567\nObserverX\n" + std::string(45, 'c') + "\n5,3,1998\n10\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"),
              (Lines{"Night 123456 TUG 0.4-m UBV Observer", std::string(40, 'c'), " 5.  3 1998 366", header[3], "    0"}));
}

struct Case {
    const char* what;
    Lines tugCon;
    // Kept as the text typed at the prompt, so that a case can hand over a form such as 1e-320
    // unchanged.
    std::string t;
    Lines raw;
    // Empty when every measurement of the case is left out.
    Lines records;
};

// One night per case; the records between the night header and the
// end-of-night record, worked out by hand.
TEST(Tugimport, ConversionsOfSingleLines) {
    // The numbers are counted on across the line end, and code d takes number d + 1: *0 gives 21,
    // *1 gives 22 and *9 gives 30.
    const Lines ten = {"21 22 23 24 25", "26 27 28 29 30"};
    // The rate is the mean count divided by the integration time t, and the time goes back 1.5 t
    // from the end of the third integration. With t = 10, counts 1000, 1100 and 1200 ending at 21
    // 30 15 give 110.0000 at 21 30 0. The rate has ten columns and gives up decimals to fit: 99999
    // / 0.001 is written 99999000.0, while 99999 / 0.00001 = 9999900000 has no room left for its
    // point. With 1e-320 even a count of 1 overflows to infinity.
    const Case cases[] = {
        {"mean of the three counts at the middle of the integrations", ten, "10",
         {line("*1", 'V', 1000, 1100, 1200, 21, 30, 15)}, {"1  22 21 30   0.0000  110.0000"}},
        {"after midnight the time goes back across 0 h", ten, "10",
         {line("*0", 'B', 30, 30, 30, 0, 0, 5)}, {"2  21 23 59  50.0000    3.0000"}},
        {"code 9 takes the tenth number", ten, "10", {line("*9", 'U', 3, 6, 9, 22, 0, 20)},
         {"3  30 22  0   5.0000    0.6000"}},
        {"lower-case letters, v passband 4", ten, "4",
         {line("*2", 'y', 40, 40, 40, 22, 10, 8), line("*2", 'b', 40, 40, 40, 22, 11, 8),
          line("*2", 'u', 40, 40, 40, 22, 12, 8), line("*2", 'v', 40, 40, 40, 22, 13, 8)},
         {"1  23 22 10   2.0000   10.0000", "2  23 22 11   2.0000   10.0000", "3  23 22 12   2.0000   10.0000",
          "4  23 22 13   2.0000   10.0000"}},
        {"S in column 2 or in column 3 is the sky whatever column 2 holds", ten, "10",
         {line("*S", 'V', 60, 60, 60, 22, 20, 25), line("*7S", 'B', 90, 90, 90, 22, 21, 25),
          line("SSS", 'U', 30, 30, 30, 22, 22, 25)},
         {"1  -1 22 20  10.0000    6.0000", "2  -1 22 21  10.0000    9.0000", "3  -1 22 22  10.0000    3.0000"}},
        {"a negative number of TUG.CON gives a sky reading", {"-5"}, "10",
         {line("*0", 'V', 60, 60, 60, 22, 20, 25)}, {"1  -5 22 20  10.0000    6.0000"}},
        {"comment lines and lines beginning with a blank are passed over", ten, "10",
         {":comment 12345", " 1  V 1000 1100 1200 21 30 15", "", line("*1", 'V', 1000, 1100, 1200, 21, 30, 15)},
         {"1  22 21 30   0.0000  110.0000"}},
        {"a rate too wide for four decimals written with one", ten, "0.001",
         {line("*1", 'V', 99999, 99999, 99999, 21, 30, 20)}, {"1  22 21 30  19.998599999000.0"}},
        {"an infinite rate left out, not written in words", ten, "1e-320",
         {line("*1", 'V', 99999, 99999, 99999, 21, 30, 20), line("*1", 'B', 1, 1, 1, 21, 31, 20)},
         {}},
        {"a rate too wide for any decimals left out", ten, "0.00001",
         {line("*1", 'V', 99999, 99999, 99999, 21, 30, 20), line("*1", 'B', 1, 1, 1, 21, 31, 20)},
         {"2  22 21 31  20.0000100000.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, because tugimport refuses an output file that already
        // exists.
        Dir dir("tug-case");
        dir.put("TUG.CON", c.tugCon);
        dir.put("raw", c.raw);
        auto r = dir.run(TUGIMPORT, "raw\nnight\n" + headerAnswers + c.t + "\n");
        ASSERT_EQ(r.status, 7) << r.errors;
        // A measurement left out leaves no trace in the night file, so a case without records must
        // give the bare header and closing 0.
        EXPECT_EQ(dir.lines("night"), header + c.records + Lines{"    0"});
    }
}

TEST(Tugimport, RateWithoutRoomReportedOnTheScreen) {
    Dir dir("tug-wide");
    dir.put("TUG.CON", {"22"});
    dir.put("raw", {line("*0", 'V', 99999, 99999, 99999, 21, 30, 20)});
    // The middle of the integrations lies 0.000015 s before the end, which four decimals round
    // back to the 20.0000 of the message.
    auto r = dir.run(TUGIMPORT, "raw\nnight\n" + headerAnswers + "0.00001\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"), header + Lines{"    0"});
    EXPECT_NE(r.console.find(" Error: count rate too large for the record - left out: passband 1, object   22, time"
                             " 21 30 20.0000\n"),
              std::string::npos)
        << r.console;
}

// An unknown filter letter: its error line, and the run goes on; korta then
// stops on that line with a diagnostic naming the night data file and line.
TEST(Tugimport, UnknownFilterLineStopsKortaThere) {
    Dir dir("tug-filter");
    nightfiles::copy(dir, {"tug.tab"});
    dir.put("TUG.CON", {"7 12"});
    // The bad line stands between two good ones, so the record for B shows that the conversion
    // went on after it.
    dir.put("raw", {line("*0", 'V', 1000, 1100, 1200, 21, 30, 20), line("*0", 'X', 1000, 1100, 1200, 21, 31, 20),
                    line("*0", 'B', 900, 950, 1000, 21, 32, 20)});
    auto r = dir.run(TUGIMPORT, "raw\ntug.dat\n" + headerAnswers + "10\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("tug.dat"),
              (header + Lines{"1   7 21 30   5.0000  110.0000", " Error 1: Unknown filter code X at time 21 3120.0",
                              "2   7 21 32   5.0000   95.0000", "    0"}));
    dir.putText("tug.ctl", nightfiles::fixture("tug.ctl"));
    auto k = dir.run(KORTA, "tug.ctl\n");
    stops::expectRefused(k, "file tug.dat, line 6:");
}

// A code whose number is 0 (not given) or does not fit the four columns of
// the record is an object the night cannot name: the run ends there.
TEST(Tugimport, CodeWithoutRunningNumberEndsTheRun) {
    const struct {
        Lines tugCon;
        // Code 5 asks for a sixth number where the table has five; code 1 asks for the second,
        // which is 0 or, as 10000 and -1000, five characters wide.
        int code;
    } cases[] = {{{"7 12 3 4 5"}, 5}, {{"7 0"}, 1}, {{"7 10000"}, 1}, {{"7 -1000"}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tugCon[0]);
        Dir dir("tug-code");
        nightfiles::copy(dir, {"tug.tab", "tug.ctl"});
        dir.put("TUG.CON", c.tugCon);
        // The first line is good and the third would be, so the output shows both that earlier
        // records stay and that nothing after the bad code is converted.
        dir.put("raw", {line("*0", 'V', 1000, 1100, 1200, 21, 30, 20),
                        line(fmt("*%d", c.code), 'V', 1000, 1100, 1200, 21, 31, 20),
                        line("*0", 'B', 900, 950, 1000, 21, 32, 20)});
        auto r = dir.run(TUGIMPORT, "raw\ntug.dat\n" + headerAnswers + "10\n");
        EXPECT_EQ(r.status, 13) << r.errors;
        const std::string message = fmt(" Error: Star code%2d is missing in TUG.CON", c.code);
        // The message is the last line: there is no end-of-night 0, and korta must stop at the
        // message instead of taking the night as complete.
        EXPECT_EQ(dir.lines("tug.dat"), (header + Lines{"1   7 21 30   5.0000  110.0000", message}));
        EXPECT_NE(r.console.find(message + "\nSTOP 13\n"), std::string::npos) << r.console;
        auto k = dir.run(KORTA, "tug.ctl\n");
        stops::expectRefused(k, "file tug.dat, line 6:");
    }
}

// A date that the night parameter record "(F3.0,I3,I5,...)" cannot hold, or
// that no night can have, is refused with its reason and asked again; the
// day counts as its field writes it, rounded to a whole day.
TEST(Tugimport, DateThatTheHeaderCannotHoldAskedAgain) {
    const std::string month = " Error: the month must be 1 to 12", year = " Error: the year must be -9999 to 99999";
    // The limit shown is the length of the month given, so 29 2 2015 names 28 and 30 2 2016 names
    // 29. The year 1900 is no leap year and names 28.
    auto day = [](int days) { return fmt(" Error: the day, rounded to a whole day, must be 1 to%3d in that month", days); };
    const struct {
        const char* answer;
        std::string refused;
    } cases[] = {
        {"99.5 3 1998", day(31)},  // "100.", one column too wide
        {"100 3 1998", day(31)},
        {"-1 3 1998", day(31)},
        {"0 3 1998", day(31)},
        {"0.5 3 1998", day(31)},   // written "0."
        {"32 1 1998", day(31)},
        {"31.5 1 1998", day(31)},  // written "32."
        {"31 4 1998", day(30)},
        {"29 2 2015", day(28)},
        {"30 2 2016", day(29)},
        {"29 2 1900", day(28)},
        {"5 1000 1998", month},
        {"5 0 1998", month},
        {"5 13 1998", month},
        {"5 -3 1998", month},
        {"5 3 100000", year},
        {"5 3 -10000", year},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Dir dir("tug-date");
        nightfiles::copy(dir, {"tug.raw", "TUG.CON", "tug.ctl", "tug.tab"});
        auto r = dir.run(TUGIMPORT,
                         "tug.raw\ntug.dat\n12/98\nOzdemir\nclear, steady\n" + std::string(c.answer) + "\n5 3 1998\n10\n");
        ASSERT_EQ(r.status, 7) << r.errors;
        EXPECT_EQ(dir.lines("tug.dat"), testrun::split(nightfiles::fixture("expected.dat")));
        const std::string asked = " Date of the beginning of night?\n";
        // The strings are searched as one block: a single refusal, the date asked again, then
        // straight on to the integration time.
        EXPECT_NE(r.console.find(asked + c.refused + "\n" + asked + " Integration time in sec.?\n"), std::string::npos)
            << r.console;
    }
    // Dates at the edges of their fields and months, written as the field
    // writes them; korta reduces the night.
    const struct {
        const char* answer;
        // A half is rounded to the even day: 28.5 is written 28 and so still fits February 2015,
        // just as 0.5 above becomes 0 and 31.5 becomes 32.
        const char* record;
    } edges[] = {
        {"29 2 2016", "29.  2 2016 366"}, {"28.5 2 2015", "28.  2 2015 366"}, {"31.4 12 1998", "31. 12 1998 366"},
        {"0.6 1 1999", " 1.  1 1999 366"}, {"1,1,1999", " 1.  1 1999 366"},
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(e.answer);
        Dir dir("tug-date-edge");
        nightfiles::copy(dir, {"tug.raw", "TUG.CON", "tug.ctl", "tug.tab"});
        auto r = dir.run(TUGIMPORT, "tug.raw\ntug.dat\n12/98\nOzdemir\nclear, steady\n" + std::string(e.answer) + "\n10\n");
        ASSERT_EQ(r.status, 7) << r.errors;
        Lines expected = testrun::split(nightfiles::fixture("expected.dat"));
        // The date stands in the third header record alone, so the rest of the worked-out night
        // must come out unchanged.
        expected[2] = e.record;
        EXPECT_EQ(dir.lines("tug.dat"), expected);
        nightfiles::expectReduced(dir, "tug.ctl", "tug.lst");
    }
    // A year as wide as its field is written.
    Dir dir("tug-date-year");
    nightfiles::copy(dir, {"tug.raw", "TUG.CON"});
    auto r = dir.run(TUGIMPORT, "tug.raw\ntug.dat\n12/98\nOzdemir\nclear, steady\n5 3 99999\n10\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    // Month and year touch here: the month 3 ends its three columns and 99999 fills the five that
    // follow. at() throws if the file is too short, which fails the test instead of reading past
    // the end.
    EXPECT_EQ(dir.lines("tug.dat").at(2), " 5.  399999 366");
}

TEST(Tugimport, CodeTableOfFortyNumbersAndNoMore) {
    std::string forty;
    // Four lines of ten numbers, with commas inside a line and a line end after 10, 20, 30 and 40.
    for (int i = 1; i <= 40; ++i) forty += std::to_string(i) + (i % 10 == 0 ? "\n" : ",");
    // Both sides of the limit: 40 numbers must give a finished night, where *9 takes the tenth
    // number, 10; a 41st must end the run.
    for (bool more : {false, true}) {
        Dir dir("tug-capacity");
        dir.putText("TUG.CON", forty + (more ? "41\n" : ""));
        dir.put("raw", {line("*9", 'V', 30, 30, 30, 21, 30, 20)});
        auto r = dir.run(TUGIMPORT, "raw\nnight\n" + headerAnswers + "10\n");
        if (more) {
            // The night header was written before the table was read: no half night stays.
            stops::expectStoppedWithoutNight(dir, r, " Error: TUG.CON holds more than  40 numbers");
        } else {
            EXPECT_EQ(r.status, 7) << r.errors;
            EXPECT_EQ(dir.lines("night"), (header + Lines{"1  10 21 30   5.0000    3.0000", "    0"}));
        }
    }
}

// Bad raw files, tables and answers end the run with a diagnostic that names
// the file and line; nothing hangs, and an existing output file stays.
TEST(Tugimport, BadInputEndsWithADiagnostic) {
    const struct {
        const char* what;
        Lines raw;
        std::string tugCon;
        std::string answers;
        // What the diagnostic has to name. The value "none" also tells the loop below not to
        // create the raw file.
        std::string named;
    } cases[] = {
        {"a line too short for its layout", {line("*0", 'V', 30, 30, 30, 21, 30, 20), "*0  V 1000 1100 1200 21 3"},
         "7\n", "raw\nnight\n" + headerAnswers + "10\n", "file raw, line 2:"},
        {"a letter where the code of a star stands", {"*A  V 1000 1100 1200 21 30 20"}, "7\n",
         "raw\nnight\n" + headerAnswers + "10\n", "file raw, line 1:"},
        {"a count that cannot be read", {"*0  V 10x0 1100 1200 21 30 20"}, "7\n",
         "raw\nnight\n" + headerAnswers + "10\n", "file raw, line 1:"},
        {"a code table that cannot be read", {line("*0", 'V', 30, 30, 30, 21, 30, 20)}, "7 x\n",
         "raw\nnight\n" + headerAnswers + "10\n", "file TUG.CON, line 1:"},
        {"answers that end before the integration time", {}, "7\n", "raw\nnight\n" + headerAnswers, "console"},
        {"a date that cannot be read", {}, "7\n", "raw\nnight\n12/98\nO\n\n5 March 1998\n10\n", "console"},
        {"a raw file that does not exist", {}, "7\n", "none\nnight\n", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("tug-bad");
        dir.putText("TUG.CON", c.tugCon);
        if (c.named != "none") dir.put("raw", c.raw);
        auto r = dir.run(TUGIMPORT, c.answers);
        stops::expectRefused(r, c.named);
    }
}

TEST(Tugimport, ExistingOutputAndMissingTableEndTheRunAtOpening) {
    Dir dir("tug-open");
    dir.put("raw", {line("*0", 'V', 30, 30, 30, 21, 30, 20)});
    // Raw file and table are both good at first, so the existing night is the one thing that can
    // end this run.
    dir.put("night", {"an older night"});
    dir.put("TUG.CON", {"7"});
    auto r = dir.run(TUGIMPORT, "raw\nnight\n" + headerAnswers + "10\n");
    stops::expectRefused(r, "night");
    EXPECT_EQ(dir.lines("night"), Lines{"an older night"});
    std::remove(dir.file("TUG.CON").c_str());
    // A new output name, so that the older night cannot be what ends this second run.
    r = dir.run(TUGIMPORT, "raw\nnew\n" + headerAnswers + "10\n");
    stops::expectRefused(r, "TUG.CON");
    EXPECT_FALSE(dir.exists("new"));  // opened after the table: never begun
}

}  // namespace
