// Decks that deckconvert cannot turn into records the reduction program
// reads as they are meant: each is refused with its reason on the screen
// and stop code 13; and files that exist are never overwritten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decks.h"
#include "runner.h"
#include "runstops.h"

namespace {

using decks::line;
using decks::Lines;
using decks::point;
using decks::record;
using testrun::Dir;

// The fields after the year are two columns each for the passband count, the observatory and one
// more number, then three columns for the gain count. This record therefore means 3 passbands,
// observatory 1 and gain count 0, and date4 differs only in its passband count. Cases that alter a
// field must keep these widths, or the later fields shift.
const std::string date3 = " 1.  1 1990 3 1 2  0";
const std::string date4 = " 1.  1 1990 4 1 2  0";
// Appended to a line(), which is 26 columns wide, this fills columns 27 to 31. A group needs it on
// its last line.
const std::string endFlag = decks::i(1, 5);

// A night of record layout 2 whose only group is given: two points from 20 h
// to 21 h (clock readings 0 and span).
Lines groupNight(const Lines& group, std::initializer_list<int> k = {0, 0, 0, 0, 1}, double span = 60) {
    // The fitted line is clock / span + 20, so a span of 60 turns reading 10.5 into 20:10:30. A
    // smaller span makes the line steeper and lets a reading that still fits its eight columns
    // reach times far outside the day.
    Lines deck = {decks::keys(k), "GROUP", date3, point(0, 20, 0, 0), point(span, 21, 0, 1)};
    deck.insert(deck.end(), group.begin(), group.end());
    return deck;
}

// A night of record layout 1 reading a translation table of entry 1, with
// the given date record and observation record.
Lines recordNight(const std::string& date, const std::string& obs) {
    // Key option 8 = 1 makes the night read a translation table. It also calls for the two short
    // records between the date and the first calibration point.
    return {decks::keys({0, 0, 0, 0, 0, 0, 0, 1}),
            "RECORD",
            date,
            decks::i(1, 5),
            " 0",
            point(0, 20, 0, 0),
            point(60, 21, 0, 1),
            obs};
}

// The deck stops after the last calibration point, with no observations. The expected refusal must
// therefore come from the points themselves.
Lines withPoints(const Lines& points) {
    Lines deck = {decks::keys({0, 0, 0, 0, 1}), "POINTS", date3};
    deck.insert(deck.end(), points.begin(), points.end());
    return deck;
}

// An empty tran means that no table file is written and no fourth argument is passed. The message
// is held without the five blanks that precede it on the screen.
struct Case {
    const char* what;
    Lines deck;
    Lines tran;
    std::string message;
};

// Most decks here start from one that converts, such as skyNight with key option 5 = 1 and date3,
// and change one thing. A case that breaks two rules could stop at the other one and fail on its
// message.
std::vector<Case> cases() {
    std::vector<Case> c;
    c.push_back({"end of pass",
                 decks::skyNight({5, 0, 0, 0, 1}, date3),
                 {},
                 "Key option 1 is 5: a block whose key option 1 ends in 5 ends a pass and cannot hold a night"});
    // Only the last digit of key option 1 decides: 315 ends in 5 just as 5 does, while the message
    // quotes the whole value.
    c.push_back({"end of pass with colour-system and tens digits",
                 decks::skyNight({315, 0, 0, 0, 1}, date3),
                 {},
                 "Key option 1 is 315: a block whose key option 1 ends in 5 ends a pass and cannot hold a night"});
    c.push_back({"key option 5 of 2",
                 decks::skyNight({0, 0, 0, 0, 2}, date3),
                 {},
                 "Key option 5 is 2: the deck's observations are read for key option 5 of 0, 1 or -1 only"});
    c.push_back({"key option 5 of -4",
                 decks::skyNight({0, 0, 0, 0, -4}, date3),
                 {},
                 "Key option 5 is -4: the deck's observations are read for key option 5 of 0, 1 or -1 only"});
    // With two columns to a field, "321" is passband count 3 followed by observatory 21, one above
    // the highest allowed.
    c.push_back({"observatory above 20",
                 decks::skyNight({0, 0, 0, 0, 1}, " 1.  1 1990 321 2  0"),
                 {},
                 "Observatory number 21 is outside 0 to 20: the night header would name no observatory of the "
                 "built-in table"});
    c.push_back({"negative observatory, whose number the gain count would give",
                 decks::skyNight({0, 0, 0, 0, 1}, " 1.  1 1990 3-1 2 12"),
                 {},
                 "Observatory number -1 is outside 0 to 20: the night header would name no observatory of the "
                 "built-in table"});
    // Without its point the day fills all three columns, so it is read as 120 and not as 12.
    c.push_back({"day 120",
                 decks::skyNight({0, 0, 0, 0, 1}, "120  1 1990 3 1 2  0"),
                 {},
                 "Day 120 of the deck date is outside 1 to 31"});
    c.push_back({"day 0",
                 decks::skyNight({0, 0, 0, 0, 1}, " 0.  1 1990 3 1 2  0"),
                 {},
                 "Day 0 of the deck date is outside 1 to 31"});
    // The upper limit of the day follows the month, and for February the year too: 30 here, 28 in
    // the next case because 1991 is no leap year. The night starts at 20 h, so the date is not
    // moved back to the evening before.
    c.push_back({"31 April",
                 decks::skyNight({0, 0, 0, 0, 1}, "31.  4 1990 3 1 2  0"),
                 {},
                 "Day 31 of the deck date is outside 1 to 30"});
    c.push_back({"29 February of a common year",
                 decks::skyNight({0, 0, 0, 0, 1}, "29.  2 1991 3 1 2  0"),
                 {},
                 "Day 29 of the deck date is outside 1 to 28"});
    c.push_back({"month 13",
                 decks::skyNight({0, 0, 0, 0, 1}, " 1. 13 1990 3 1 2  0"),
                 {},
                 "Month 13 of the deck date is outside 1 to 12"});
    // The message quotes the five columns of the year as they stand, including the leading blank.
    c.push_back({"year not a number",
                 decks::skyNight({0, 0, 0, 0, 1}, " 1.  1 19X0 3 1 2  0"),
                 {},
                 "Year ' 19X0' of the deck date is not a number"});
    c.push_back({"five passbands",
                 decks::skyNight({0, 0, 0, 0, 1}, " 1.  1 1990 5 1 2  0"),
                 {},
                 "Passband count 5 of the deck date is outside 0 to 4"});
    // Key option 4 is not 0 here, so the night has gain records and its gain count matters. The
    // limit of 24 is three records of eight gains.
    c.push_back(
        {"25 gains", decks::skyNight({0, 0, 0, 1, 1}, " 1.  1 1990 3 1 2 25"), {}, "Gain count 25 is outside 1 to 24"});
    c.push_back({"a negative gain count",
                 decks::skyNight({0, 0, 0, 1, 1}, " 1.  1 1990 3 1 2 -3"),
                 {},
                 "Gain count -3 is outside 1 to 24"});
    {
        Lines deck = decks::skyNight({0, 0, 0, 1, 1}, " 1.  1 1990 3 1 2  8");
        // Index 3 is the place after the key, title and date records, where gain records belong.
        // The value 123456 can be read, but with four decimals it needs 11 characters and the
        // control record gives a gain 10 columns.
        deck.insert(deck.begin() + 3, "  123456.    0.5000");
        c.push_back(
            {"a gain too wide for its field", deck, {}, "A value of the gain records is too wide for its field"});
    }
    // The table file holds its count and no entries, so the count has to be refused before an
    // entry is read.
    c.push_back({"a translation table of 101 entries",
                 decks::skyNight({0, 0, 0, 0, 1, 0, 0, 1}, date3),
                 {"  101"},
                 "The translation table holds 101 entries, more than 100"});
    // The deck has only sky readings and never names object 2. The refusal therefore shows that
    // entries are checked when the table is read, not when an observation uses them.
    c.push_back({"running number 0, which would end the night",
                 decks::skyNight({0, 0, 0, 0, 1, 0, 0, 1}, date3),
                 {"    2", "    5    0"},
                 "Translation entry 2 is 0: a running number is 1 to 999, or -1 for sky"});
    c.push_back({"running number 1000",
                 decks::skyNight({0, 0, 0, 0, 1, 0, 0, 1}, date3),
                 {"    1", " 1000"},
                 "Translation entry 1 is 1000: a running number is 1 to 999, or -1 for sky"});
    c.push_back({"a segment of one point",
                 withPoints({point(0, 20, 0, 1)}),
                 {},
                 "Calibration segment 1 has a single point, no line can be fitted"});
    // Flag -1 closes a segment and announces another, and flag 1 closes the last. The first two
    // points form a valid segment 1 and the third stands alone in segment 2, so points must be
    // counted by segment and not by night.
    c.push_back({"a second segment of one point",
                 withPoints({point(0, 20, 0, 0), point(60, 21, 0, -1), point(10, 22, 0, 1)}),
                 {},
                 "Calibration segment 2 has a single point, no line can be fitted"});
    // With every reading at 5 the squared deviations from the mean sum to 0, and the slope would
    // be a division by that sum.
    c.push_back({"equal clock readings",
                 withPoints({point(5, 20, 0, 0), point(5, 21, 0, 0), point(5, 22, 0, 1)}),
                 {},
                 "Calibration segment 1: the clock readings of its points are all equal, no line can be fitted"});
    {
        Lines points;
        // Readings 0 to 100 make 101 points, one over the limit. They lie on one straight line,
        // half a minute to a clock unit, and only the last carries the closing flag.
        for (int k = 0; k < 101; ++k) points.push_back(point(k, 20, k * 0.5, k == 100 ? 1 : 0));
        c.push_back({"101 points", withPoints(points), {}, "A calibration segment holds more than 100 points"});
    }
    {
        Lines points;
        // Each segment gets two points with different readings so that it can be fitted. Otherwise
        // a segment's own refusal would come before the count reaches 21.
        for (int s = 1; s <= 21; ++s) {
            points.push_back(point(0, 20, 0, 0));
            points.push_back(point(60, 21, 0, s == 21 ? 1 : -1));
        }
        c.push_back({"21 segments", withPoints(points), {}, "The night has more than 20 calibration segments"});
    }
    // The last field of a line is a step to the next segment, not a segment number. The 1 on the
    // second line therefore asks for segment 2.
    c.push_back(
        {"a new segment past the last",
         groupNight({line(10.5, 105, 1, 0, 0, 0), line(20.5, 104, 2, 0, 0, 1), line(30.5, 103, 3, 0, 0, 0) + endFlag}),
         {},
         "An observation moves to calibration segment 2, but the night has 1"});
    c.push_back(
        {"an object index no table has set",
         groupNight({line(10.5, 160, 1, 1, 1, 0), line(20.5, 150, 2, 1, 0, 0), line(30.5, 130, 3, 1, 0, 0) + endFlag}),
         {},
         "Object index 1 has no entry in the translation table"});
    // Index 0 on the later lines keeps the group's object. No table is read here either, so
    // getting this message and not the one about a missing entry shows that the range is tested
    // first.
    c.push_back({"object index 101",
                 groupNight({line(10.5, 160, 1, 1, 101, 0), line(20.5, 150, 2, 1, 0, 0),
                             line(30.5, 130, 3, 1, 0, 0) + endFlag}),
                 {},
                 "Object index 101 is outside 1 to 100"});
    c.push_back(
        {"passband 4 in a night of three",
         groupNight({line(10.5, 105, 1, 0, 0, 0), line(20.5, 104, 4, 0, 0, 0), line(30.5, 103, 3, 0, 0, 0) + endFlag}),
         {},
         "Passband number 4 is outside 1 to 3"});
    // A span of 6 gives clock / 6 + 20, so reading -150 becomes -25 + 20 = -5 h.
    c.push_back(
        {"a time before 0 h",
         groupNight({line(-150, 105, 1, 0, 0, 0), line(2.5, 104, 2, 0, 0, 0), line(3.5, 103, 3, 0, 0, 0) + endFlag},
                    {0, 0, 0, 0, 1}, 6),
         {},
         "The clock reading -150.000 gives the local time -5.000 h, which an observation record cannot hold"});
    c.push_back(
        {"a time of 1000 h",
         groupNight({line(5900, 105, 1, 0, 0, 0), line(2.5, 104, 2, 0, 0, 0), line(3.5, 103, 3, 0, 0, 0) + endFlag},
                    {0, 0, 0, 0, 1}, 6),
         {},
         "The clock reading 5900.000 gives the local time 1003.333 h, which an observation record cannot hold"});
    {
        // This line is written by hand because line() would print 1.0E20 with all its digits and
        // push the later fields out of their columns.
        Lines group = {"  10.500  1.0E20 1 1  1  0", line(20.5, 150, 2, 1, 0, 0),
                       line(30.5, 130, 3, 1, 0, 0) + endFlag};
        Lines deck = groupNight(group, {0, 0, 0, 0, 1, 0, 0, 1});
        deck.insert(deck.begin() + 3, {decks::i(1, 5), " 0"});
        c.push_back({"a group value too wide",
                     deck,
                     {"    1", "    1"},
                     "A value of the deck observation group is too wide for its field"});
    }
    // The code and clock take the first 10 characters, so replace(10, 10, ...) overwrites exactly
    // the first reading. The new text also has 10 characters and leaves the other fields in place.
    c.push_back({"a reading too wide",
                 recordNight(date3, record(1, 10.5, {0, 0, 0, 0, 0, 0}, 1, 0, 1).replace(10, 10, "123456789.")),
                 {"    1", "    1"},
                 "A reading of the deck observation record is too wide for its field"});
    // The fifth value is the first sky reading. 99999.0000 just fills its ten deck columns, so the
    // deck is readable and only the narrower sky field of the output cannot hold it.
    c.push_back({"a sky reading too wide for the four-passband layout",
                 recordNight(date4, record(1, 10.5, {150, 150, 150, 150, 99999, 5}, 1, 0, 1)),
                 {"    1", "    1"},
                 "A sky reading of the deck observation record is too wide for its field"});
    {
        // Night 1 sets entries 1 to 3; night 2 reads a table of two entries,
        // and its object index 3 is no longer set.
        Lines night1 = groupNight(
            {line(10.5, 160, 1, 1, 3, 0), line(20.5, 150, 2, 1, 0, 0), line(30.5, 130, 3, 1, 0, 0) + endFlag},
            {0, 0, 0, 0, 1, 0, 0, 1});
        night1.insert(night1.begin() + 3, {decks::i(1, 5), " 0"});
        Lines deck = night1;
        // The second night is a copy of the first, key option 8 included, so it reads the second
        // table in the file and asks for index 3 again.
        for (std::string& l : night1) deck.push_back(l);
        c.push_back({"an entry of the previous table",
                     deck,
                     {"    3", "    1    2    3", "    2", "    1    2"},
                     "Object index 3 has no entry in the translation table"});
    }
    return c;
}

TEST(DeckconvertRefuses, DecksWhoseRecordsTheReductionWouldMisread) {
    for (const Case& c : cases()) {
        Dir dir("deckconvert-refuse");
        dir.put("deck", c.deck);
        std::vector<std::string> args = {"deck", "night", "ctl"};
        if (!c.tran.empty()) {
            dir.put("tran", c.tran);
            args.push_back("tran");
        }
        auto r = dir.run(DECKCONVERT, "", args);
        EXPECT_EQ(r.status, 13) << c.what << "\n" << r.console << r.errors;
        Lines console = testrun::split(r.console);
        // The comparison below steps back two lines from the end, which is undefined on a shorter
        // console, so this check has to be an ASSERT. It also ends the test, leaving the remaining
        // cases unrun.
        ASSERT_GE(console.size(), 2u) << c.what;
        // Only the last two lines are compared, since the echoes before them depend on how far
        // each deck was read.
        EXPECT_EQ(Lines(console.end() - 2, console.end()), (Lines{"     " + c.message, "STOP 13"})) << c.what;
        // No record of the refused observation reached the night data file.
        if (dir.exists("night")) {
            for (const std::string& l : dir.lines("night")) EXPECT_EQ(l.find('*'), std::string::npos) << c.what;
        }
    }
}

// The night serial fills three columns of the key-option record: a deck of
// 999 nights is converted whole, one of more than 999 is refused at its
// 1000th and leaves neither output behind.
Lines nightsDeck(int nights) {
    // No closing key record is added: a deck that ends where a key record is due ends the run
    // normally, with stop code 7.
    Lines deck;
    for (int n = 1; n <= nights; ++n) {
        Lines night = decks::skyNight({0, 0, 0, 0, 1}, " 1.  1 1990 3 1 2  0");
        deck.insert(deck.end(), night.begin(), night.end());
    }
    return deck;
}

TEST(DeckconvertRefuses, MoreThan999Nights) {
    Dir dir("deckconvert-nights");
    dir.put("deck", nightsDeck(999));
    auto r = dir.run(DECKCONVERT, "", {"deck", "night", "ctl"});
    ASSERT_EQ(r.status, 7) << r.errors;
    Lines ctl = dir.lines("ctl");
    // A night without gains, colour coefficients or redefinitions writes a single control record,
    // so the number of lines equals the number of nights.
    ASSERT_EQ(ctl.size(), 999u);
    // Key option 8 and the fields after it differ from those of the first block, and the serial
    // 999 fills its three columns up to the slash.
    EXPECT_EQ(ctl.back(), "    0    0    0    0    1    0    8    0    2    0    0    0          999/");

    Dir more("deckconvert-1000");
    more.put("deck", nightsDeck(1000));
    r = more.run(DECKCONVERT, "", {"deck", "night", "ctl"});
    EXPECT_EQ(r.status, 13) << r.errors;
    Lines console = testrun::split(r.console);
    EXPECT_EQ(Lines(console.end() - 2, console.end()), (Lines{"     The deck holds more than 999 nights", "STOP 13"}));
    EXPECT_FALSE(more.exists("night"));
    EXPECT_FALSE(more.exists("ctl"));
}

// An output file that exists stops the run when it is bound and keeps its
// lines; so does a control-record file that exists.
TEST(DeckconvertRefuses, ExistingFilesAreNotOverwritten) {
    // The night data file is bound before the control-record file, so the second round meets the
    // existing file when the first output is already bound.
    for (std::string existing : {"night", "ctl"}) {
        SCOPED_TRACE(existing);
        Dir dir("deckconvert-existing");
        dir.put("deck", decks::skyNight({0, 0, 0, 0, 1}, date3));
        dir.put(existing, {"KEEP ME"});
        auto r = dir.run(DECKCONVERT, "", {"deck", "night", "ctl"});
        stops::expectRefused(r, existing);
        EXPECT_EQ(dir.lines(existing), (Lines{"KEEP ME"}));
    }
}

// A deck that ends inside a night, or a field that cannot be read, ends the
// run with the diagnostic of the records module.
TEST(DeckconvertRefuses, UnreadableDeckEndsWithTheDiagnostic) {
    // The first deck ends where the date record is due, which is an error, unlike an end where a
    // key record is due. The second has a letter in the month field.
    const Lines decksOf[] = {
        {decks::keys({0, 0, 0, 0, 1}), "TITLE"},
        {decks::keys({0, 0, 0, 0, 1}), "TITLE", " 1.  A 1990 3 1 2  0"},
    };
    for (const Lines& deck : decksOf) {
        Dir dir("deckconvert-unreadable");
        dir.put("deck", deck);
        auto r = dir.run(DECKCONVERT, "", {"deck", "night", "ctl"});
        stops::expectRefused(r, "deck");
    }
}

}  // namespace
