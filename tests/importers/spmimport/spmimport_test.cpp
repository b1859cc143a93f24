// spmimport and spmimport1 end to end: the two releases' layouts, comment
// lines, dead-time coefficients and sky factors, the high-voltage dialogue
// over several nights, the unexpected-filter line, the measurements that
// give no record, and the nights reduced by korta.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reduce.h"
#include "reduction/blocks.h"
#include "runner.h"
#include "runstops.h"
#include "textfmt.h"

namespace {

using testrun::Dir;
using Lines = std::vector<std::string>;

using blocks::operator+;
using testrun::fmt;

struct M {
    int h, m, s, n;
    char flag;
    int filter, t;
    const char* counts;
};

// Release 3, column 38 "-": filter in 51-52, time 57-59, counts 60-69.
std::string dash(const M& x) {
    return fmt("%8s%02d%02d%02d%6s%4d%4s%c%21s%2d%4s%3d%10s%7s", " 1998 03", x.h, x.m, x.s, "", x.n, "", x.flag,
               "        -            ", x.filter, "", x.t, x.counts, " -0.012");
}
// Release 3, another character in column 38: everything one column earlier.
std::string other(const M& x) {
    return fmt("%8s%02d%02d%02d%6s%4d%4s%c%20s%2d%4s%3d%10s%7s", " 1998 03", x.h, x.m, x.s, "", x.n, "", x.flag,
               "        +           ", x.filter, "", x.t, x.counts, "  1.234");
}
// Release 1.1: running number 20-23, flag 27, filter 45-46, time 51-53, counts 54-63.
std::string single(const M& x) {
    return fmt("%8s%02d%02d%02d%5s%4d%3s%c%17s%2d%4s%3d%10s%7s", " 1998 03", x.h, x.m, x.s, "", x.n, "", x.flag, "",
               x.filter, "", x.t, x.counts, "  1.234");
}

const M night[] = {
    {3, 15, 58, 12, '*', 1, 10, "12345."}, {3, 16, 20, 12, '*', 2, 10, "54321"},   {3, 16, 40, 12, '*', 3, 10, "87654"},
    {3, 17, 0, -12, 'B', 2, 10, "1000"},   {3, 17, 20, -12, 'B', 1, 10, "2000"},   {3, 17, 40, -12, 'B', 3, 10, "1500"},
    {3, 20, 0, 15, '*', 3, 20, "200000"},  {3, 20, 30, 15, '*', 2, 20, "150000"}, {3, 21, 0, 15, '*', 1, 20, "40000"},
};

// Release 3: comment lines "c", both layouts.
Lines raw3() {
    return {"c San Pedro Martir 0.84-m, 5/6 March 1998", dash(night[0]), dash(night[1]), dash(night[2]),
            "c sky",                                    other(night[3]), other(night[4]), other(night[5]),
            dash(night[6]),                             other(night[7]), dash(night[8])};
}
Lines raw1() {
    Lines l = {"C San Pedro Martir 0.84-m, 5/6 March 1998"};
    for (const M& x : night) l.push_back(single(x));
    return l;
}

Lines header(const std::string& title) {
    return {title, "photometric                             ", " 5.  3 1998 330         -420.",
            "-7.6975556                     31.       2.6                  7.0     SanPedro"};
}
const std::string answers = "5/98\nPEREZ\n1250\nphotometric\n5 3 1998\n";
const std::string title = "Night 5/98   SPM 0.84-m UBV PEREZ    VN 1250V";

// Seconds plus half the integration time; counts / t corrected for the dead
// time (x = r exp(-t r) solved for r) and times the sky factor of the
// passband for "B"; filters 1, 2, 3 as passbands 3, 2, 1.
const Lines records3 = {
    "3  12  3 15  63.0000  1234.500", "2  12  3 16  25.0000  5432.100", "1  12  3 16  45.0000  8765.400",
    "2 -12  3 17   5.0000     6.862", "3 -12  3 17  25.0000    12.844", "1 -12  3 17  45.0000    10.476",
    "1  15  3 20  10.0000 10000.000", "2  15  3 20  40.0000  7500.000", "3  15  3 21  10.0000  2000.000",
};
// The same with the coefficient 5e-8 s of release 1.1.
const Lines records1 = {
    "3  12  3 15  63.0000  1234.576", "2  12  3 16  25.0000  5433.576", "1  12  3 16  45.0000  8769.244",
    "2 -12  3 17   5.0000     6.862", "3 -12  3 17  25.0000    12.844", "1 -12  3 17  45.0000    10.476",
    "1  15  3 20  10.0000 10005.004", "2  15  3 20  40.0000  7502.814", "3  15  3 21  10.0000  2000.200",
};
// And with a coefficient of 1e-6 s given at the prompt.
const Lines recordsGiven = {
    "3  12  3 15  63.0000  1236.027", "2  12  3 16  25.0000  5461.850", "1  12  3 16  45.0000  8843.258",
    "2 -12  3 17   5.0000     6.863", "3 -12  3 17  25.0000    12.847", "1 -12  3 17  45.0000    10.478",
    "1  15  3 20  10.0000 10101.527", "2  15  3 20  40.0000  7556.891", "3  15  3 21  10.0000  2004.012",
};

const Lines objects = {reduce::object(12, 6, 30, 1212, "STAR TWELVE"), reduce::object(15, 7, 20, 1515, "STAR 15")};

TEST(Spmimport, NightOfBothLayoutsReducedByKorta) {
    Dir dir("spm-night");
    dir.put("raw", raw3());
    auto r = dir.run(SPMIMPORT, "raw\nnight\n" + answers + "0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"), header(title) + records3 + Lines{"    0"});
    EXPECT_EQ(testrun::split(r.console),
              (Lines{" Creating KORTA type B data  Rel. 3  June 8, 2002", " Input file of San Pedro Martir data?",
                     " Output KORTA data file?", " Night No.? (max. 6 characters, e.g.: 25/92)",
                     " Observer? (max. 8 characters)", " High voltage in volts? (integer up to 4 digits)", title,
                     " Comments on quality, weather etc. [max. 40 characters!]",
                     " <                                     >", " Date of the beginning of night (day-month-year)?",
                     " Another night? Write 1;  Stop? Write 0", "STOP 7"}));
    reduce::expectClean(dir, "night", 3, 1, objects);
}

TEST(Spmimport1, EarlierReleaseOneLayoutCommentsWithCapitalC) {
    Dir dir("spm1-night");
    dir.put("raw", raw1());
    auto r = dir.run(SPMIMPORT1, "raw\nnight\n" + answers + "0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"), header(title) + records1 + Lines{"    0"});
    EXPECT_EQ(testrun::split(r.console)[0], " Creating KORTA type B data  Rel. 1.1 May 8, 2002");
    reduce::expectClean(dir, "night", 3, 1, objects);
}

TEST(Spmimport, CommentLinesOfTheOtherRelease) {
    // A line beginning with "C" is a measurement for release 3; one with "c"
    // is one for release 1.1.
    M x = {4, 0, 0, 12, '*', 2, 10, "100"};
    std::string upper = dash(x), lower = single(x);
    upper[0] = 'C';
    lower[0] = 'c';
    Dir dir("spm-comments");
    dir.put("raw3", {upper, "c comment"});
    dir.put("raw1", {lower, "C comment"});
    auto r = dir.run(SPMIMPORT, "raw3\nnight3\n" + answers + "0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night3"), (header(title) + Lines{"2  12  4  0   5.0000    10.000", "    0"}));
    r = dir.run(SPMIMPORT1, "raw1\nnight1\n" + answers + "0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    // 10 counts per second with the dead time 5e-8 s: 10.000005.
    EXPECT_EQ(dir.lines("night1"), (header(title) + Lines{"2  12  4  0   5.0000    10.000", "    0"}));
}

// Release 1.1 has one layout: a "-" in column 38 does not move its fields.
TEST(Spmimport1, ColumnThirtyEightPlaysNoPart) {
    std::string line = single({4, 0, 0, 12, '*', 2, 10, "100"});
    ASSERT_EQ(line[37], ' ');
    line[37] = '-';
    Dir dir("spm1-column38");
    dir.put("raw", {line});
    auto r = dir.run(SPMIMPORT1, "raw\nnight\n" + answers + "0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"), (header(title) + Lines{"2  12  4  0   5.0000    10.000", "    0"}));
}

TEST(Spmimport, NegativeVoltageGivesADeadTimeCoefficientForTheRestOfTheRun) {
    Dir dir("spm-voltage");
    dir.put("raw", raw3());
    dir.put("raw2", {dash(night[0])});
    auto r = dir.run(SPMIMPORT, "raw\nnight\n5/98\nPEREZ\n-1250\n1.0E-06\nphotometric\n5 3 1998\n1\n"
                                "raw2\nnight2\n6/98\nPEREZ\n12500\n1300\nsecond\n6 3 1998\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"), header(title) + recordsGiven + Lines{"    0"});
    EXPECT_EQ(dir.lines("night2"),
              (Lines{"Night 6/98   SPM 0.84-m UBV PEREZ    VN 1300V", "second                                  ",
                     " 6.  3 1998 330         -420.",
                     "-7.6975556                     31.       2.6                  7.0     SanPedro",
                     "3  12  3 15  63.0000  1236.027", "    0"}));
    Lines console = testrun::split(r.console);
    const Lines first = {" High voltage in volts? (integer up to 4 digits)",
                         " Enter a new value of dead-time coef. for 1 sec.", title};
    EXPECT_EQ(Lines(console.begin() + 5, console.begin() + 8), first);
    const Lines second = {" High voltage in volts? (integer up to 4 digits)", " The high voltage has at most 4 digits",
                          " High voltage in volts? (integer up to 4 digits)",
                          "Night 6/98   SPM 0.84-m UBV PEREZ    VN 1300V"};
    EXPECT_EQ(Lines(console.begin() + 17, console.begin() + 21), second);
    EXPECT_EQ(console[12], " Creating KORTA type B data  Rel. 3  June 8, 2002");
}

// Voltages beyond four digits are asked again, the most negative integer
// among them; -9999 is written as 9999.
TEST(Spmimport, VoltageOfMoreThanFourDigitsAskedAgain) {
    Dir dir("spm-voltage-wide");
    dir.put("raw", {"c no measurements"});
    auto r = dir.run(SPMIMPORT, "raw\nnight\n5/98\nPEREZ\n-2147483648\n10000\n-10000\n-9999\n1.0E-06\nphotometric\n"
                                "5 3 1998\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"), header("Night 5/98   SPM 0.84-m UBV PEREZ    VN 9999V") + Lines{"    0"});
    const std::string asked = " High voltage in volts? (integer up to 4 digits)\n",
                      refused = " The high voltage has at most 4 digits\n";
    EXPECT_NE(r.console.find(asked + refused + asked + refused + asked + refused + asked +
                             " Enter a new value of dead-time coef. for 1 sec.\n"),
              std::string::npos)
        << r.console;
}

TEST(Spmimport, RateBeyondTheDeadTimeCorrectionIsLeftOut) {
    // With 1e-3 s no true rate gives more than 1/(e 1e-3) = 368 counts per
    // second: 1234.5 is left out; 100 becomes 111.8326, times 0.06862.
    Dir dir("spm-dead-time");
    dir.put("raw", {dash(night[0]), dash(night[3])});
    auto r = dir.run(SPMIMPORT, "raw\nnight\n5/98\nPEREZ\n-1250\n1.0E-03\nphotometric\n5 3 1998\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"), (header(title) + Lines{"2 -12  3 17   5.0000     7.674", "    0"}));
    EXPECT_NE(r.console.find(" Error: count rate beyond the dead-time correction - left out: passband 3, object   12, "
                             "time  3 15 63.0000\n"),
              std::string::npos)
        << r.console;
}

TEST(Spmimport, MeasurementsThatGiveNoRecord) {
    Dir dir("spm-left-out");
    M unexpected = {3, 15, 58, 12, '*', 4, 10, "12345."};
    M zeroTime = {3, 16, 0, 12, '*', 2, 0, "12345."};
    M zeroNumber = {3, 16, 10, 0, '*', 2, 10, "12345."};
    M tooWide = {3, 16, 20, 12, '*', 3, 1, "1.0E+12"};
    M lessDecimals = {3, 16, 30, 12, '*', 1, 10, "123456789"};
    dir.put("raw", {dash(unexpected), other(zeroTime), dash(zeroNumber), dash(tooWide), dash(lessDecimals), ""});
    auto r = dir.run(SPMIMPORT, "raw\nnight\n" + answers + "0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    // The unexpected filter's line is kept for the observer; the line itself
    // is not converted under any passband; a blank line has filter 0.
    EXPECT_EQ(dir.lines("night"),
              (header(title) + Lines{" Unexpected filter No.  4 at time  31558and deflection 12345.0000",
                                     "3  12  3 16  35.000012345678.9",
                                     " Unexpected filter No.  0 at time  0 0 0and deflection     0.0000", "    0"}));
    const std::string c = r.console;
    EXPECT_NE(c.find(" Error: integration time 0 or below - left out: passband 2, object   12, time  3 16  0.0000\n"),
              std::string::npos)
        << c;
    EXPECT_NE(c.find(" Error: running number 0 - left out: passband 2, object    0, time  3 16 15.0000\n"),
              std::string::npos);
    EXPECT_NE(c.find(" Error: count rate too large for the record - left out: passband 1, object   12, time  3 16 "
                     "20.5000\n"),
              std::string::npos);
    // korta stops at the error line with the file and line named.
    reduce::Reduced k = reduce::reduce(dir, "night", 3, 1, objects);
    stops::expectRefused(k.run, "file night, line 5:");
}

// The deflection of an unexpected filter's line is shown with the decimals
// that fit its field, with an exponent when none fit, never as asterisks.
TEST(Spmimport, UnexpectedFilterLineShowsItsDeflectionWhole) {
    Dir dir("spm-deflection");
    M shown[] = {{3, 15, 58, 12, '*', 5, 10, "1234567."},
                 {3, 16, 0, 12, '*', 5, 10, "-99999.999"},
                 {3, 16, 2, 12, '*', 5, 10, "9999999999"},
                 {3, 16, 4, 12, '*', 5, 10, "99999.9999"}};
    dir.put("raw", {dash(shown[0]), dash(shown[1]), dash(shown[2]), dash(shown[3])});
    auto r = dir.run(SPMIMPORT, "raw\nnight\n" + answers + "0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"),
              (header(title) + Lines{" Unexpected filter No.  5 at time  31558and deflection 1234567.00",
                                     " Unexpected filter No.  5 at time  316 0and deflection -99999.999",
                                     " Unexpected filter No.  5 at time  316 2and deflection  1.000D+10",
                                     " Unexpected filter No.  5 at time  316 4and deflection 99999.9999", "    0"}));
}

// A date that the night parameter record cannot hold is refused and asked again.
TEST(Spmimport, DateThatTheHeaderCannotHoldAskedAgain) {
    Dir dir("spm-date");
    dir.put("raw", {"c no measurements"});
    auto r = dir.run(SPMIMPORT, "raw\nnight\n5/98\nPEREZ\n1250\nphotometric\n5 1000 1998\n5 3 1998\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"), header(title) + Lines{"    0"});
    const std::string asked = " Date of the beginning of night (day-month-year)?\n";
    EXPECT_NE(r.console.find(asked + " Error: the month must be 1 to 12\n" + asked + " Another night?"), std::string::npos)
        << r.console;
}

// A run that ends on an unreadable count in its second night keeps the
// first night, complete, and leaves nothing of the second.
TEST(Spmimport, RunEndedInItsSecondNightKeepsTheFirst) {
    Dir dir("spm-second-night");
    dir.put("raw", {"c no measurements"});
    M unreadable = {3, 15, 58, 12, '*', 1, 10, "12x45."};
    dir.put("bad", {dash(night[0]), dash(unreadable)});
    auto r = dir.run(SPMIMPORT, "raw\nnight1\n" + answers + "1\nbad\nnight2\n" + answers + "0\n");
    stops::expectRefused(r, "file bad, line 2");
    EXPECT_EQ(dir.lines("night1"), header(title) + Lines{"    0"});
    EXPECT_FALSE(dir.exists("night2"));
}

TEST(Spmimport, FilesAndUnreadableInput) {
    Dir dir("spm-files");
    dir.put("raw", raw3());
    dir.put("night", {"kept"});
    auto r = dir.run(SPMIMPORT, "raw\nnight\n" + answers + "0\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(dir.lines("night"), Lines{"kept"});
    Lines bad = raw3();
    bad[2][63] = 'x';
    dir.put("bad", bad);
    r = dir.run(SPMIMPORT, "bad\nnew\n" + answers + "0\n");
    stops::expectRefused(r, "bad");
    EXPECT_NE(r.errors.find("line 3"), std::string::npos) << r.errors;
    // A voltage that is not a number, and answers that end early.
    r = dir.run(SPMIMPORT, "raw\nnew2\n5/98\nPEREZ\nhigh\n");
    EXPECT_EQ(r.status, 2);
    r = dir.run(SPMIMPORT, "raw\nnew3\n5/98\n");
    EXPECT_EQ(r.status, 2);
    r = dir.run(SPMIMPORT, "missing\nnew4\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(dir.exists("new4"));
}

}  // namespace
