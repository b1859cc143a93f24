// The observation-record reader straight through the library: the night's
// settings are put into the state by hand, the night data file and the
// listing are opened as korta opens them, and the tables are inspected.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "blocks.h"
#include "reader.h"
#include "runner.h"
#include "stops.h"

namespace {

using blocks::operator+;
using testrun::Dir;
using Lines = std::vector<std::string>;

std::string fmt(const char* f, auto... v) {
    // snprintf cuts text that exceeds the buffer instead of overrunning it, so a record must stay
    // below 256 characters to be whole.
    char b[256];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// Layout 1, three passbands: n, local time, deflections, sky readings.
std::string lay1(int n, int h, int m, double s, std::array<double, 3> d, std::array<double, 3> o) {
    // The columns matter beyond this function: the hours start at offset 5 and are 3 wide, the
    // seconds start at offset 11 and are 9 wide, and some tests overwrite those fields in place.
    return fmt(" %4d%3d%3d%9.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f", n, h, m, s, d[0], d[1], d[2], o[0], o[1],
               o[2]);
}
// Layout 2: passband, n (negative for sky), local time, value.
std::string lay2(int p, int n, int h, int m, double d) { return fmt("%1d%4d%3d%3d%9.3f%10.3f", p, n, h, m, 0.0, d); }
// Layout 3: n, hours, minutes, gain codes with deflections, sky readings.
std::string lay3(int n, int h, int m, std::array<const char*, 3> c, std::array<int, 3> d, std::array<int, 3> o) {
    // Each passband has a two-character gain code directly followed by its deflection. The three
    // sky readings stand together at the end.
    return fmt("%3d%3d%3d %2s%4d %2s%4d %2s%4d%4d%4d%4d", n, h, m, c[0], d[0], c[1], d[1], c[2], d[2], o[0], o[1],
               o[2]);
}
// Layout 4, one passband used: n, time, gain code, deflection, sky.
std::string lay4(int n, int h, int m, int code, double d, double o) {
    // Passbands 2 and 3 are filled with code 0 and zero readings, so this record suits nights with
    // nc = 1.
    return fmt("%3d%3d%3d%3d%2d%5.0f%2d%5.0f%2d%5.0f%6.1f%6.1f%6.1f", n, h, m, 0, code, d, 0, 0.0, 0, 0.0, o, 0.0,
               0.0);
}
// Layout 5: passband, n, local time, count.
std::string lay5(int p, int n, int h, int m, double d) { return fmt("%3d%5d%3d%3d%9.3f%11.1f", p, n, h, m, 0.0, d); }

// In each of the five layouts this line gives the running number 0, which ends the night.
const std::string endOfNight = "    0";

// An echo line printed to the right of its message: "+" and 67 blanks first.
std::string plus(const std::string& rest) { return "+" + std::string(67, ' ') + rest; }
const std::string question = " ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ?";
// A block has four lines before its messages and three after them. This is why tests find the
// first message at index 4 and expect seven lines more than the messages take.
const Lines opening = {"", question, "", "     ERROR  2   INPUT DATA SYNTAX ERRORS:"};
const Lines closing = {"", question, ""};

// The error block of a night holding the given lines.
Lines block(const Lines& inner) {
    Lines all = opening;
    all.insert(all.end(), inner.begin(), inner.end());
    all.insert(all.end(), closing.begin(), closing.end());
    return all;
}

// This line follows the closed error block, so tests append it after block() and not inside it.
const std::string notPaired = "     Error 33   The passbands cannot be paired: the night is not reduced";

// Observation times are kept as fractions of a day. Values above 1 are times after midnight, for
// example 26 h for 2 h in the morning.
double hours(double h) { return h / 24; }

// A test changes the settings in st or dt and then calls read(), which writes the night, opens the
// files and runs databc. listing() closes the files and returns what was written. The settings
// persist from one read() to the next within a test.
class Reader : public ::testing::Test {
protected:
    Dir dir{"reader"};
    std::unique_ptr<korta::State> st = std::make_unique<korta::State>();
    std::unique_ptr<rec::Files> io;
    // This refers into *st, so st must be declared before it and must not be replaced by another
    // State during a test.
    korta::data& dt = st->data;

    // Three passbands, objects 1 to 10 (object 4 undefined), three gains of
    // 0, 1 and 2.5 mag, two digits below the gain code, deflection mode.
    void SetUp() override {
        dt.nc = 3;
        dt.ns = 10;
        // An HD number of 0 marks a row as undefined, so object 4 is rejected although it lies
        // within ns.
        for (int n = 1; n <= 10; ++n) dt.hd(n) = n == 4 ? 0 : 1000 + n;
        // The second list holds the same gains as factors, 10^(-0.4 u): 1 mag gives 0.398 and 2.5
        // mag gives 0.1.
        gains({0.0, 1.0, 2.5}, {1.0, 0.3981071705534972, 0.1});
        // A reading is split at 10^mdig: 305.5 is gain 3 with reading 5.5, and 99 has gain 0,
        // which is inadmissible.
        st->mdig = 2;
    }
    // Both lists must be equally long. Entries above the new nkal keep their old values, so a test
    // with fewer gains relies on nkal being honoured.
    void gains(std::vector<double> u, std::vector<double> ui) {
        dt.nkal = static_cast<int>(u.size());
        for (int k = 1; k <= dt.nkal; ++k) {
            dt.u(k) = u[k - 1];
            dt.ui(k) = ui[k - 1];
        }
    }
    // Sets the dead-time coefficient together with nine digits below the gain code, which leaves
    // room for counts as large as those used here. The corrected count n solves n = N exp(dtc *
    // n): N = 2000 with 1e-9 gives 2000.004.
    void counting(double dtc) {
        st->dtc.dtc = dtc;
        st->mdig = 9;
    }
    void read(const Lines& records) {
        dir.put("night", records);
        // The previous Files object is released first, so the old listing is closed before it is
        // removed and created again.
        io.reset();
        std::remove(dir.file("list").c_str());
        io = std::make_unique<rec::Files>();
        io->openExisting(korta::unit::night, dir.file("night"));
        io->createNew(korta::unit::list, dir.file("list"));
        korta::databc(*st, *io);
    }
    // The stop code of a night that ends the run.
    int stopped(const Lines& records) {
        // The state and the listing stay available after the stop, so tests can check both what
        // was stored and what was printed.
        return stops::code([&] { read(records); });
    }
    Lines listing() {
        // io is null after this, and the next read() makes a new one, so the two calls may
        // alternate.
        io.reset();
        return dir.lines("list");
    }
};

TEST_F(Reader, LayoutOneDeflectionGainsAndSky) {
    // UT is local time plus pas hours, so -1 puts the observatory one hour ahead of UT.
    dt.pas = -1;
    read({lay1(2, 20, 30, 0, {305.5, 210.0, 120.0}, {0.5, 1.0, 2.0}), endOfNight});
    // Gains 3, 2, 1; readings 5.5, 10, 20 less the sky, times the gain factor.
    const double mags[3] = {11.752574989, 9.614393726, 7.861818737};
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(dt.nm(p), 1);
        EXPECT_EQ(dt.nk(1, p), 2);
        EXPECT_EQ(dt.nh(2, p), 1);
        EXPECT_NEAR(dt.v(1, p), mags[p - 1], 1e-8);
        EXPECT_DOUBLE_EQ(dt.s(1, p), 0.8125);  // 20:30 local, UT 19:30
    }
    EXPECT_EQ(dt.nmin, 2);
    EXPECT_EQ(dt.nmax, 2);
    // With a single accepted record the mid-time of the night is the time of that record.
    EXPECT_DOUBLE_EQ(dt.stred, 0.8125);
    EXPECT_TRUE(listing().empty());
}

TEST_F(Reader, NonLinearityCorrection) {
    dt.nc = 1;
    // Star and sky are corrected separately, x (1 - hnl x), before the subtraction. The result is
    // 11 - 2.5 log(9 - 0.99).
    st->dtc.hnl = 0.01;
    read({lay1(1, 20, 0, 0, {110, 0, 0}, {1, 0, 0}), endOfNight});
    // x = 10 (1 - 0.1) = 9, y = 1 (1 - 0.01) = 0.99.
    EXPECT_NEAR(dt.v(1, 1), 8.740918710, 1e-8);
}

TEST_F(Reader, FifteenHourRule) {
    dt.nc = 1;
    // Hours below 15 belong to the morning after and get 24 added: 14 becomes 38 and 2 becomes 26,
    // while 15 stays. The mid-time is (38 + 26) / 2 = 32, where the extremes 15 and 38 would give
    // 26.5.
    read({lay1(1, 14, 0, 0, {110, 0, 0}, {}), lay1(1, 15, 0, 0, {110, 0, 0}, {}), lay1(1, 2, 0, 0, {110, 0, 0}, {}),
          endOfNight});
    ASSERT_EQ(dt.nm(1), 3);
    EXPECT_DOUBLE_EQ(dt.s(1, 1), hours(38));
    EXPECT_DOUBLE_EQ(dt.s(2, 1), hours(15));
    EXPECT_DOUBLE_EQ(dt.s(3, 1), hours(26));
    // Mid-time from the first and the last record, not the extremes.
    EXPECT_DOUBLE_EQ(dt.stred, hours(32));
}

TEST_F(Reader, SecondsWithoutPointCountInMillionths) {
    dt.nc = 1;
    std::string r = lay1(1, 20, 0, 0, {110, 0, 0}, {});
    // The replacement must be exactly nine characters long, or the deflections behind it would
    // move out of their columns.
    r.replace(11, 9, "  1500000");  // 1.5 s
    read({r, endOfNight});
    EXPECT_DOUBLE_EQ(dt.s(1, 1), (20 + 1.5 / 3600) / 24);
}

TEST_F(Reader, ErrorBlockOpensOnceAndEchoesRejectedRecords) {
    dt.pas = -1;
    // Object 11 lies above ns = 10, 99 has gain code 0, and 412 has gain 4 where the table holds
    // three. Only the fourth record is complete.
    read({lay1(11, 20, 30, 12.5, {305.5, 210, 120}, {0.5, 1, 2}), lay1(2, 20, 31, 0, {99, 210, 120}, {0.5, 1, 2}),
          lay1(3, 20, 32, 0, {305.5, 412, 120}, {0.5, 1, 2}), lay1(2, 20, 33, 0, {305.5, 210, 120}, {0.5, 1, 2}),
          endOfNight});
    EXPECT_EQ(listing(),
              block({
                  "       STAR NO.  11, MISSING IN THE TABLE OF OBJECTS, IN RECORD",
                  "          11 20 30 12.50000       305.5000       210.0000       120.0000         0.5000         "
                  "1.0000         2.0000",
                  "       INADMISSIBLE GAIN CODE IN RECORD",
                  "           2 20 31  0.00000        99.0000       210.0000       120.0000         0.5000         "
                  "1.0000         2.0000",
                  "       TOO HIGH GAIN, NOT AVAILABLE IN TABLE OF GAINS, IN RECORD",
                  "           3 20 32  0.00000       305.5000       412.0000       120.0000         0.5000         "
                  "1.0000         2.0000",
              }));
    // One faulty passband rejects the whole record: the second and third records are good in the
    // other two passbands and still leave nothing in passband 1.
    EXPECT_EQ(dt.nm(1), 1);
    EXPECT_EQ(dt.nk(1, 1), 2);
    // Only the accepted record counts for the mid-time.
    EXPECT_DOUBLE_EQ(dt.stred, hours(19 + 33.0 / 60));
}

TEST_F(Reader, RunningNumbersOutsideTheTable) {
    struct Case {
        int n;
        bool accepted;
    };
    // Above ns, undefined, negative, beyond the table's capacity.
    for (Case c : {Case{10, true}, Case{11, false}, Case{4, false}, Case{-3, false}, Case{5000, false}}) {
        dt.nc = 1;
        read({lay1(c.n, 20, 0, 0, {110, 0, 0}, {}), endOfNight});
        EXPECT_EQ(dt.nm(1), c.accepted ? 1 : 0) << c.n;
        Lines l = listing();
        if (!c.accepted) {
            // Four opening lines, the message with its echo, and three closing lines.
            ASSERT_EQ(l.size(), 9u) << c.n;
            EXPECT_EQ(l[4], fmt("       STAR NO.%4d, MISSING IN THE TABLE OF OBJECTS, IN RECORD", c.n));
        }
    }
}

TEST_F(Reader, LayoutThreeGainCodes) {
    st->klice.k5k = 2;
    // A code is a digit and a letter, with six letters to a digit: 1A is gain 1, 1B gain 2 and 2A
    // gain 7. Seven gains are therefore the fewest that admit 2A.
    gains({0, 0, 0, 0, 0, 0, 0}, {1.0, 0.5, 0, 0, 0, 0, 0.25});
    read({lay3(1, 20, 0, {"1B", "2A", "1A"}, {10, 21, 30}, {1, 1, 3}), lay3(2, 20, 1, {"1b", "1A", "1A"}, {1, 2, 3}, {}),
          lay3(3, 20, 2, {"1A", "6A", "1A"}, {1, 2, 3}, {}), endOfNight});
    // Sky is subtracted before the factor is applied: 1B gives (10 - 1) * 0.5 = 4.5 and 2A gives
    // (21 - 1) * 0.25 = 5, each put into 11 - 2.5 log.
    const double mags[3] = {9.366968716, 9.252574989, 7.421590590};
    for (int p = 1; p <= 3; ++p) {
        ASSERT_EQ(dt.nm(p), 1);
        EXPECT_NEAR(dt.v(1, p), mags[p - 1], 1e-8);
        EXPECT_DOUBLE_EQ(dt.s(1, p), hours(20));
    }
    // The lower-case letter and the digit 6 make a code inadmissible. That differs from a valid
    // code whose gain is beyond the table.
    EXPECT_EQ(listing(), block({
                             "       INADMISSIBLE GAIN CODE IN RECORD",
                             plus("  2 20  1 1b   1. 1A   2. 1A   3.   0.   0.   0."),
                             "       INADMISSIBLE GAIN CODE IN RECORD",
                             plus("  3 20  2 1A   1. 6A   2. 1A   3.   0.   0.   0."),
                         }));
    // With six gains the same code 2A, gain 7, is one too many.
    gains({0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1});
    read({lay3(1, 20, 0, {"1A", "2A", "1A"}, {10, 20, 30}, {}), endOfNight});
    EXPECT_EQ(dt.nm(1), 0);
    EXPECT_EQ(listing()[4], "       TOO HIGH GAIN, NOT AVAILABLE IN TABLE OF GAINS, IN RECORD");
}

TEST_F(Reader, LayoutFourGainCodesAndSkippedRecords) {
    st->klice.k5k = 3;
    dt.nc = 1;
    // Codes count from 0, so code c is gain c + 1. The accepted record has 11 - 1 = 10 left after
    // the sky, hence 11 - 2.5.
    read({lay4(-5, 20, 0, 0, 10, 1), lay4(1, 20, 1, 0, 11, 1), lay4(2, 20, 2, -1, 11, 1), endOfNight});
    ASSERT_EQ(dt.nm(1), 1);  // code 0 is gain 1; the negative running number passes unseen
    EXPECT_NEAR(dt.v(1, 1), 11 - 2.5 * 1.0, 1e-12);
    EXPECT_EQ(listing(), block({"       INADMISSIBLE GAIN CODE IN RECORD",
                                "           2 20  2  0.00000        11.0000         0.0000         0.0000         "
                                "1.0000         0.0000         0.0000"}));
}

TEST_F(Reader, EndOfNightInEveryLayout) {
    // Key option 5 selects the layout: 0 to 4 are layouts 1 to 5, and -4 is layout 5 with each
    // star followed by its own sky reading. An empty line must end the night like a running number
    // of 0.
    for (int k5k : {0, 1, 2, 3, 4, -4})
        for (const std::string& end : {endOfNight, std::string()}) {
            st->klice.k5k = k5k;
            // A record follows the end mark. It must be neither stored nor reported.
            read({end, lay1(1, 20, 0, 0, {110, 110, 110}, {})});
            EXPECT_EQ(dt.nm(1), 0) << k5k;
            EXPECT_TRUE(listing().empty());
        }
}

// Layout 2 in deflection mode, one passband: sky readings of the star's gain convert it.
class SkyReadings : public Reader {
protected:
    void SetUp() override {
        // The base settings come first because they set nc to 3, which is then cut to one
        // passband.
        Reader::SetUp();
        st->klice.k5k = 1;
        dt.nc = 1;
    }
};

TEST_F(SkyReadings, InterpolatedBetweenReadingsOfTheStarsGain) {
    // Sky of gain 2 is 1 at 20:00 and 3 at 21:00, so the star at 20:30 gets 2. The reading 302
    // between them belongs to gain 3 and must not take part.
    read({lay2(1, -1, 20, 0, 201),  // gain 2, sky 1
          lay2(1, 2, 20, 30, 250),  // gain 2, reading 50
          lay2(1, -1, 20, 45, 302), lay2(1, -1, 21, 0, 203), lay2(1, 3, 21, 30, 240), endOfNight});
    ASSERT_EQ(dt.nm(1), 2);
    EXPECT_NEAR(dt.v(1, 1), 7.796896907, 1e-8);  // 1 + 11 - 2.5 log(50 - 2)
    EXPECT_NEAR(dt.v(2, 1), 8.079495690, 1e-8);  // latest sky 3 at the end of the night
    EXPECT_EQ(dt.nk(2, 1), 3);
    // Sky readings count for the mid-time too: the first record of the night is the sky at 20:00.
    EXPECT_DOUBLE_EQ(dt.stred, (hours(20) + hours(21.5)) / 2);
    EXPECT_TRUE(listing().empty());
}

TEST_F(SkyReadings, ReadingsPointZeroEightDayApartStartAfresh) {
    // The star stands at 21:00 with reading 50, the sky at 20:00 is 1 and the later one 3. After
    // 114 minutes the sky is 1 + 2 * 60 / 114 = 2.053. After 116 minutes nothing is interpolated
    // and 3 is subtracted.
    struct Case {
        int minute;  // of the second sky reading after 21 h
        double mag;
    };
    // 1 h 54 min = 0.0792 d interpolates; 1 h 56 min = 0.0806 d takes the latest.
    for (Case c : {Case{54, 7.798088060}, Case{56, 7.819755355}}) {
        read({lay2(1, -1, 20, 0, 201), lay2(1, 2, 21, 0, 250), lay2(1, -1, 21, c.minute, 203), endOfNight});
        EXPECT_NEAR(dt.v(1, 1), c.mag, 1e-8) << c.minute;
    }
}

TEST_F(SkyReadings, NoExtrapolationBeforeThePreviousReading) {
    // A star reading earlier than both sky readings gets the previous one.
    read({lay2(1, -1, 20, 0, 201), lay2(1, 2, 19, 30, 250), lay2(1, -1, 21, 0, 203), endOfNight});
    // The sky is 1, so 50 - 1 = 49 remains. Extending the line from 1 at 20:00 to 3 at 21:00 back
    // to 19:30 would give a sky of 0 instead.
    EXPECT_NEAR(dt.v(1, 1), 12 - 2.5 * std::log10(49.0), 1e-12);
}

TEST_F(SkyReadings, MissingSkyOfTheGainIsReportedAndTheReadingDropped) {
    read({lay2(1, 2, 20, 30, 250), lay2(1, -1, 20, 45, 302), lay2(1, 3, 21, 0, 340), endOfNight});
    ASSERT_EQ(dt.nm(1), 1);  // the gain-3 reading is converted, the gain-2 one dropped
    EXPECT_EQ(dt.nk(1, 1), 3);
    EXPECT_NEAR(dt.v(1, 1), 13.5 - 2.5 * std::log10(38.0), 1e-12);
    // The count of observations per object must not include a dropped reading, which was waiting
    // in the table until the end of the night.
    EXPECT_EQ(dt.nh(2, 1), 0);
    EXPECT_EQ(listing(), block({"       NO SKY DEFLECTION AVAILABLE FOR GAIN  2 IN COLOUR 1",
                                "       STAR NO.   2 IN COLOUR 1 AT   0.85417 WITHOUT SKY READING, DROPPED"}));
}

TEST_F(SkyReadings, ConvertedMagnitudeIsNeverConvertedAgain) {
    // One digit below the gain code: a converted magnitude of 11 lies above
    // 10^1 like a reading waiting for its sky, and must stay as it is.
    st->mdig = 1;
    // The second star lies between two sky readings of 4, so it keeps 6 - 4 = 2. The first must
    // not be touched by the sky reading at 20:30, though 11 could be split into gain 1 and reading
    // 1.
    read({lay2(1, 2, 20, 0, 15),    // gain 1, reading 5
          lay2(1, -1, 20, 10, 14),  // gain 1, sky 4: 11 - 2.5 log(1)
          lay2(1, 3, 20, 20, 16),   // gain 1, reading 6
          lay2(1, -1, 20, 30, 14), endOfNight});
    ASSERT_EQ(dt.nm(1), 2);
    EXPECT_DOUBLE_EQ(dt.v(1, 1), 11.0);
    EXPECT_NEAR(dt.v(2, 1), 11 - 2.5 * std::log10(2.0), 1e-12);
    EXPECT_TRUE(listing().empty());
}

TEST_F(SkyReadings, NegativeKeyOptionConvertsWithoutSky) {
    st->klice.k5k = -1;
    // The readings 50 and 40 are used in full, giving 1 + 11 - 2.5 log 50 and 2.5 + 11 - 2.5 log
    // 40. The sky record, whose reading is 5, has no effect on either.
    read({lay2(1, 2, 20, 30, 250), lay2(1, 3, 20, 35, 340), lay2(1, -1, 20, 45, 205), endOfNight});
    EXPECT_NEAR(dt.v(1, 1), 7.752574989, 1e-8);  // at the gain-2 sky reading, sky 0
    EXPECT_NEAR(dt.v(2, 1), 9.494850022, 1e-8);  // at the end of the night
    EXPECT_TRUE(listing().empty());
}

TEST_F(SkyReadings, ReadingNotAboveItsSkyIsDropped) {
    // There are two ways to fail. The first star, reading 2, waits and is dropped when the sky of
    // 3 arrives. The last has reading 0 and is rejected at once, so it is echoed as a record and
    // not named by star and time.
    read({lay2(1, 2, 20, 30, 202), lay2(1, -1, 20, 45, 203), lay2(1, 2, 20, 50, 200), endOfNight});
    EXPECT_EQ(dt.nm(1), 0);
    EXPECT_EQ(dt.nh(2, 1), 0);
    EXPECT_EQ(listing(), block({
                             "       STAR NO.   2 IN COLOUR 1 AT   0.85417 NOT ABOVE SKY, DROPPED",
                             "       STAR READING NOT ABOVE SKY READING, IN RECORD",
                             plus("1   2 20 50  0.00000       200.0000"),
                         }));
}

TEST_F(SkyReadings, PassbandAndGainChecksInTheirOrder) {
    // Each record but the last has more than one fault, and only one message per record is
    // expected, so the messages show which check comes first.
    read({lay2(2, 11, 20, 0, 250),  // passband outside nc comes first
          lay2(1, 11, 20, 0, 50),   // then the gain, also of a star
          lay2(1, 11, 20, 0, 450),  // gain above nkal
          lay2(1, 11, 20, 0, 250),  // then the running number
          endOfNight});
    Lines l = listing();
    // Four records with two lines each, between four opening and three closing lines.
    ASSERT_EQ(l.size(), 15u);
    EXPECT_EQ(l[4], "       INADMISSIBLE COLOUR CODED IN RECORD");
    EXPECT_EQ(l[5], plus("2  11 20  0  0.00000       250.0000"));
    EXPECT_EQ(l[6], "       INADMISSIBLE GAIN CODE IN RECORD");
    EXPECT_EQ(l[8], "       TOO HIGH GAIN, NOT AVAILABLE IN TABLE OF GAINS, IN RECORD");
    EXPECT_EQ(l[10], "       STAR NO.  11, MISSING IN THE TABLE OF OBJECTS, IN RECORD");
}

TEST_F(Reader, UnequalNumbersOfObservationsStopTheNightsReduction) {
    // Conversion without sky keeps missing sky readings from adding messages of their own.
    st->klice.k5k = -1;
    Lines night;
    // The last record of passband 3 is left out, which makes the counts 10, 10 and 9. The
    // expression n % 3 + 1 uses objects 1 to 3 only and so avoids the undefined object 4.
    for (int n = 1; n <= 10; ++n)
        for (int p = 1; p <= 3; ++p)
            if (n < 10 || p < 3) night.push_back(lay2(p, n % 3 + 1, 20, n, 250));
    night.push_back(endOfNight);
    read(night);
    EXPECT_EQ(listing(),
              block({"       UNEQUAL NUMBER OF OBSERVATIONS IN V( 10), B( 10), U(  9) AND W(  0)"}) + Lines{notPaired});
    EXPECT_TRUE(st->unpaired);
    // The tables are emptied in all passbands, so later steps find no observations of a night that
    // cannot be paired.
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(dt.nm(p), 0);
    // The next night is judged afresh.
    read({lay2(1, 1, 20, 0, 250), lay2(2, 1, 20, 0, 250), lay2(3, 1, 20, 0, 250), endOfNight});
    // The flag must be cleared by the next read, since the state is the same.
    EXPECT_FALSE(st->unpaired);
    EXPECT_EQ(dt.nm(3), 1);
}

TEST_F(Reader, EqualNumbersOfDifferentObjectsAreNotPaired) {
    st->klice.k5k = -1;
    dt.nc = 2;
    // Star 1 loses its V record, star 2 its B record: V holds star 2, B star 1.
    read({lay2(1, 1, 20, 0, 50), lay2(2, 1, 20, 1, 250), lay2(1, 2, 20, 2, 250), lay2(2, 2, 20, 3, 50),
          endOfNight});
    const std::string gainCode = "       INADMISSIBLE GAIN CODE IN RECORD";
    EXPECT_EQ(listing(), block({gainCode, plus("1   1 20  0  0.00000        50.0000"), gainCode,
                                plus("2   2 20  3  0.00000        50.0000")}) +
                             Lines{notPaired});
    EXPECT_TRUE(st->unpaired);
    // The counts agree, 1 and 1, so the objects in each row must be compared as well to find that
    // they differ.
    for (int p = 1; p <= 2; ++p) EXPECT_EQ(dt.nm(p), 0);
}

TEST_F(Reader, UnequalNumbersAreNoErrorInAveragingMode) {
    st->klice.k5k = -1;
    st->klice.k1k = 1;
    dt.ave = 600;
    // V has two observations one minute apart and the others one each. Averaging merges the two,
    // so every passband ends with one.
    read({lay2(1, 1, 20, 0, 250), lay2(1, 1, 20, 1, 250), lay2(2, 1, 20, 2, 250), lay2(3, 1, 20, 3, 250),
          endOfNight});
    EXPECT_TRUE(listing().empty());
    EXPECT_FALSE(st->unpaired);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(dt.nm(p), 1);
}

TEST_F(Reader, AveragingLeavesOnePassbandAsRead) {
    st->klice.k5k = -1;
    st->klice.k1k = 1;
    dt.nc = 1;
    dt.ave = 600;
    // The settings are those that merge two such observations when there are three passbands. With
    // one passband both stay.
    read({lay2(1, 1, 20, 0, 250), lay2(1, 1, 20, 1, 250), endOfNight});
    EXPECT_EQ(dt.nm(1), 2);
}

TEST_F(Reader, AveragingConstantZeroStopsLayoutTwo) {
    st->klice.k5k = -1;
    st->klice.k1k = 1;
    dt.nc = 2;
    // Averaging with an interval of 0 ends the run with code 13, after the star concerned has been
    // listed.
    dt.ave = 0;
    EXPECT_EQ(stopped({lay2(1, 3, 20, 0, 250), lay2(2, 3, 20, 1, 250), endOfNight}), 13);
    EXPECT_EQ(listing()[0], "       Spacing of observations of star   3");
}

TEST_F(Reader, SilentPassStoresNothing) {
    st->dtc.l123 = 1;
    st->klice.k9k = 99;
    dt.stred = 0.5;
    // The first record has an unknown object and an inadmissible gain, yet nothing is reported.
    // Nor does the pass touch the mid-time set before it.
    read({lay1(11, 20, 0, 0, {99, 0, 0}, {}), lay1(1, 20, 0, 0, {110, 110, 110}, {}), endOfNight});
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(dt.nm(p), 0);
    EXPECT_EQ(dt.stred, 0.5);
    EXPECT_TRUE(listing().empty());
    // l123 is still 1 here, so it is key option 9 that decides: 99 is passed over and 100 is read.
    st->klice.k9k = 100;  // a night of the fit is read as usual
    read({lay1(1, 20, 0, 0, {110, 110, 110}, {}), endOfNight});
    EXPECT_EQ(dt.nm(1), 1);
}

TEST_F(Reader, CountingModeWithAndWithoutSky) {
    counting(5e-8);
    dt.nc = 1;
    // The entry for gain 1 is added in counting mode as well: 10 + 11 - 2.5 log(100503.784) =
    // 8.4945.
    dt.u(1) = 10;
    read({lay1(1, 20, 0, 0, {100000, 0, 0}, {}), endOfNight});
    EXPECT_NEAR(dt.v(1, 1), 8.494543970, 1e-8);  // dead(100000) = 100503.784
    // Without sky the formula is 19 - 2.5 log(count). u(1) is still 10 here but does not enter,
    // and the sky of 5000 in the record is ignored.
    st->klice.k5k = -3;  // layout 4 without sky subtraction
    read({lay4(1, 20, 0, 0, 50000, 5000), endOfNight});
    ASSERT_EQ(dt.nm(1), 1);
    EXPECT_NEAR(dt.v(1, 1), 7.249853837, 1e-8);  // 19 - 2.5 log(dead 50000 = 50125.47)
}

TEST_F(Reader, CountingModeLayoutTwoWaitsForItsSky) {
    counting(1e-9);
    st->klice.k5k = 1;
    dt.nc = 1;
    // The count is held until the sky reading half an hour later. Both counts are corrected for
    // dead time before they are subtracted.
    read({lay2(1, 2, 20, 30, 1000), lay2(1, -1, 21, 0, 100), endOfNight});
    EXPECT_NEAR(dt.v(1, 1), 3.614392532, 1e-8);  // u(1) 0 + 11 - 2.5 log(dead 1000 - dead 100)
}

TEST_F(Reader, CountingModeStarBelowSkyEndsTheRun) {
    counting(1e-9);
    dt.nc = 1;
    // In counting mode a star below its sky stops the program, whereas in deflection mode the
    // record is only rejected and reading goes on.
    EXPECT_EQ(stopped({lay1(2, 20, 30, 0, {50, 0, 0}, {60, 0, 0}), endOfNight}), 1313);
    EXPECT_EQ(listing(), (Lines{"       Deflection of star   2 of       50.00000",
                                "       is smaller than sky reading of       60.00000", "       at       0.854167"}));
}

TEST_F(Reader, CountBeyondTheDeadTimeCorrectionIsRejected) {
    // n = N exp(dtc * n) has a solution only while dtc * N is at most 1 / e, about 0.368. A count
    // of 1000 with this coefficient gives 1, so no corrected count exists.
    counting(1e-3);
    dt.nc = 1;
    read({lay1(2, 20, 30, 0, {1000, 0, 0}, {}), endOfNight});
    EXPECT_EQ(dt.nm(1), 0);
    EXPECT_EQ(listing()[4], "       COUNT TOO HIGH FOR DEAD-TIME CORRECTION, IN RECORD");
}

// The echo of a layout-1 record of one passband (the others 0).
std::string echo1(int n, int h, int m, double d, double o) {
    return fmt("         %3d%3d%3d%9.5f%15.4f%15.4f%15.4f%15.4f%15.4f%15.4f", n, h, m, 0.0, d, 0.0, 0.0, o, 0.0, 0.0);
}

// Readings of one gain wait through the sky readings of another and are
// converted, in the order read, by the next sky reading of their own gain.
TEST_F(Reader, ReadingsWaitForTheSkyOfTheirOwnGain) {
    st->klice.k5k = 1;
    dt.nc = 1;
    // The gain-1 sky at 20:02 converts only the second star. The gain-2 sky at 20:05 then converts
    // both gain-2 stars that waited, 50 and 60. Its number is -2, so it is not only -1 that marks
    // a sky reading.
    read({lay2(1, 1, 20, 0, 250), lay2(1, 2, 20, 1, 130), lay2(1, -1, 20, 2, 110), lay2(1, 3, 20, 3, 260),
          lay2(1, -1, 20, 4, 105), lay2(1, -2, 20, 5, 220), lay2(1, 5, 20, 6, 370), endOfNight});
    ASSERT_EQ(dt.nm(1), 3);
    EXPECT_NEAR(dt.v(1, 1), 8.307196863, 1e-8);  // 1 + 11 - 2.5 log(50 - 20)
    EXPECT_NEAR(dt.v(2, 1), 7.747425011, 1e-8);  // 0 + 11 - 2.5 log(30 - 10)
    EXPECT_NEAR(dt.v(3, 1), 7.994850022, 1e-8);  // 1 + 11 - 2.5 log(60 - 20)
    EXPECT_EQ(dt.nk(3, 1), 3);
    EXPECT_EQ(listing(), block({"       NO SKY DEFLECTION AVAILABLE FOR GAIN  3 IN COLOUR 1",
                                "       STAR NO.   5 IN COLOUR 1 AT   0.83750 WITHOUT SKY READING, DROPPED"}));
}

TEST_F(Reader, NegativeCountsAreRejected) {
    // A dead-time coefficient of 3e-7 per integration time of 10 s: -1e8
    // counts would never leave the dead-time iteration.
    counting(3e-8);
    dt.nc = 1;
    // The record is put together by hand because -1e8 printed with three decimals needs 14 columns
    // and would shift the fields behind it. Without decimals it fills its ten columns exactly.
    const std::string huge = "    2 20 30    0.000-100000000" + fmt("%10.3f%10.3f%10.3f%10.3f%10.3f", 0.0, 0.0, 10.0, 0.0, 0.0);
    // Both kinds of negative count are covered, the star's in the first record and the sky's in
    // the second. The third shows that reading continues.
    read({huge, lay1(3, 20, 31, 0, {5000, 0, 0}, {-10, 0, 0}),
          lay1(5, 20, 32, 0, {5000, 0, 0}, {10, 0, 0}), endOfNight});
    ASSERT_EQ(dt.nm(1), 1);
    EXPECT_EQ(dt.nk(1, 1), 5);
    EXPECT_EQ(listing(), block({"       NEGATIVE COUNT, IN RECORD", echo1(2, 20, 30, -1e8, 10),
                                "       NEGATIVE COUNT, IN RECORD", echo1(3, 20, 31, 5000, -10)}));
    // Layout 2: a negative star count and a negative sky count.
    st->klice.k5k = 1;
    // A rejected sky reading must not be used: star 3 is converted with the sky of 100 that
    // follows it, and the -100 before it leaves no trace but its message.
    read({lay2(1, 2, 20, 30, -5000), lay2(1, -1, 20, 31, -100), lay2(1, 3, 20, 32, 5000), lay2(1, -1, 20, 33, 100),
          endOfNight});
    ASSERT_EQ(dt.nm(1), 1);
    EXPECT_EQ(dt.nk(1, 1), 3);
    EXPECT_EQ(listing(), block({"       NEGATIVE COUNT, IN RECORD", plus("1   2 20 30  0.00000     -5000.0000"),
                                "       NEGATIVE COUNT, IN RECORD", plus("1  -1 20 31  0.00000      -100.0000")}));
}

TEST_F(Reader, ReadingsBeyondTheNonLinearityCorrectionAreRejected) {
    // 1200 V: hnl = 1 / 45000, so x (1 - hnl x) is 0 at 45000 and negative above.
    st->dtc.hnl = 1 / (37.5 * 1200);
    // Five digits below the gain code let a deflection reach the limit of 45000: 145000 is gain 1
    // with reading 45000.
    st->mdig = 5;
    dt.nc = 1;
    // A sky of 46000 would be corrected to about -1022, and subtracting that would turn the star
    // of 50 into one of more than 1000. The limit is exclusive: a reading exactly at 1 / hnl,
    // corrected to 0, is rejected too.
    read({lay1(2, 20, 30, 0, {100050, 0, 0}, {46000, 0, 0}),  // sky beyond: a star of 50 would look bright
          lay1(3, 20, 31, 0, {150000, 0, 0}, {10, 0, 0}),     // star beyond
          lay1(5, 20, 32, 0, {145000, 0, 0}, {0, 0, 0}),      // star at 1 / hnl: corrected 0
          lay1(6, 20, 33, 0, {120000, 0, 0}, {10, 0, 0}), endOfNight});
    ASSERT_EQ(dt.nm(1), 1);
    EXPECT_EQ(dt.nk(1, 1), 6);
    // 20000 (1 - 20000 / 45000) - 10 (1 - 10 / 45000) = 11101.1133
    EXPECT_NEAR(dt.v(1, 1), 0.886583659, 1e-8);
    const std::string beyond = "       READING BEYOND THE NON-LINEARITY CORRECTION, IN RECORD";
    EXPECT_EQ(listing(), block({beyond, echo1(2, 20, 30, 100050, 46000), beyond, echo1(3, 20, 31, 150000, 10), beyond,
                                echo1(5, 20, 32, 145000, 0)}));
}

TEST_F(Reader, TimesFarFromTheNightAreRejected) {
    dt.nc = 1;
    std::string bigHours = lay1(2, 20, 30, 0, {110, 0, 0}, {}), seconds = lay1(3, 20, 30, 0, {110, 0, 0}, {});
    // Each replacement has the width of the field it overwrites, so the rest of the record is
    // still read from its own columns.
    bigHours.replace(5, 3, "9e9");
    seconds.replace(11, 9, "  9.9e+99");
    // 999 hours is about 41.6 days and beyond the limit. 14 h becomes 38 h by the rule for morning
    // hours and stays well within it.
    read({bigHours, seconds, lay1(5, 999, 0, 0, {110, 0, 0}, {}), lay1(6, 14, 0, 0, {110, 0, 0}, {}), endOfNight});
    ASSERT_EQ(dt.nm(1), 1);
    EXPECT_EQ(dt.nk(1, 1), 6);
    EXPECT_DOUBLE_EQ(dt.s(1, 1), hours(38));
    Lines l = listing();
    const std::string far = "       TIME MORE THAN 10 DAYS FROM THE NIGHT DATE, IN RECORD";
    EXPECT_EQ(blocks::count(l, far), 3);
    // Index 9 is the echo of the third message: four opening lines, then two lines for each
    // rejected record.
    EXPECT_EQ(l[9], echo1(5, 999, 0, 110, 0));
}

TEST_F(Reader, DeflectionWithoutGainsOrAboveSkyIsRejected) {
    dt.nc = 1;
    // Gain 3 lies within nkal but has a zero factor, so it counts as missing from the table.
    dt.ui.fill(0);
    read({lay1(2, 20, 30, 0, {305, 0, 0}, {1, 0, 0}), endOfNight});
    EXPECT_EQ(dt.nm(1), 0);
    EXPECT_EQ(listing()[4], "       NO VALUE FOR GAIN  3 IN TABLE OF GAINS, IN RECORD");
    dt.ui(1) = 1;
    // Gain 1 has a factor again, so the record gets as far as the comparison of the reading 5 with
    // the sky 6.
    read({lay1(2, 20, 30, 0, {105, 0, 0}, {6, 0, 0}), endOfNight});
    EXPECT_EQ(dt.nm(1), 0);
    EXPECT_EQ(listing()[4], "       STAR READING NOT ABOVE SKY READING, IN RECORD");
}

TEST_F(Reader, EachStarFollowedByItsSky) {
    st->klice.k5k = -4;
    st->mdig = 6;
    dt.nc = 1;
    dt.u(1) = 0;
    read({lay5(1, -1, 20, 0, 300),  // before any star
          lay5(1, 2, 20, 1, 5000), lay5(1, -1, 20, 2, 300),
          lay5(1, -1, 20, 3, 300),  // the star is already converted
          lay5(-1, 2, 20, 4, 5000), endOfNight});
    ASSERT_EQ(dt.nm(1), 1);
    EXPECT_NEAR(dt.v(1, 1), 1.819755355, 1e-8);  // 11 - 2.5 log(5000 - 300)
    const std::string unused = "       SKY READING WITHOUT STAR READING TO CORRECT, IN RECORD";
    // Counts of this layout are read as gain 1 by putting the code in front, 10^6 + 300, and the
    // echo shows that sum. The record with passband -1 is skipped without a message.
    EXPECT_EQ(listing(), block({unused, plus("  1   -1 20  0  0.00000   1000300.0000"), unused,
                                plus("  1   -1 20  3  0.00000   1000300.0000")}));
}

TEST_F(Reader, EachStarFollowedByItsSkyLeftPendingIsDropped) {
    st->klice.k5k = -4;
    st->mdig = 6;
    dt.nc = 2;
    // The star in passband 2 has no sky reading after it and is dropped at the end of the night.
    // This leaves 1 and 0 observations, so the night cannot be paired either.
    read({lay5(1, 2, 20, 1, 5000), lay5(1, -1, 20, 2, 300), lay5(2, 2, 20, 3, 5000), endOfNight});
    EXPECT_EQ(listing(), block({"       STAR NO.   2 IN COLOUR 2 AT   0.83542 WITHOUT SKY READING, DROPPED",
                                "       UNEQUAL NUMBER OF OBSERVATIONS IN V(  1), B(  0), U(  0) AND W(  0)"}) +
                             Lines{notPaired});
    EXPECT_TRUE(st->unpaired);
}

TEST_F(Reader, CountingModeEachStarFollowedByItsSkyUsesNoSky) {
    counting(5e-8);
    st->klice.k5k = -4;
    dt.nc = 1;
    // The star is converted as soon as it is read. The sky record after it finds no star waiting,
    // but in counting mode this is not an error.
    read({lay5(1, 2, 20, 1, 100000), lay5(1, -1, 20, 2, 300), endOfNight});
    EXPECT_NEAR(dt.v(1, 1), 6.494543970, 1e-8);  // 19 - 2.5 log(dead 100000), at once
    EXPECT_TRUE(listing().empty());
}

TEST_F(Reader, CountsOfGainOneInLayoutFive) {
    st->klice.k5k = 4;
    dt.nc = 1;
    // With mdig = 2 the count 51 becomes 151, gain 1 with reading 51, and 150 becomes 250, gain 2
    // with reading 50.
    read({lay5(1, -1, 20, 0, 1), lay5(1, 2, 20, 1, 51), lay5(1, 3, 20, 2, 150), endOfNight});
    ASSERT_EQ(dt.nm(1), 1);
    EXPECT_NEAR(dt.v(1, 1), 11 - 2.5 * std::log10(50.0), 1e-12);
    // A count of 10^mdig and more reads as gain 2, which has no sky reading.
    EXPECT_EQ(listing(), block({"       NO SKY DEFLECTION AVAILABLE FOR GAIN  2 IN COLOUR 1",
                                "       STAR NO.   3 IN COLOUR 1 AT   0.83472 WITHOUT SKY READING, DROPPED"}));
}

TEST_F(Reader, MoreObservationsThanTheTablesHold) {
    st->klice.k5k = -1;
    dt.nc = 1;
    // The night has one record more than the table has rows. The last one must stop the run
    // without being stored or counted.
    Lines night(korta::maxObs + 1, lay2(1, 1, 20, 0, 250));
    night.push_back(endOfNight);
    EXPECT_EQ(stopped(night), 13);
    EXPECT_EQ(dt.nm(1), korta::maxObs);
    EXPECT_EQ(listing(), Lines{"     Error 31   More than 100000 observations in passband 1 in one night"});
}

}  // namespace

// End-to-end: korta reads one night of each record layout, in deflection and
// in counting mode, with a table of program objects and listing level 0; the
// night's error block is compared line for line.
namespace {

// One run of the program: the key options, the records between the night's heading and its end
// mark, and the listing and exit status they must lead to.
struct Night {
    const char* name;
    int k5k;
    bool counting;
    int nc;
    Lines records;
    Lines expected;  // the error block and what follows it in the listing
    // A night that is read to its end gives 7. The night that stops with code 1313 gives 1313 %
    // 256 = 33, because only the low eight bits reach the caller.
    int status = 7;  // exit status: the stop code's low eight bits
};

// Control-file head and one block: key option 1 = 2 (no comparison
// differences), three gains, the layout, the table of objects from its file,
// listing level 0 (a nonzero twelfth field beside a blank eleventh).
Lines controlFile(const Night& n) {
    // The lines are read by position. After the head and the key options come the constants of
    // counting mode, if it is chosen, and then the gains.
    Lines c = {" 0 0 0", "night", "table", "list",
               blocks::key({2, n.counting ? 1 : 0, 0, 3, n.k5k, 0, 0, 1, 0, 0, 0, 10})};
    if (n.counting) {
        c.push_back("   0.00000   0.00000   0.00000   0.00000   0.00000   1.0E-09");
        c.push_back("   0.00000   0.00000   0.00000   0.00000   0.00000");
        c.push_back("   0.00000   0.00000   0.00000   0.00000   0.00000");
        // Counting mode takes one more line when there is a fourth passband. Without it the line
        // of gains would be read in its place.
        if (n.nc == 4) c.push_back("   0.00000   0.00000   0.00000   0.00000   0.00000");
    }
    c.push_back("   0.00000   1.00000   2.50000");
    return c;
}

// Type 1, with the HD number 100000 + n. The name comes last and is padded to 12 characters.
std::string object(int n, const char* name) {
    return fmt("%3d%2d%5.0f%3d%3d%3d%4s%3d%3d%7.3f%7.3f%7.3f%7.3f%10d%-12s", n, 1, 2000.0, 10 + n, 0, 0, "+20", 0, 0,
               5.0, 0.5, 0.1, 0.0, 100000 + n, name);
}

// Observatory 1 keeps local time one hour ahead of UT.
Lines run(const Night& n) {
    Dir d("night");
    d.put("ctl", controlFile(n));
    // Two title lines come first, then the date with the number of passbands and the observatory.
    // The records follow directly.
    Lines night = {"e2e night", "second title", fmt("15. 10 2015%2d 1", n.nc)};
    night.insert(night.end(), n.records.begin(), n.records.end());
    night.push_back(endOfNight);
    d.put("night", night);
    // Only objects 1 to 3 exist, so the running number 11 in the nights is the one reported as
    // missing. The number 0 ends the table.
    d.put("table", {object(1, "STAR ONE"), object(2, "STAR TWO"), object(3, "STAR THREE"), "  0"});
    // The name of the control file goes to the program on its standard input. All other file names
    // come from the control file.
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, n.status) << r.errors;
    return d.lines("list");
}

// The star number is part of the text, so this line fits only records with running number 11.
const std::string missing2 = "       STAR NO.  11, MISSING IN THE TABLE OF OBJECTS, IN RECORD";
const std::string colour = "       INADMISSIBLE COLOUR CODED IN RECORD";
const std::string gainCode = "       INADMISSIBLE GAIN CODE IN RECORD";
const std::string tooHigh = "       TOO HIGH GAIN, NOT AVAILABLE IN TABLE OF GAINS, IN RECORD";

// The table is built once, at the first call. Most nights mix accepted records with ones rejected
// for different reasons, in the order of their messages. In the deflection night of layout 2 a
// dropped V reading leaves counts of 1, 2 and 2, so the line on pairing follows its block.
const std::vector<Night>& nights() {
    static const std::vector<Night> all = {
        {"layout 1, deflection", 0, false, 3,
         {lay1(2, 20, 30, 0, {305.5, 210, 120}, {0.5, 1, 2}), lay1(11, 20, 31, 0, {305.5, 210, 120}, {0.5, 1, 2}),
          lay1(1, 20, 32, 0, {99, 210, 120}, {0.5, 1, 2}), lay1(3, 20, 33, 0, {305.5, 412, 120}, {0.5, 1, 2})},
         block({missing2,
                "          11 20 31  0.00000       305.5000       210.0000       120.0000         0.5000         "
                "1.0000         2.0000",
                gainCode,
                "           1 20 32  0.00000        99.0000       210.0000       120.0000         0.5000         "
                "1.0000         2.0000",
                tooHigh,
                "           3 20 33  0.00000       305.5000       412.0000       120.0000         0.5000         "
                "1.0000         2.0000"})},
        {"layout 1, counting", 0, true, 3,
         {lay1(2, 20, 30, 0, {1000, 2000, 3000}, {10, 20, 30}), lay1(-1, 20, 31, 0, {1000, 2000, 3000}, {10, 20, 30})},
         block({"       STAR NO.  -1, MISSING IN THE TABLE OF OBJECTS, IN RECORD",
                "          -1 20 31  0.00000      1000.0000      2000.0000      3000.0000        10.0000        "
                "20.0000        30.0000"})},
        {"layout 1, counting, star below sky", 0, true, 3,
         {lay1(11, 20, 30, 0, {1000, 2000, 3000}, {10, 20, 30}), lay1(2, 20, 31, 0, {1000, 2000, 3000}, {10, 2500, 30})},
         opening + Lines{missing2,
               "          11 20 30  0.00000      1000.0000      2000.0000      3000.0000        10.0000        "
               "20.0000        30.0000",
               "       Deflection of star   2 of     2000.00400", "       is smaller than sky reading of     2500.00625",
               "       at       0.813194"},
         1313 % 256},
        {"layout 2, deflection", 1, false, 3,
         {lay2(1, -1, 20, 0, 201), lay2(1, 1, 20, 1, 250), lay2(2, 1, 20, 2, 250), lay2(3, 1, 20, 3, 250),
          lay2(2, -1, 20, 4, 201), lay2(3, -1, 20, 5, 201), lay2(4, 1, 20, 6, 250), lay2(1, 2, 20, 10, 340),
          lay2(2, 2, 20, 11, 250), lay2(3, 2, 20, 12, 250)},
         block({colour, plus("4   1 20  6  0.00000       250.0000"),
                     "       NO SKY DEFLECTION AVAILABLE FOR GAIN  3 IN COLOUR 1",
                     "       STAR NO.   2 IN COLOUR 1 AT   0.79861 WITHOUT SKY READING, DROPPED",
                     "       UNEQUAL NUMBER OF OBSERVATIONS IN V(  1), B(  2), U(  2) AND W(  0)"}) + Lines{notPaired}},
        {"layout 2, counting", 1, true, 3,
         {lay2(1, -1, 20, 0, 100), lay2(2, -1, 20, 0, 100), lay2(3, -1, 20, 0, 100), lay2(1, 1, 20, 5, 1000),
          lay2(2, 1, 20, 6, 1000), lay2(3, 1, 20, 7, 1000), lay2(1, 11, 20, 8, 1000), lay2(0, 1, 20, 9, 1000)},
         block({missing2, plus("1  11 20  8  0.00000      1000.0000"), colour,
                plus("0   1 20  9  0.00000      1000.0000")})},
        {"layout 3, deflection", 2, false, 3,
         {lay3(1, 20, 0, {"1A", "1B", "1C"}, {10, 20, 30}, {1, 1, 1}), lay3(2, 20, 1, {"1b", "1A", "1A"}, {10, 20, 30}, {}),
          lay3(3, 20, 2, {"1A", "2A", "1A"}, {10, 20, 30}, {}), lay3(11, 20, 3, {"1A", "1A", "1A"}, {10, 20, 30}, {})},
         block({gainCode, plus("  2 20  1 1b  10. 1A  20. 1A  30.   0.   0.   0."), tooHigh,
                plus("  3 20  2 1A  10. 2A  20. 1A  30.   0.   0.   0."), missing2,
                plus(" 11 20  3 1A  10. 1A  20. 1A  30.   0.   0.   0.")})},
        {"layout 3, counting", 2, true, 3,
         {lay3(1, 20, 0, {"  ", "  ", "  "}, {100, 200, 300}, {1, 1, 1}),
          lay3(11, 20, 3, {"  ", "  ", "  "}, {100, 200, 300}, {1, 1, 1})},
         block({missing2, plus(" 11 20  3    100.    200.    300.   1.   1.   1.")})},
        {"layout 4, deflection", 3, false, 1,
         {lay4(-5, 20, 0, -1, 10, 1), lay4(1, 20, 1, 0, 10, 1), lay4(2, 20, 2, -1, 10, 1), lay4(3, 20, 3, 3, 10, 1)},
         block({gainCode,
                "           2 20  2  0.00000        10.0000         0.0000         0.0000         1.0000         "
                "0.0000         0.0000",
                tooHigh,
                "           3 20  3  0.00000        10.0000         0.0000         0.0000         1.0000         "
                "0.0000         0.0000"})},
        {"layout 4, counting without sky", -3, true, 1,
         {lay4(-5, 20, 0, 0, 10, 1), lay4(1, 20, 1, 0, 10, 1), lay4(11, 20, 2, 0, 10, 1)},
         block({missing2, "          11 20  2  0.00000        10.0000         0.0000         0.0000         1.0000"
                          "         0.0000         0.0000"})},
        {"layout 5, deflection", 4, false, 1,
         {lay5(1, -1, 20, 0, 1), lay5(1, 1, 20, 1, 51), lay5(-1, 11, 20, 1, 51), lay5(1, 2, 20, 2, 150)},
         block({"       NO SKY DEFLECTION AVAILABLE FOR GAIN  2 IN COLOUR 1",
                "       STAR NO.   2 IN COLOUR 1 AT   0.79306 WITHOUT SKY READING, DROPPED"})},
        {"layout 5, counting", 4, true, 1,
         {lay5(1, -1, 20, 0, 10), lay5(1, 1, 20, 1, 510), lay5(-1, 11, 20, 1, 51), lay5(1, 11, 20, 2, 150),
          lay5(2, 1, 20, 3, 150)},
         block({missing2, plus("  1   11 20  2  0.00000       150.0000"), colour,
                plus("  2    1 20  3  0.00000       150.0000")})},
    };
    return all;
}

TEST(KortaNight, ErrorBlockOfEveryLayout) {
    for (const Night& n : nights()) {
        // Names the night in a failure message, since all nights run through the same checks.
        SCOPED_TRACE(n.name);
        // Only as many lines as expected are compared, cut to the listing's own length, so a
        // listing that is too short fails the comparison instead of being read past its end.
        Lines l = run(n);
        // Level 0 lists nothing before the night's errors.
        EXPECT_EQ(Lines(l.begin(), l.begin() + std::min(l.size(), n.expected.size())), n.expected);
        // A night read to its end must list nothing more than its errors. The length is not
        // checked for the night that stops the run.
        if (n.status == 7) {
            EXPECT_EQ(l.size(), n.expected.size());
        }
    }
}

}  // namespace
