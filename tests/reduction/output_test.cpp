// The night's output: night code, per-object listing blocks and archive data
// records, from a night filled in by hand.  The observatory stands at the
// north pole, so an object's air mass follows from its declination alone:
// declination 90 degrees gives 1, sin d = 1/3 gives sec z = 3 and 2.9784002.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "blocks.h"
#include "output.h"
#include "runner.h"

namespace {

using testrun::Dir;
using blocks::Lines;
using blocks::operator+;

// Declinations are in radians. At the pole the altitude equals the declination, so pi / 2 puts an
// object overhead and a negative value puts it below the horizon.
const double zenith = std::asin(1.0);
const double secThree = std::asin(1.0 / 3.0);
const double belowHorizon = -0.5;

// One row of the object table: l is its index there, dec is in radians, and c1 to c4 are the
// catalogue magnitudes that the "Mean-standard" lines subtract.
struct Object {
    int l, type, hd;
    const char* name;
    double dec;
    double c1, c2, c3, c4;
};

// Each test fills the state through archives(), object() and obs(), calls run() and then compares
// files. archives() must come before run(), because it sets the archive counts and opens the files
// that nightOutput writes.
class Output : public ::testing::Test {
protected:
    Dir dir{"output"};
    std::unique_ptr<korta::State> st = std::make_unique<korta::State>();
    std::unique_ptr<rec::Files> io = std::make_unique<rec::Files>();

    void SetUp() override {
        korta::State& s = *st;
        s.time.ss = 1;
        s.time.cs = 0;
        // Observation times are fractions of a day added to this date: 0.25 becomes 2457000.7500
        // in the listing and 57000.7500, less 2400000, in the archives.
        s.time.geo = 2457000.5;
        // Local time is UT less pas hours, so an observation at 0.25 day, 6 h UT, is listed at 5
        // h.
        s.data.pas = 1.0;
        s.nobs = 12;
        s.kl6 = 0;
        s.klice.k9k = 112;
        s.klice.k1k = 1;
        s.klice.k11k = 3;
        s.msys = 3;
        s.kobs3(1) = 12;
        s.kobs3(2) = 345;
        s.kobs3(3) = 6;
        // The three kobs3 parts joined as 12 * 1000000 + 345 * 1000 + 6, which is the number
        // expected in the archive records.
        s.kobs = 12345006;
        // The range starts inverted, so the first call of object() sets nmin and further calls
        // widen the range.
        s.data.nmin = 999;
        s.data.nmax = 1;
        s.data.nc = 3;
        io->createNew(korta::unit::list, dir.file("list"));
    }
    // Each argument is 0 or 1. An archive that is not asked for is not created at all, so its
    // count in the state must be 0 as well.
    void archives(int diff, int sky) {
        st->nfil1 = diff;
        st->nfil2 = sky;
        st->nfil = diff + sky;
        if (diff) io->createNew(korta::unit::diff, dir.file("diff"));
        if (sky) io->createNew(korta::unit::sky, dir.file("sky"));
    }
    void object(const Object& o) {
        korta::State& s = *st;
        s.data.nt(o.l) = static_cast<std::int16_t>(o.type);
        s.data.hd(o.l) = o.hd;
        // Twelve extra blanks keep the three substr calls within the string for a name of any
        // length. "COMP A" is stored as "COMP", " A  " and four blanks.
        std::string name = std::string(o.name) + std::string(12, ' ');
        for (int w = 1; w <= 3; ++w) s.hvz(o.l, w) = korta::Word4(name.substr(4 * (w - 1), 4));
        s.d(o.l) = o.dec;
        s.hjd(o.l) = 2457000.5;
        const double c[4] = {o.c1, o.c2, o.c3, o.c4};
        for (int j = 1; j <= 4; ++j) s.data.c(j, o.l) = c[j - 1];
        s.data.nmin = std::min(s.data.nmin, o.l);
        s.data.nmax = std::max(s.data.nmax, o.l);
    }
    // Observation of object l at time t in every passband, with its
    // magnitudes, comparison and differences.
    void obs(int l, double t, std::vector<double> v, int comp = 0, std::vector<float> d = {}) {
        korta::data& dt = st->data;
        // Only the count of passband 1 is raised. All four passbands share the row i, the time t
        // and the object l.
        int i = ++dt.nm(1);
        // resize keeps the values given and pads up to four, so a test names only the passbands it
        // is about.
        v.resize(4, 4e8);
        d.resize(4, 0);
        for (int j = 1; j <= 4; ++j) {
            dt.s(i, j) = t;
            dt.v(i, j) = v[j - 1];
            dt.nk(i, j) = l;
            st->vd(i, j) = d[j - 1];
        }
        // comp is the index of the comparison object, not of an observation. 0 stands for no
        // comparison.
        st->ncomp(i) = static_cast<std::int16_t>(comp);
        ++dt.nh(l, 1);
    }
    void run() { korta::nightOutput(*st, *io); }
    // The Files object is destroyed before the file is read back, so what it wrote is complete. io
    // is null afterwards: further files are read with dir.lines, and another run() first needs new
    // Files.
    Lines file(const char* name) {
        io.reset();
        return dir.lines(name);
    }
};

// The catalogue values 7.0, 7.5 and 7.6 matter for other objects too: a listed magnitude "through
// the comparison" is one of these plus the difference.
const Object compA{1, 2, 1001, "COMP A", secThree, 7.0, 7.5, 7.6, 0};
const Object progP{2, 1, 2002, "PROGRAM P", zenith, 9.0, 9.8, 10.1, 0};

const std::string stars(34, '*');
const std::string ubvTitles =
    "     Local time      JD hel         V        B        U       B-V      U-B       X      V dif   B-V dif  U-B "
    "dif     DX   HD comp";

// The eight heading lines of an object of a UBV night.
Lines heading(const std::string& nameAndHd) {
    const std::string frame = std::string(40, ' ') + stars;
    return {"", "", frame, std::string(43, ' ') + nameAndHd, frame, "", ubvTitles, "        h      m"};
}

TEST(NightCode, DigitsFromObservatoryExtinctionAndKeyOptionNine) {
    // The code is nobs * 10000 + a digit * 1000 + k9k. The digit is 1 for kl6 = 0, 0 for kl6 = 1,
    // and kl6 itself for 2 and 3. For example 12, 0, 112 gives 120000 + 1000 + 112 = 121112.
    struct Case {
        int nobs, kl6, k9k, code;
    };
    auto st = std::make_unique<korta::State>();
    for (const Case& c : {Case{12, 0, 112, 121112}, Case{3, 1, 5, 30005}, Case{1, 2, 0, 12000},
                          Case{20, 3, 999, 203999}, Case{0, 1, 10, 10}}) {
        st->nobs = c.nobs;
        st->kl6 = c.kl6;
        st->klice.k9k = c.k9k;
        EXPECT_EQ(korta::nightCode(*st), c.code) << c.nobs << " " << c.kl6 << " " << c.k9k;
    }
}

// A differential night of three passbands with both archives, listing level 3.
TEST_F(Output, DifferentialNightOfThreePassbands) {
    archives(1, 1);
    object(compA);
    object(progP);
    obs(1, 0.25, {7.01, 7.52, 7.63});
    obs(2, 0.30, {9.10, 9.96, 10.30}, 1, {2.08F, 2.42F, 2.68F});
    obs(1, 0.35, {7.03, 7.54, 7.61});
    run();
    // nightOutput replaces key option 9 in the state by the packed night code.
    EXPECT_EQ(st->klice.k9k, 121112);
    EXPECT_EQ(st->kl9, 12);
    // Records are grouped by object and not by time: both observations of object 1 precede that of
    // object 2, although the latter was made between them.
    EXPECT_EQ(file("sky"), (Lines{
                               "   1001 57000.7500  12345006  121112  7.010  7.520  7.630 2.978  0.000      0",
                               "   1001 57000.8500  12345006  121112  7.030  7.540  7.610 2.978  0.000      0",
                               "   2002 57000.8000  12345006  121112  9.100  9.960 10.300 1.000  0.000      0",
                           }));
    // The last two fields are the air mass less that of the comparison, 1 - 2.978 = -1.978, and
    // the comparison's HD number. All-sky records have 0 in both.
    EXPECT_EQ(dir.lines("diff"),
              Lines{"   2002 57000.8000  12345006  121112  2.080  2.420  2.680 1.000 -1.978   1001"});
    // For COMP A the rms of V is 0.02 / sqrt(2) = 0.014 and its mean less the catalogue 7.02 -
    // 7.00 = 0.020. For PROGRAM P the V dif is 7.0 + 2.08 = 9.080 and the B-V dif (7.5 + 2.42) -
    // 9.08 = 0.840. A single observation gets no mean and rms lines.
    Lines expected = heading("COMP A         (HD   1001)") + Lines{
        "      5.   0.00   2457000.7500    7.010    7.520    7.630    0.510    0.110    2.978",
        "      7.  24.00   2457000.8500    7.030    7.540    7.610    0.510    0.070    2.978",
        "",
        "       Mean:      2457000.8000    7.020    7.530    7.620    0.510    0.090",
        "    rms error:                    0.014    0.014    0.014    0.000    0.028",
        "  Mean-standard:                  0.020    0.030    0.020    0.010   -0.010",
    } + heading("PROGRAM P      (HD   2002)") + Lines{
        "      6.  12.00   2457000.8000    9.100    9.960   10.300    0.860    0.340    1.000    9.080    0.840    "
        "0.360   -1.978    1001",
        "  Mean-standard:                  0.100    0.160    0.200    0.060    0.040             0.080    0.040    "
        "0.060",
    };
    EXPECT_EQ(dir.lines("list"), expected);
}

// Four passbands (uvby): 84-column records; key option 9 below 10 writes no
// all-sky records; two observations give mean and rms lines of both forms.
TEST_F(Output, FourPassbandsWriteEightyFourColumns) {
    archives(1, 1);
    st->nobs = 3;
    st->kl6 = 1;
    st->klice.k9k = 5;
    st->data.nc = 4;
    object(compA);
    object({2, 1, 2002, "PROGRAM P", zenith, 9.0, 9.8, 10.1, 10.5});
    obs(2, 0.25, {9.0, 9.8, 10.1, 10.5}, 1, {2.0F, 2.5F, 3.0F, 3.5F});
    obs(2, 0.50, {9.2, 9.8, 10.1, 10.5}, 1, {2.2F, 2.5F, 3.0F, 3.5F});
    // Level 2 leaves the object blocks out of the listing, which level 3 writes.
    st->klice.k11k = 2;
    run();
    EXPECT_EQ(st->klice.k9k, 30005);
    EXPECT_EQ(file("diff"),
              (Lines{"   2002 57000.7500  12345006   30005  2.000  2.500  3.000  3.500 1.000 -1.978   1001",
                     "   2002 57001.0000  12345006   30005  2.200  2.500  3.000  3.500 1.000 -1.978   1001"}));
    EXPECT_TRUE(dir.lines("sky").empty());
    EXPECT_TRUE(dir.lines("list").empty());
}

TEST_F(Output, SummaryLinesOfFourPassbands) {
    archives(0, 0);
    st->data.nc = 4;
    object(compA);
    object({2, 1, 2002, "PROGRAM P", zenith, 9.0, 9.8, 10.1, 10.5});
    obs(2, 0.25, {9.0, 9.8, 10.1, 10.5}, 1, {2.0F, 2.5F, 3.0F, 3.5F});
    obs(2, 0.50, {9.2, 9.8, 10.1, 10.5}, 1, {2.2F, 2.5F, 3.0F, 3.5F});
    run();
    Lines l = file("list");
    // Eight heading lines, two observations, a blank line, mean, rms and mean less standard. The
    // comparison object has no observations and so gets no block.
    ASSERT_EQ(l.size(), 14u);
    EXPECT_EQ(l[6],
              "     Local time      JD hel         V        b        u        v       b-y      u-b      u-v       X      "
              "V dif   b-y dif  u-b dif  u-v dif     DX   HD comp");
    // Through the comparison (catalogue 7.0, 7.5, 7.6, 0): V, b-y, u-b and u-v.
    EXPECT_EQ(l[8],
              "      5.   0.00   2457000.7500    9.000    9.800   10.100   10.500    0.800    0.300   -0.400    1.000    "
              "9.000    1.000    0.600    7.100   -1.978    1001");
    // The V difference of 2.2 raises V dif to 7.0 + 2.2 = 9.2 and so lowers b-y dif to 10.0 - 9.2
    // = 0.8, while u-b and u-v, which do not use V, stay as they were.
    EXPECT_EQ(l[9],
              "     11.   0.00   2457001.0000    9.200    9.800   10.100   10.500    0.600    0.300   -0.400    1.000    "
              "9.200    0.800    0.600    7.100   -1.978    1001");
    EXPECT_EQ(l[10], "");
    EXPECT_EQ(l[11],
              "       Mean:      2457000.8750    9.100    9.800   10.100   10.500    0.700    0.300   -0.400             "
              "9.100    0.900    0.600    7.100");
    EXPECT_EQ(l[12],
              "    rms error:                    0.141    0.000    0.000    0.000    0.141    0.000    0.000             "
              "0.141    0.141    0.000    0.000");
    // The colours are compared with catalogue colours: u-v dif is 7.1 - (10.1 - 10.5) = 7.500, and
    // the directly measured b-y is 0.7 - 0.8 = -0.100.
    EXPECT_EQ(l[13],
              "  Mean-standard:                  0.100    0.000    0.000    0.000   -0.100    0.000    0.000             "
              "0.100    0.100    0.300    7.500");
}

// Values that do not fit their fields are archived as the not-measured mark;
// a two-passband night writes the mark in channel 3.
TEST_F(Output, ValuesBeyondTheirFieldsAreArchivedAsTheMark) {
    archives(1, 1);
    st->data.nc = 2;
    st->klice.k11k = 0;
    object(compA);
    object(progP);
    obs(1, 0.25, {7.0, 7.5, 1e8});
    obs(2, 0.25, {123.4, NAN, 1e8}, 1, {-123.4F, INFINITY});
    // The limit itself is out of range and the values just inside it are kept: -99.999 becomes the
    // mark, while -99.9989 is rounded to -99.999 and written.
    obs(2, 0.25, {-99.999, 9.9, 1e8}, 1, {99.9989F, -99.9989F});
    run();
    EXPECT_EQ(file("sky"), (Lines{
                               "   1001 57000.7500  12345006  121112  7.000  7.500 99.999 2.978  0.000      0",
                               "   2002 57000.7500  12345006  121112 99.999 99.999 99.999 1.000  0.000      0",
                               "   2002 57000.7500  12345006  121112 99.999  9.900 99.999 1.000  0.000      0",
                           }));
    // A negative value with two digits before the point fills all seven columns of its field, so
    // no blank separates it from the field before.
    EXPECT_EQ(dir.lines("diff"), (Lines{
                                     "   2002 57000.7500  12345006  121112 99.999 99.999 99.999 1.000 -1.978   1001",
                                     "   2002 57000.7500  12345006  121112 99.999-99.999 99.999 1.000 -1.978   1001",
                                 }));
    EXPECT_TRUE(dir.lines("list").empty());
}

// An object below the horizon has no air mass: the mark in both archives,
// also for the air-mass difference, and a line in the listing.
TEST_F(Output, AirMassBelowTheHorizon) {
    archives(1, 1);
    st->klice.k11k = 0;
    object(compA);
    object({2, 1, 2002, "LOW STAR", belowHorizon, 9.0, 9.8, 10.1, 0});
    obs(2, 0.25, {9.1, 9.9, 10.2}, 1, {2.1F, 2.4F, 2.6F});
    run();
    // The mark fills the six columns of the air-mass field and follows the last magnitude without
    // a blank.
    EXPECT_EQ(file("sky"), Lines{"   2002 57000.7500  12345006  121112  9.100  9.900 10.20099.999  0.000      0"});
    EXPECT_EQ(dir.lines("diff"),
              Lines{"   2002 57000.7500  12345006  121112  2.100  2.400  2.60099.999 99.999   1001"});
    // These errors are listed although the listing level is 0. The air mass is reported once, even
    // though both archives take the mark for it.
    EXPECT_EQ(dir.lines("list"),
              (Lines{"     Error 52   Air mass of LOW STAR     at reduced HJD 57000.7500 cannot be written; 99.999 is "
                     "archived",
                     "     Error 52   Air-mass difference of LOW STAR     at reduced HJD 57000.7500 cannot be written; "
                     "99.999 is archived"}));
}

// A key option 9 of 1000 or more cannot be packed into the night code.
TEST_F(Output, KeyOptionNineAbove999IsRejected) {
    archives(1, 1);
    st->klice.k9k = 1200;
    object(compA);
    object(progP);
    obs(1, 0.25, {7.0, 7.5, 7.6});
    obs(2, 0.30, {9.1, 9.9, 10.2}, 1, {2.1F, 2.4F, 2.6F});
    run();
    EXPECT_TRUE(file("sky").empty());
    EXPECT_TRUE(dir.lines("diff").empty());
    Lines l = dir.lines("list");
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0],
              "     Error 51   Key option 9 is  1200, more than 999, which the night code cannot hold; no archive data "
              "records are written for the night");
    // The error line is followed by the usual blocks of two objects, each with eight heading
    // lines, one observation and one mean-standard line: 1 + 2 * 10.
    EXPECT_EQ(l.size(), 21u);
}

// A night of all-sky photometry: all-sky records only and the short lines;
// in a differential night a comparison object gets the short line and no
// differential record.
TEST_F(Output, AllSkyNightAndComparisonObservations) {
    for (int k1k : {2, 1}) {
        SCOPED_TRACE(k1k);
        // The second pass must start from nothing: old files are removed, and state and Files are
        // made anew because file() has released io. SetUp then fills the state and opens the
        // listing again.
        std::remove(dir.file("sky").c_str());
        std::remove(dir.file("diff").c_str());
        std::remove(dir.file("list").c_str());
        st = std::make_unique<korta::State>();
        io = std::make_unique<rec::Files>();
        SetUp();
        st->klice.k1k = k1k;
        archives(1, 1);
        object(compA);
        object(progP);
        obs(1, 0.25, {7.0, 7.5, 7.6});
        obs(2, 0.25, {9.1, 9.9, 10.2}, 1, {2.1F, 2.4F, 2.6F});
        run();
        EXPECT_EQ(file("sky").size(), 2u);
        // Object 2 carries a comparison and differences in both passes, so it is key option 1
        // alone that suppresses the differential record.
        EXPECT_EQ(dir.lines("diff").size(), k1k == 2 ? 0u : 1u);
        Lines l = dir.lines("list");
        ASSERT_EQ(l.size(), 20u);
        EXPECT_EQ(l[8], "      5.   0.00   2457000.7500    7.000    7.500    7.600    0.500    0.100    2.978");
        EXPECT_EQ(l[18].size(), k1k == 2 ? 84u : 128u);
        EXPECT_EQ(l[19].size(), k1k == 2 ? 75u : 111u);
    }
}

}  // namespace
