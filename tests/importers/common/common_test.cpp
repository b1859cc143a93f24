// The shared pieces of the importers: clock times against values worked out
// by hand, count rates, the count-rate field that loses decimals rather than
// overflow, the conversion-table lookup and the night-header dialogue.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console.h"
#include "contable.h"
#include "importers/common/header.h"
#include "observations.h"
#include "runner.h"
#include "timerate.h"

namespace {

using Lines = std::vector<std::string>;

// Each fraction carries down to the next unit: 21.5125 h leaves 0.5125 h = 30.75 min, and 0.75 min
// = 45 s. Hours and minutes are whole numbers and must match exactly.
TEST(ClockTime, SplitsDecimalHours) {
    struct Case {
        double t;
        int h, m;
        double s;
    } cases[] = {
        {21.5125, 21, 30, 45.0},
        {0.0, 0, 0, 0.0},
        {23.999, 23, 59, 56.4},
        {1.0 / 3600.0, 0, 0, 1.0},
    };
    for (const Case& c : cases) {
        imp::Clock k;
        // ASSERT rather than EXPECT: after a refusal the fields of k would say nothing about the
        // conversion, so the test ends there.
        ASSERT_TRUE(imp::clockTime(c.t, k)) << c.t;
        EXPECT_EQ(k.h, c.h) << c.t;
        EXPECT_EQ(k.m, c.m) << c.t;
        // A third of a decimal fraction such as 1/3600 h has no exact binary form, so the seconds
        // are compared within a tolerance.
        EXPECT_NEAR(k.s, c.s, 1e-6) << c.t;
    }
}

// The hours go into a field of three columns (I3 in the record formats below): 999.5 still gives
// 999, while 1000 and -100 need four. NaN is a case of its own, since it compares false with both
// limits.
TEST(ClockTime, HoursOutsideTheRecordFieldAreRefused) {
    imp::Clock k;
    EXPECT_FALSE(imp::clockTime(1000.0, k));
    EXPECT_FALSE(imp::clockTime(-100.0, k));
    EXPECT_FALSE(imp::clockTime(0.0 / 0.0, k));
    EXPECT_TRUE(imp::clockTime(999.5, k));
}

// The fraction times 24 gives hours, half the integration time is taken off and eight hours are
// added: 12 h less 5 s is 11:59:55, which becomes 19:59:55.
TEST(DayFractionTime, MiddleOfTheIntegrationPlusEightHours) {
    // 0.5 day less 10 s half-seconds: 11.99861 h, written 19 h 59 min 55 s.
    imp::Clock k;
    ASSERT_TRUE(imp::dayFractionTime(0.5, 10.0, k));
    EXPECT_EQ(k.h, 19);
    EXPECT_EQ(k.m, 59);
    EXPECT_NEAR(k.s, 55.0, 1e-3);
    // 0.25 day, 2 s: 6 h less 1 s = 5:59:59 -> 13 59 59.
    ASSERT_TRUE(imp::dayFractionTime(0.25, 2.0, k));
    EXPECT_EQ(k.h, 13);
    EXPECT_EQ(k.m, 59);
    EXPECT_NEAR(k.s, 59.0, 1e-3);
    // 99999 days are about 2.4 million hours, so the limit on the hours field holds for this
    // conversion too.
    EXPECT_FALSE(imp::dayFractionTime(99999.0, 10.0, k));
}

TEST(CountRate, NoRateWithoutAPositiveIntegrationTime) {
    double r = -1.0;
    EXPECT_TRUE(imp::countRate(1000.0, 8.0, r));
    EXPECT_DOUBLE_EQ(r, 125.0);
    // The value -1 is a marker: the last check finds it unchanged, which shows that a refused call
    // leaves the caller's rate alone.
    r = -1.0;
    EXPECT_FALSE(imp::countRate(1000.0, 0.0, r));
    EXPECT_FALSE(imp::countRate(1000.0, -2.0, r));
    EXPECT_DOUBLE_EQ(r, -1.0);
}

// The result is the largest number of decimals, up to d, with which the rounded value fits w
// columns. With 0 the decimal point still takes a column, so 1234567890. needs eleven and gives
// -1, as does -9999. in five columns.
TEST(FittingDecimals, FewerDecimalsUntilTheValueFits) {
    struct Case {
        double v;
        int w, d, fit;
    } cases[] = {
        {123456.7, 10, 1, 1},     // "  123456.7"
        {99999999.9, 10, 1, 1},   // "99999999.9"
        {123456789.0, 10, 1, 0},  // "123456789."
        {1234567890.0, 10, 1, -1},
        {999.94, 5, 1, 1},  // "999.9"
        {999.95, 5, 1, 0},  // rounds to 1000.0: six columns
        {-9999.4, 5, 1, -1},
        {1234.5678, 10, 3, 3},
        {1234567.891, 10, 3, 2},  // "1234567.89"
        {1.0 / 0.0, 10, 1, -1},   // not "  Infinity"
        {-1.0 / 0.0, 10, 1, -1},
        {0.0 / 0.0, 10, 1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(imp::fittingDecimals(c.v, c.w, c.d), c.fit) << c.v;
}

TEST(RateRecord, WritesTheRateWithTheDecimalsThatFit) {
    testrun::Dir dir("importers_common-records");
    {
        // The inner block ends the life of io before the file is read back below.
        rec::Files io;
        io.createNew(imp::nightFile, dir.file("night"));
        imp::RateRecord spm("(I1,I4,2I3,F9.4,F10.3)");
        // Seconds above 59 are deliberate input: the record writes the clock as it is given,
        // 63.0000, with no carry into the minutes.
        imp::Clock c{3, 15, 63.0};
        EXPECT_TRUE(spm.write(io, imp::nightFile, 3, 12, c, 123.4564));
        EXPECT_TRUE(spm.write(io, imp::nightFile, 1, -1, c, 1234567.891));
        EXPECT_TRUE(spm.write(io, imp::nightFile, 2, 12, c, 123456789.4));
        // Eleven digits and the point exceed the ten columns of F10.3, so write returns false and
        // no line appears for this call.
        EXPECT_FALSE(spm.write(io, imp::nightFile, 2, 12, c, 12345678901.0));
        imp::endNight(io);
    }
    EXPECT_EQ(dir.lines("night"), (Lines{
                                      "3  12  3 15  63.0000   123.456",
                                      "1  -1  3 15  63.00001234567.89",
                                      "2  12  3 15  63.0000123456789.",
                                      "    0",
                                  }));
}

// Each of the eight rates of a four-passband record loses decimals of its
// own until it fits; a rate that does not fit even without decimals leaves
// the record out.
TEST(StarSkyRecord, EachRateWithTheDecimalsThatFit) {
    using Rates = tab::Vec<double, 4>;
    // The vector counts its elements from 1, so the first rate is r(1).
    auto rates = [](double a, double b, double c, double d) {
        Rates r;
        r(1) = a;
        r(2) = b;
        r(3) = c;
        r(4) = d;
        return r;
    };
    testrun::Dir dir("importers_common-starsky");
    {
        rec::Files io;
        io.createNew(imp::nightFile, dir.file("night"));
        imp::StarSkyRecord dan("(I5,2I3,F9.5,4F10.1,4F5.1)");
        imp::Clock c{20, 28, 38.0};
        EXPECT_TRUE(dan.write(io, imp::nightFile, 21, c, rates(600, 450, 200, 300), rates(25, 20, 10, 15)));
        EXPECT_TRUE(dan.write(io, imp::nightFile, 21, c, rates(1, 2, 123456789.4, 4), rates(1, 2, 3, 4)));
        // In F5.1 the value 1234.4 would need six columns and becomes 1234. with five; 9999.4
        // likewise fills its field, so it stands against the 3.0 before it with no blank between.
        EXPECT_TRUE(dan.write(io, imp::nightFile, 21, c, rates(1, 2, 3, 4), rates(1, 1234.4, 3, 9999.4)));
        // 99999. takes six columns of five. One unfit rate in either group of four is enough to
        // refuse the record.
        EXPECT_FALSE(dan.write(io, imp::nightFile, 21, c, rates(1, 2, 3, 4), rates(1, 2, 99999.0, 4)));
        EXPECT_FALSE(dan.write(io, imp::nightFile, 21, c, rates(1e10, 2, 3, 4), rates(1, 2, 3, 4)));
    }
    EXPECT_EQ(dir.lines("night"),
              (Lines{
                  "   21 20 28 38.00000     600.0     450.0     200.0     300.0 25.0 20.0 10.0 15.0",
                  "   21 20 28 38.00000       1.0       2.0123456789.       4.0  1.0  2.0  3.0  4.0",
                  "   21 20 28 38.00000       1.0       2.0       3.0       4.0  1.01234.  3.09999.",
              }));
}

TEST(ConTable, FirstEqualNameAndOnlyNumbersTheFieldTakes) {
    imp::ConTable t;
    const char* names[] = {"HD 1234 ", "HD 1234 ", "hd 1234 ", "ZERO    ", "TOOBIG  ", "NEGATIVE"};
    const int numbers[] = {12, 13, 14, 0, 10000, -3};
    for (int i = 0; i < 6; ++i) {
        t.name(i + 1) = rec::Text<8>(names[i]);
        t.number(i + 1) = static_cast<std::int16_t>(numbers[i]);
    }
    // The table is filled by hand here, so its count of entries must be set as well.
    t.n = 6;
    // Two entries bear this name, with 12 and 13; the first one wins.
    EXPECT_EQ(imp::lookup(t, rec::Text<8>("HD 1234 "), 9999), 12);
    EXPECT_EQ(imp::lookup(t, rec::Text<8>("hd 1234 "), 9999), 14);
    EXPECT_EQ(imp::lookup(t, rec::Text<8>("HD 1234"), 9999), 12);  // blank filled to 8
    // Blanks at the end do not matter, but a leading blank makes a different name.
    EXPECT_EQ(imp::lookup(t, rec::Text<8>(" HD 1234"), 9999), 0);
    // 0 is the answer for a name not found, so an entry numbered 0 cannot be told from a missing
    // one.
    EXPECT_EQ(imp::lookup(t, rec::Text<8>("ZERO"), 9999), 0);
    EXPECT_EQ(imp::lookup(t, rec::Text<8>("TOOBIG"), 9999), 0);
    // The last argument is the largest number accepted: 10000 is refused under 9999 and passes
    // under 99999.
    EXPECT_EQ(imp::lookup(t, rec::Text<8>("TOOBIG"), 99999), 10000);
    EXPECT_EQ(imp::lookup(t, rec::Text<8>("NEGATIVE"), 9999), 0);
}

// The dialogue with answers from a file standing for the keyboard.
Lines dialogue(const testrun::Dir& dir, const imp::HeaderVariant& v, const std::string& answers,
               std::string& screen) {
    dir.putText("answers", answers);
    std::FILE* in = std::fopen(dir.file("answers").c_str(), "r");
    std::FILE* out = std::fopen(dir.file("screen").c_str(), "w");
    {
        rec::Files io(0, nullptr, in, out);
        io.createNew(imp::nightFile, dir.file("night"));
        imp::Night night;
        imp::nightHeader(io, v, night);
    }
    std::fclose(in);
    // Closing the stream flushes it; the screen text read next could otherwise be incomplete.
    std::fclose(out);
    screen = dir.text("screen");
    return dir.lines("night");
}

TEST(NightHeader, CutsAnswersToTheirLengthsAndWritesTheHeader) {
    testrun::Dir dir("importers_common-header");
    // The variant holds only pointers to its formats, so they must outlive the dialogue.
    static const rec::Format title("('Night ',A6,' ESO 0.5-m uvby ',A8,1X)");
    static const rec::Format parameters("(F3.0,I3,I5,' 412')");
    imp::HeaderVariant v{&title, false, imp::commentRound, "Date of the beginning of the night (day, month, year)?",
                         &parameters, {}, {}};
    std::string screen;
    Lines night = dialogue(dir, v, "25/92xyz\nSMITHJOHNNY\nclear\n5,3,1998\n", screen);
    // The number is cut to six characters and the observer to eight, while the comment is blank
    // filled to 40. The closing 1X of the title adds no blank to the line.
    EXPECT_EQ(night, (Lines{"Night 25/92x ESO 0.5-m uvby SMITHJOH", "clear                                   ",
                            " 5.  3 1998 412"}));
    EXPECT_EQ(testrun::split(screen),
              (Lines{" Night No.? (max. 6 characters, e.g.: 25/92)", " Observer? (max. 8 characters)",
                     "Night 25/92x ESO 0.5-m uvby SMITHJOH", " Comments on quality, weather etc. (max. 40 characters!)",
                     " <                                     >",
                     " Date of the beginning of the night (day, month, year)?"}));
}

// The first hook runs after the observer's name and before the title is written, because the title
// prints the voltage it stores. The second runs after the date.
TEST(NightHeader, QuestionsBetweenAndAVoltageInTheTitle) {
    testrun::Dir dir("importers_common-header-voltage");
    static const rec::Format title("('Night ',A6,' SPM 0.84-m UBV ',A8,1X,'VN ',I4,'V',1X)");
    // The slash in the format ends a line, so the parameters take two lines of the night file.
    static const rec::Format parameters(
        "(F3.0,I3,I5,' 330',8X,' -420.',/,'-7.6975556',21X,'31.',7X,'2.6',18X,'7.0',5X,'SanPedro')");
    imp::HeaderVariant v{&title,
                         true,
                         imp::commentSquare,
                         "Date of the beginning of night (day-month-year)?",
                         &parameters,
                         [](rec::Files& io, imp::Night& n) { n.voltage = con::askInteger(io, "Volts?"); },
                         [](rec::Files& io, imp::Night&) { con::ask(io, "After the date"); }};
    std::string screen;
    std::string comment(45, 'c');
    Lines night = dialogue(dir, v, "1/02\nME\n1250\n" + comment + "\n31 12 2001\n", screen);
    EXPECT_EQ(night, (Lines{"Night 1/02   SPM 0.84-m UBV ME       VN 1250V", std::string(40, 'c'),
                            "31. 12 2001 330         -420.",
                            "-7.6975556                     31.       2.6                  7.0     SanPedro"}));
    Lines shown = testrun::split(screen);
    // The size must be asserted first, since the checks below index up to shown[7].
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[2], " Volts?");
    EXPECT_EQ(shown[3], "Night 1/02   SPM 0.84-m UBV ME       VN 1250V");
    EXPECT_EQ(shown[7], " After the date");
}

}  // namespace
