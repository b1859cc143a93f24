// deckconvert end to end: a deck of two nights converted and both nights
// reduced by korta; the file binding on first use; the date of a night that
// began on the evening before the deck's date; the key-option record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decks.h"
#include "filetext.h"
#include "nightfiles.h"
#include "runner.h"

namespace {

using decks::Lines;
using testrun::Dir;

const std::string fixtures = FIXTURES;

Lines fixture(const std::string& name) { return testrun::split(testrun::fileText(fixtures + "/twonights/" + name)); }

void twoNights(const Dir& dir) {
    dir.put("deck", fixture("deck"));
    dir.put("tran", fixture("tran"));
}

// The deck of two nights:
// - night 1, three passbands in record layout 2 (deck groups of key option
//   5 = 1), dated 1 August 1990 with its first calibration point at 1 h: the
//   night is dated 31 July.  Its segment of eight points has the point at
//   clock reading 220 three minutes off the line through the others; the
//   first fit gives it the residual -0.0434 against a limit of 0.0352
//   (2 sigma), so it is marked and the line fitted again without it.  The
//   fits, done apart with
//     python3 -c "x=[100,130,160,190,250,280,310]; y=[25+5/60,25+21.51/60,
//       25+37.99/60,25+54.5/60,26+27.52/60,26+43.99/60,27+0.5/60];
//       n=len(x); mx=sum(x)/n; my=sum(y)/n;
//       a=sum((p-mx)*(q-my) for p,q in zip(x,y))/sum((p-mx)**2 for p in x);
//       print(a, my-a*mx)"
//   give a = 0.0091666096, b = 24.1667020548 (first fit over all eight:
//   a = 0.0091864418, b = 24.1688835979), and the local times of the
//   observations (a c + b) the hours, minutes and seconds of the night data.
//   Sky groups give running number -1; group object indexes 1, code 5 of line
//   2 (taken as 2) and index 3 on line 2 give running numbers 2, 3 and 1.
//   The gain count 0 counts as 16: key option 4 and the night header say 16.
// - night 2, four passbands in record layout 1, key option 1 = 10 (written
//   0: the night has its own header), two segments: three points with
//   a = 0.00833125, b = 19.7501875, and two points at clock readings 16 and
//   48 (21:30 and 21:45), whose line is a = 1/128, b = 21.375 exactly.  Its
//   new translation table leaves entry 3 unset (the echo shows -1), four
//   colour-coefficient records are written, the sky record of code 0 is
//   reported and left out, and each reading record fills the four
//   deflection fields and the first two sky fields of the four-passband
//   layout.
TEST(Deckconvert, TwoNightsConvertedAndReducedByKorta) {
    Dir dir("deckconvert-two-nights");
    twoNights(dir);
    auto r = dir.run(DECKCONVERT, "", {"deck", "night", "ctl", "tran"});
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(testrun::split(r.console), fixture("expected/screen"));
    EXPECT_EQ(dir.lines("ctl"), fixture("expected/ctl"));
    EXPECT_EQ(dir.lines("night"), fixture("expected/night"));

    // The blocks completed with a control-file head: the flags (a
    // differential archive), the night data file, the table of objects, the
    // listing and the differential archive.
    Lines control = {" 1 0 0", "night", "objects", "list", "diff"};
    Lines blocks = dir.lines("ctl");
    control.insert(control.end(), blocks.begin(), blocks.end());
    dir.put("korta.ctl", control);
    dir.put("objects", fixture("objects"));
    nightfiles::expectReduced(dir, "korta.ctl", "list");
    // Every star observation reached the reduction as the object it names:
    // night 1 (reduced HJD 48104) PROG B twice and PROG A once, night 2
    // (48119) PROG B twice, each against the comparison star (HD 200003).
    Lines seen;
    for (const std::string& l : dir.lines("diff")) seen.push_back(l.substr(0, 13) + l.substr(l.size() - 7));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Lines{" 200001 48104 200003", " 200002 48104 200003", " 200002 48104 200003",
                           " 200002 48119 200003", " 200002 48119 200003"}));
}

// Each file is bound when first used: the deck at the first key record, the
// night data file at the first title records, the control-record file at
// the first key-option record, the translation table at the first night
// that reads one; a blank argument or none asks on the console.
TEST(Deckconvert, FilesBoundOnFirstUseAskWhenTheCommandLineRunsOut) {
    Dir dir("deckconvert-binding");
    twoNights(dir);
    auto r = dir.run(DECKCONVERT, "night\nctl\ntran\n", {"deck", " "});
    ASSERT_EQ(r.status, 7) << r.errors;
    Lines screen = fixture("expected/screen");
    auto ask = [](int unit) {
        return Lines{"File name missing or blank - please enter file name", "UNIT " + std::to_string(unit)};
    };
    // After the title echo (line 15) and the date echo (16) of night 1.
    Lines expected(screen.begin(), screen.begin() + 15);
    for (const Lines& part : {ask(7), Lines{screen[15]}, ask(3), ask(1)})
        expected.insert(expected.end(), part.begin(), part.end());
    expected.insert(expected.end(), screen.begin() + 16, screen.end());
    EXPECT_EQ(testrun::split(r.console), expected);
    EXPECT_EQ(dir.lines("ctl"), fixture("expected/ctl"));
    EXPECT_EQ(dir.lines("night"), fixture("expected/night"));
}

TEST(Deckconvert, NoArgumentsAsksForTheDeckFirst) {
    Dir dir("deckconvert-no-arguments");
    dir.put("deck", {decks::keys({-1})});
    auto r = dir.run(DECKCONVERT, "deck\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(testrun::split(r.console),
              (Lines{"File name missing or blank - please enter file name", "UNIT 2", "STOP 7"}));
}

// A negative first key option, or a deck that ends where a key record is
// due, ends the run: nothing is written and no other file is bound.
TEST(Deckconvert, EndOfDeckWritesNothing) {
    for (const Lines& deck : {Lines{decks::keys({-1, 1, 1})}, Lines{}}) {
        Dir dir("deckconvert-end");
        dir.put("deck", deck);
        auto r = dir.run(DECKCONVERT, "", {"deck", "night", "ctl", "tran"});
        EXPECT_EQ(r.status, 7) << r.errors;
        EXPECT_EQ(testrun::split(r.console), (Lines{"STOP 7"}));
        EXPECT_FALSE(dir.exists("night"));
        EXPECT_FALSE(dir.exists("ctl"));
    }
}

// The night parameter record: a first calibration point after midnight
// dates the night on the evening before the deck's date, into the previous
// month and year with February of leap years; from 12 h on the date stays.
TEST(Deckconvert, NightBeganOnTheEveningBeforeTheDeckDate) {
    struct Case {
        std::string date;
        int firstHour;
        std::string record;
    };
    const Case cases[] = {
        {"15.  8 1990 3 1 2  0", 1, "14.  8 1990 3 1 2  0"},  {" 2.  8 1990 3 1 2  0", 1, " 1.  8 1990 3 1 2  0"},
        {" 1.  8 1990 3 1 2  0", 1, "31.  7 1990 3 1 2  0"},  {" 1.  5 1990 3 1 2  0", 1, "30.  4 1990 3 1 2  0"},
        {" 1.  1 1990 3 1 2  0", 1, "31. 12 1989 3 1 2  0"},  {" 1.  3 1992 3 1 2  0", 1, "29.  2 1992 3 1 2  0"},
        {" 1.  3 1900 3 1 2  0", 1, "28.  2 1900 3 1 2  0"},  {" 1.  3 2000 3 1 2  0", 1, "29.  2 2000 3 1 2  0"},
        {" 1.  3 1991 3 1 2  0", 11, "28.  2 1991 3 1 2  0"}, {" 1.  3 1991 3 1 2  0", 12, " 1.  3 1991 3 1 2  0"},
        {" 1.  1 1990 0 0 2  7", 20, " 1.  1 1990 0 0 2  7"},
    };
    for (const Case& c : cases) {
        Dir dir("deckconvert-date");
        dir.put("deck", decks::skyNight({0, 0, 0, 0, 1}, c.date, c.firstHour));
        auto r = dir.run(DECKCONVERT, "", {"deck", "night", "ctl"});
        ASSERT_EQ(r.status, 7) << c.date << r.console << r.errors;
        Lines night = dir.lines("night");
        ASSERT_EQ(night.size(), 7u) << c.date;
        EXPECT_EQ(night[2], c.record) << c.date << " from " << c.firstHour << " h";
    }
}

// The key-option record: the deck's key options 1 to 10 made to agree with
// the records written; and the records of a night of one sky group.
TEST(Deckconvert, KeyOptionRecordAgreesWithTheRecordsWritten) {
    struct Case {
        const char* what;
        std::initializer_list<int> keys;
        std::string date;
        Lines extra;  // deck records between the date and the points
        Lines ctl;
        int bands = 3;
    };
    const std::string zero = "    0.0000";
    const std::string gains8 = "    0.5000    0.5000    0.5000    0.5000    0.5000    0.5000    0.5000    0.5000";
    const Case cases[] = {
        {"the hundreds digit kept, the tens digit cleared, key option 8 is 1 in the first block",
         {112, 0, 0, 0, 1, 3, 7, 0, 9, 0, 5, 6},
         " 1.  1 1990 3 1 2  0",
         {},
         {"  102    0    0    0    1    3    8    1    2    0   11   12            1/"}},
        {"a negative key option 4 gives the gain count written; a count of 0 means 16 gains in two records",
         {0, 0, 0, -1, 1},
         " 1.  1 1990 3 1 2  0",
         {gains8, gains8},
         {"    0    0    0   16    1    0    8    1    2    0   11   12            1/", gains8, gains8}},
        {"nine gains take two records, the count 9 in key option 4",
         {0, 0, 0, 2, 1},
         " 1.  1 1990 3 1 2  9",
         {gains8, gains8},
         {"    0    0    0    9    1    0    8    1    2    0   11   12            1/", gains8, gains8}},
        {"seventeen gains take three records",
         {0, 0, 0, 1, 1},
         " 1.  1 1990 3 1 2 17",
         {gains8, gains8, gains8},
         {"    0    0    0   17    1    0    8    1    2    0   11   12            1/", gains8, gains8, gains8}},
        {"four passbands: four colour-coefficient records",
         {0, 1, 0, 0, 1},
         " 1.  1 1990 4 1 2  0",
         {"TEXT"},
         {"    0    1    0    0    1    0    8    1    2    0   11   12            1/", zero, zero, zero, zero}},
        {"a single colour index (key option 1 ends in 3) has one passband: three records",
         {23, 1, 0, 0, 1},
         " 1.  1 1990 4 1 2  0",
         {"TEXT"},
         {"    3    1    0    0    1    0    8    1    2    0   11   12            1/", zero, zero, zero},
         1},
        {"a redefinition text gives an empty group, its closing record",
         {0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
         " 1.  1 1990 3 1 2  0",
         {"  7  8"},
         {"    0    0    0    0    1    0    8    1    2    1   11   12            1/", "    0"}},
    };
    for (const Case& c : cases) {
        Dir dir("deckconvert-keys");
        Lines deck = decks::skyNight(c.keys, c.date, 20, c.bands);
        deck.insert(deck.begin() + 3, c.extra.begin(), c.extra.end());
        dir.put("deck", deck);
        auto r = dir.run(DECKCONVERT, "", {"deck", "night", "ctl"});
        ASSERT_EQ(r.status, 7) << c.what << r.console << r.errors;
        EXPECT_EQ(dir.lines("ctl"), c.ctl) << c.what;
        // Sky readings of passbands 1 to 3 at 20:10:30, 20:20:30, 20:30:30.
        Lines night = dir.lines("night");
        ASSERT_EQ(night.size(), 7u) << c.what;
        std::string p2 = c.bands == 1 ? "1" : "2", p3 = c.bands == 1 ? "1" : "3";
        EXPECT_EQ(Lines(night.begin() + 3, night.end()),
                  (Lines{"1  -1 20 10 30.00000  105.0000", p2 + "  -1 20 20 30.00000  104.0000",
                         p3 + "  -1 20 30 30.00000  103.0000", "    0"}))
            << c.what;
    }
}

// Record layout 1 of three passbands: the six readings as read, after the
// running number and the time; and the deck groups of key option 5 = -1,
// whose lines hold the clock reading in ten columns and the value in six.
TEST(Deckconvert, ThreePassbandRecordsAndGroupsOfTheNegativeKeyOption5) {
    Dir dir("deckconvert-layouts");
    dir.put("deck",
            {decks::keys({0, 0, 0, 0, 0, 0, 0, 1}), "RECORDS", " 1.  1 1990 3 1 2  0", "    1", " 0",
             decks::point(0, 20, 0, 0), decks::point(60, 21, 0, 1),
             decks::record(1, 10.5, {160.5, 150.25, 130.125, 5.5, 4.25, 3.125}, 1, 0, 1), decks::keys({0, 0, 0, 0, -1}),
             "GROUPS", " 2.  1 1990 3 1 2  0", decks::point(0, 20, 0, 0), decks::point(60, 21, 0, 1),
             "  10.50000 105.0 1 0  0  0", "  20.50000 104.5 2 0  0  0", "  30.50000 103.2 3 0  0  0    1"});
    dir.put("tran", {"    1", "    7"});
    auto r = dir.run(DECKCONVERT, "", {"deck", "night", "ctl", "tran"});
    ASSERT_EQ(r.status, 7) << r.console << r.errors;
    EXPECT_EQ(dir.lines("night"),
              (Lines{decks::title("RECORDS"), decks::title(""), " 1.  1 1990 3 1 2  0",
                     "    7 20 10 30.00000   160.500   150.250   130.125     5.500     4.250     3.125", "    0",
                     decks::title("GROUPS"), decks::title(""), " 2.  1 1990 3 1 2  0", "1  -1 20 10 30.00000  105.0000",
                     "2  -1 20 20 30.00000  104.5000", "3  -1 20 30 30.00000  103.2000", "    0"}));
    EXPECT_EQ(dir.lines("ctl"), (Lines{"    0    0    0    0    0    0    8    1    2    0   11   12            1/",
                                       "    0    0    0    0   -1    0    8    0    2    0    0    0            2/"}));
    Lines screen = testrun::split(r.console);
    EXPECT_NE(
        std::find(screen.begin(), screen.end(),
                  "               1   10.500   160.500   150.250   130.125     5.500     4.250     3.125 1  0    1"),
        screen.end());
    EXPECT_NE(std::find(screen.begin(), screen.end(), "       30.50000   103.20 3 0  0  0"), screen.end());
}

// A line of observation code 0 makes the object index 100 (sky) for itself
// and the rest of its group; the lines before it keep the group's object.
TEST(Deckconvert, SkyLineTurnsTheRestOfItsGroupToSky) {
    Dir dir("deckconvert-mixed-group");
    dir.put("deck", {decks::keys({0, 0, 0, 0, 1, 0, 0, 1}), "MIXED", " 1.  1 1990 3 1 2  0", "    0", " 0",
                     decks::point(0, 20, 0, 0), decks::point(60, 21, 0, 1), decks::line(10.5, 160, 1, 1, 2, 0),
                     decks::line(20.5, 104, 2, 0, 0, 0), decks::line(30.5, 130, 3, 1, 0, 0) + decks::i(1, 5)});
    dir.put("tran", {"    2", "    5    9"});
    auto r = dir.run(DECKCONVERT, "", {"deck", "night", "ctl", "tran"});
    ASSERT_EQ(r.status, 7) << r.console << r.errors;
    Lines night = dir.lines("night");
    ASSERT_EQ(night.size(), 7u);
    EXPECT_EQ(Lines(night.begin() + 3, night.end()),
              (Lines{"1   9 20 10 30.00000  160.0000", "2  -1 20 20 30.00000  104.0000",
                     "3  -1 20 30 30.00000  130.0000", "    0"}));
}

}  // namespace

// The rejection test of a segment stops as soon as fewer than two points
// would be kept: the points marked before keep their mark and the first line
// stands.  Segment 1 lies exactly on y = x / 16 + 20 (clock readings 0, 8,
// 16, 24 at 20:00, 20:30, 21:00, 21:30), so every residual and the limit are
// 0: points 1 and 2 are marked and the test stops at point 3.  Segment 2 of
// two points is y = x / 64 + 20.4375 (22:00 at 100, 23:00 at 164), and line 2
// of the group moves to it.  The next night reads no translation table and
// names the same object by the entry the first night's table set.
TEST(Deckconvert, RejectionStopsBeforeFewerThanTwoPointsAndEntriesLastToTheNextTable) {
    using decks::line;
    using decks::point;
    using decks::title;
    const std::string endFlag = decks::i(1, 5);
    Dir dir("deckconvert-rejection");
    dir.put("deck", {decks::keys({0, 0, 0, 0, 1, 0, 0, 1}), "SEGMENTS", " 5.  3 1991 3 1 2  0", "    1", " 1STAR", " 0",
                     point(0, 20, 0, 0), point(8, 20, 30, 0), point(16, 21, 0, 0), point(24, 21, 30, -1),
                     point(100, 22, 0, 0), point(164, 23, 0, 1), line(4, 160, 1, 1, 1, 0), line(132, 150, 2, 1, 0, 1),
                     line(148, 130, 3, 1, 0, 0) + endFlag, decks::keys({0, 0, 0, 0, 1}), "CARRIED",
                     " 6.  3 1991 3 1 2  0", point(0, 20, 0, 0), point(60, 21, 0, 1), line(10.5, 160, 1, 1, 1, 0),
                     line(20.5, 150, 2, 1, 0, 0), line(30.5, 130, 3, 1, 0, 0) + endFlag});
    dir.put("tran", {"    1", "    7"});
    auto r = dir.run(DECKCONVERT, "", {"deck", "night", "ctl", "tran"});
    ASSERT_EQ(r.status, 7) << r.console << r.errors;
    EXPECT_EQ(dir.lines("night"),
              (Lines{title("SEGMENTS"), title(""), " 5.  3 1991 3 1 2  0", "1   7 20 15  0.00000  160.0000",
                     "2   7 22 30  0.00000  150.0000", "3   7 22 45  0.00000  130.0000", "    0", title("CARRIED"),
                     title(""), " 6.  3 1991 3 1 2  0", "1   7 20 10 30.00000  160.0000",
                     "2   7 20 20 30.00000  150.0000", "3   7 20 30 30.00000  130.0000", "    0"}));
    EXPECT_EQ(dir.lines("ctl"), (Lines{"    0    0    0    0    1    0    8    1    2    0   11   12            1/",
                                       "    0    0    0    0    1    0    8    0    2    0    0    0            2/"}));
    Lines screen = testrun::split(r.console);
    const Lines fits = {" KOEF.  1 USEKU         0.06250       20.00000",
                        "         0.0000   20.0000    0.0000    1",
                        "         8.0000   20.5000    0.0000    1",
                        "        16.0000   21.0000    0.0000    0",
                        "        24.0000   21.5000    0.0000    0",
                        "      100.00 22.  0.000 0",
                        "      164.00 23.  0.000 1",
                        " KOEF.  2 USEKU         0.01562       20.43750",
                        "       100.0000   22.0000    0.0000    0",
                        "       164.0000   23.0000    0.0000    0"};
    EXPECT_NE(std::search(screen.begin(), screen.end(), fits.begin(), fits.end()), screen.end()) << r.console;
}
