// Nightly extinction solution: synthetic nights made from chosen k',
// zero points and time terms (exact instrumental magnitudes at the air masses
// of the night's geometry) give back the chosen coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "astro.h"
#include "extinction.h"
#include "runner.h"

namespace {

using korta::State;
using Lines = std::vector<std::string>;

// The coefficients a synthetic night is made from.
struct Truth {
    int nc = 3;
    int k1k = 0;
    int k5k = 1;
    int k6k = 0;
    double g0[5] = {0, 3.12, 2.71, 4.25, 1.93};
    double g1[5] = {0, 0.213, 0.331, 0.584, 0.412};
    double gt[6][5] = {};  // gt[k][c]: time term k of channel c
    double h[25] = {};
};

// Five stars of a table of objects: catalogue values V, B, U, fourth.
const double catalogue[6][5] = {{},
                                {0, 5.10, 5.75, 6.02, 5.40},
                                {0, 6.33, 6.41, 6.30, 6.38},
                                {0, 4.87, 6.02, 7.10, 5.51},
                                {0, 7.02, 7.55, 7.71, 7.28},
                                {0, 5.64, 5.60, 5.35, 5.61}};
// Right ascension (h) and declination (deg): well up during the night below.
const double position[6][2] = {{}, {6.5, 45}, {7.0, 60}, {5.5, 70}, {6.8, 35}, {6.0, 50}};

constexpr double rad = 0.017453292519943295;

struct Synthetic {
    std::unique_ptr<State> st = std::make_unique<State>();
    testrun::Dir dir{"extinction"};
    rec::Files io;

    Synthetic() {
        io.createNew(korta::unit::list, dir.file("list"));
        io.createNew(korta::unit::extf, dir.file("ext"));
        korta::time& tm = st->time;
        tm.geo = 2451544.5;
        tm.dat = (tm.geo - 2415020.3135) / 365.24219;
        tm.ss = std::sin(49.9 * rad);
        tm.cs = std::cos(49.9 * rad);
        tm.delka = 0.04;
        st->nfil3 = 1;
        st->msys = 3;
        for (int i = 1; i <= 5; ++i) {
            for (int c = 1; c <= 4; ++c) st->data.c(c, i) = catalogue[i][c];
            st->a(i) = position[i][0] * 15 * rad;
            st->d(i) = position[i][1] * rad;
            st->data.hd(i) = 1000 + i;
            st->data.nt(i) = 4;
        }
    }

    // n observations, star after star, from 17 h to 5 h UT; stars whose
    // number is in standards are standard stars.
    void make(const Truth& tr, int n, std::vector<int> standards = {}, int stars = 5) {
        korta::data& dt = st->data;
        st->klice.k1k = tr.k1k;
        st->klice.k5k = tr.k5k;
        st->klice.k6k = tr.k6k;
        dt.nc = tr.nc;
        for (int i = 1; i <= 24; ++i) st->h(i) = tr.h[i];
        for (int i : standards) dt.nt(i) = 7;
        double first = 0.72, last = 1.2;
        dt.stred = (first + last) / 2;
        dt.nmin = 999;
        dt.nmax = 1;
        for (int j = 1; j <= n; ++j) {
            int i = 1 + (j - 1) % stars;
            double t = n > 1 ? first + (last - first) * (j - 1) / (n - 1) : first;
            dt.nmin = std::min(dt.nmin, i);
            dt.nmax = std::max(dt.nmax, i);
            for (int c = 1; c <= tr.nc; ++c) {
                dt.nk(j, c) = i;
                dt.s(j, c) = t + 0.004 * (c - 1);
                ++dt.nh(i, c);
            }
            observe(tr, j, i);
        }
        for (int c = 1; c <= tr.nc; ++c) dt.nm(c) = n;
    }

    // Instrumental magnitudes of observation j of star i: catalogue values
    // through the colour terms, the second-order term at the chosen k', and
    // the night's extinction with its time terms.
    void observe(const Truth& tr, int j, int i) {
        korta::data& dt = st->data;
        double X[5], tau[5];
        for (int c = 1; c <= 4; ++c) {
            int at = tr.nc == 1 ? 1 : (std::abs(tr.k5k) % 3 == 1 && c <= tr.nc) ? c : 2;
            double t = dt.s(j, at);
            EXPECT_TRUE(korta::hmota(st->time, st->a(i), st->d(i), st->time.geo + t));
            X[c] = st->time.air;
            EXPECT_GT(X[c], 1.0);
            EXPECT_LT(X[c], 3.0);
            tau[c] = t - dt.stred;
        }
        const double* cat = catalogue[i];
        double q11 = cat[2] - cat[1], q12 = cat[3] - cat[2];
        double colour[5] = {0, q11, q12, q11 * q11, q11 * q11 * q11};
        // A channel the night lacks takes part with the k' it carries.
        double g1[5];
        for (int c = 1; c <= 4; ++c) g1[c] = c <= tr.nc ? tr.g1[c] : dt.g1(c);
        double d21 = g1[2] - g1[1], d32 = g1[3] - g1[2];
        double u[5] = {0, X[1] * d21, X[2] * d21, X[3] * d32, X[4] * d32};
        double base[5] = {0, q11, q11, q12, q12};
        for (int c = 1; c <= tr.nc; ++c) {
            double k = tr.g1[c], drift = 0, p = 1;
            for (int n = 1; n <= 5; ++n) {
                p *= tau[c];
                if (tr.k6k > 99) k += tr.gt[n][c] * p;
                else drift += tr.gt[n][c] * p;
            }
            const double* r = tr.h + 6 * (c - 1);
            double v = tr.g0[c] + k * X[c] + drift;
            if (tr.k1k == 3) {
                double e = tr.g1[1] * X[1];
                v += r[1] * q11 + r[5] * e * (q11 + e / 2);
            } else {
                v += cat[c] + r[5] * u[c] * (base[c] + u[c] / 2);
                for (int n = 1; n <= 4; ++n) v += r[n] * colour[n];
            }
            dt.v(j, c) = v;
        }
    }

    // Runs the night step; the stop code, or 0.
    int reduce() {
        try {
            korta::nightExtinction(*st, io);
        } catch (const rec::Stop& s) {
            return s.code;
        }
        return 0;
    }

    Lines listing() {
        io.close(korta::unit::list);
        return dir.lines("list");
    }
    Lines records() {
        io.close(korta::unit::extf);
        return dir.lines("ext");
    }
};

bool contains(const Lines& l, const Lines& block) {
    for (std::size_t i = 0; i + block.size() <= l.size(); ++i)
        if (Lines(l.begin() + i, l.begin() + i + block.size()) == block) return true;
    return false;
}

bool mentions(const Lines& l, const std::string& text) {
    for (const std::string& s : l)
        if (s.find(text) != std::string::npos) return true;
    return false;
}

// Second-order and colour terms of a UBV(R) night.
void colourTerms(Truth& tr) {
    const double h[25] = {0,     0.031, -0.012, 0.01, 0.002, -0.04, 0,   // V
                          0.12,  0.02,  0,      0,    -0.03, 0,          // B
                          0.05,  0.08,  0,      0,    -0.02, 0,          // U
                          -0.06, 0.015, 0,      0,    -0.01, 0};         // fourth
    for (int i = 0; i < 25; ++i) tr.h[i] = h[i];
}

}  // namespace

// One synthetic night per model of key option 6 and passband count; every
// coefficient the model solves comes back, and what it keeps fixed stays.
TEST(Extinction, ModelsGiveBackTheChosenCoefficients) {
    struct Case {
        const char* what;
        int k6k, nc, k5k;
        bool colour;     // colour and second-order terms (k' iterated through them)
        double gt[6];    // time terms, the same for every channel
        bool perChannel; // time terms differ by channel
    };
    const Case cases[] = {
        {"straight lines, three passbands", 0, 3, 1, true, {}, false},
        {"straight lines, four passbands at one time", 0, 4, 0, true, {}, false},
        {"straight line, one passband", 0, 1, 0, true, {}, false},
        {"k' fixed, three passbands", 1, 3, 1, true, {}, false},
        {"linear drift, three passbands", 10, 3, 1, true, {0, 0.082}, false},
        {"linear drift, k' fixed, four passbands", 11, 4, 4, true, {0, -0.05}, false},
        {"quadratic drift, four passbands", 20, 4, 1, true, {0, 0.06, -0.4}, false},
        {"quadratic drift, k' fixed, three passbands", 21, 3, 2, true, {0, 0.03, 0.7}, false},
        {"quadratic drift, one passband", 20, 1, 0, true, {0, 0.06, -0.4}, false},
        {"k' linear in time", 100, 3, 1, false, {0, 0.11}, true},
        {"k' quadratic in time", 200, 4, 1, false, {0, 0.11, -0.3}, true},
        {"k' cubic in time", 300, 3, 0, false, {0, 0.11, -0.3, 0.9}, true},
        {"k' quartic in time", 400, 4, 1, false, {0, 0.11, -0.3, 0.9, 2.0}, true},
        {"k' quintic in time", 500, 4, 1, false, {0, 0.11, -0.3, 0.9, 2.0, -6.0}, true},
        {"k' quintic in time, labelled fixed", 501, 1, 0, false, {0, 0.11, -0.3, 0.9, 2.0, -6.0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Truth tr;
        tr.k6k = c.k6k;
        tr.nc = c.nc;
        tr.k5k = c.k5k;
        if (c.colour) colourTerms(tr);
        for (int k = 1; k <= 5; ++k)
            for (int ch = 1; ch <= 4; ++ch) tr.gt[k][ch] = c.gt[k] * (c.perChannel ? 1 + 0.3 * ch : 1);
        bool fixed = c.k6k % 10 == 1;
        Synthetic s;
        for (int ch = 1; ch <= 4; ++ch) s.st->data.g1(ch) = fixed ? tr.g1[ch] : 0.1;
        s.make(tr, 40);
        ASSERT_EQ(s.reduce(), 0);
        const korta::data& dt = s.st->data;
        EXPECT_EQ(s.st->nex, 40);
        for (int ch = 1; ch <= c.nc; ++ch) {
            SCOPED_TRACE(ch);
            EXPECT_NEAR(dt.g0(ch), tr.g0[ch], 1e-7);
            EXPECT_NEAR(dt.g1(ch), tr.g1[ch], 1e-7);
            for (int k = 1; k <= 5; ++k) EXPECT_NEAR(dt.gt(k, ch), tr.gt[k][ch], 1e-5 * std::pow(10.0, k)) << k;
        }
        // A channel the night lacks keeps its k' and gets no terms.
        for (int ch = c.nc + 1; ch <= 4; ++ch) {
            EXPECT_EQ(dt.g1(ch), fixed ? tr.g1[ch] : 0.1);
            EXPECT_EQ(dt.g0(ch), 0);
        }
        Lines rec = s.records();
        EXPECT_EQ(rec.size(), fixed ? 0u : 1u);
    }
}

// The iteration on k' converges to the k' that the second-order terms were
// made with, from start values far off.
TEST(Extinction, IterationOnKPrimeReachesTheSecondOrderSolution) {
    Truth tr;
    colourTerms(tr);
    for (int i : {5, 11, 17}) tr.h[i] *= 8;
    Synthetic s;
    s.make(tr, 30);
    ASSERT_EQ(s.reduce(), 0);
    for (int c = 1; c <= 3; ++c) EXPECT_NEAR(s.st->data.g1(c), tr.g1[c], 1e-6) << c;
    EXPECT_FALSE(mentions(s.listing(), "Error 22"));
}

// Zero points are the means over the standard stars when the night has any:
// extinction stars whose catalogue values are off by 0.1 do not shift them.
TEST(Extinction, ZeroPointsComeFromTheStandardStars) {
    for (bool standards : {false, true}) {
        SCOPED_TRACE(standards);
        Truth tr;
        tr.k6k = 1;
        Synthetic s;
        for (int c = 1; c <= 4; ++c) s.st->data.g1(c) = tr.g1[c];
        s.make(tr, 20, standards ? std::vector<int>{2, 4} : std::vector<int>{});
        for (int j = 1; j <= 20; ++j)
            if (j % 5 == 1) s.st->data.v(j, 1) += 0.1;  // star 1
        ASSERT_EQ(s.reduce(), 0);
        EXPECT_NEAR(s.st->data.g0(1), tr.g0[1] + (standards ? 0 : 0.1 * 4 / 20), 1e-9);
        EXPECT_NEAR(s.st->data.g0(2), tr.g0[2], 1e-9);
    }
}

TEST(Extinction, ListingBlockOfEachSystem) {
    const std::string zeros = "          0.0000         0.0000         0.0000         0.0000    ";
    const Lines higher = {"     and the higher terms of nightly transformation",
                          "       G(9) through G(28) (mag per day):",
                          zeros, zeros, zeros, zeros, zeros, ""};
    struct Case {
        int nc, msys, k6k;
        Lines block;
    };
    const Case cases[] = {
        {3, 3, 0, {"", "     The extinction coefficients used:", "                   V         B         U",
                   " first-order:   0.21300   0.33100   0.58400  computed",
                   "second-order:  -0.04000  -0.03000  -0.02000     fixed", ""}},
        {3, 1, 1, {"", "     The extinction coefficients used:", "                   V         B         R",
                   " first-order:   0.21300   0.33100   0.58400     fixed",
                   "second-order:  -0.04000  -0.03000  -0.02000     fixed", ""}},
        {4, 3, 0, {"", "     The extinction coefficients used:", "                   y         b         u         v",
                   " first-order:   0.21300   0.33100   0.58400   0.41200  computed",
                   "second-order:  -0.04000  -0.03000  -0.02000  -0.01000     fixed", ""}},
        {4, 1, 0, {"", "     The extinction coefficients used:", "                   V         B         U         R",
                   " first-order:   0.21300   0.33100   0.58400   0.41200  computed",
                   "second-order:  -0.04000  -0.03000  -0.02000  -0.01000     fixed", ""}},
        // One or two passbands in UBV: three values all the same, the
        // missing channels' k' as carried.
        {2, 3, 0, {"", "     The extinction coefficients used:", "                   V         B         U",
                   " first-order:   0.21300   0.33100   0.70000  computed",
                   "second-order:  -0.04000  -0.03000  -0.02000     fixed", ""}},
        {2, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nc) + " passbands, system " + std::to_string(c.msys));
        Truth tr;
        tr.nc = c.nc;
        tr.k6k = c.k6k;
        colourTerms(tr);
        Synthetic s;
        s.st->msys = c.msys;
        s.st->data.g1(3) = 0.7;
        if (c.k6k == 1)
            for (int ch = 1; ch <= 4; ++ch) s.st->data.g1(ch) = tr.g1[ch];
        s.make(tr, 15);
        ASSERT_EQ(s.reduce(), 0);
        Lines expected = c.block;
        expected.insert(expected.end(), higher.begin(), higher.end());
        EXPECT_EQ(s.listing(), expected);
    }
}

TEST(Extinction, TimeTermsListedFourPerLine) {
    Truth tr;
    tr.k6k = 20;
    tr.gt[1][1] = tr.gt[1][2] = tr.gt[1][3] = 0.082;
    tr.gt[2][1] = tr.gt[2][2] = tr.gt[2][3] = -0.4;
    Synthetic s;
    s.make(tr, 20);
    ASSERT_EQ(s.reduce(), 0);
    Lines l = s.listing();
    const std::string zeros = "          0.0000         0.0000         0.0000         0.0000    ";
    EXPECT_TRUE(contains(l, {"       G(9) through G(28) (mag per day):",
                             "         0.82000E-01    0.82000E-01    0.82000E-01     0.0000    ",
                             "        -0.40000       -0.40000       -0.40000         0.0000    ", zeros,
                             zeros, zeros, ""}));
}

// The extinction record: day number of the first channel-1 observation and
// four k' whatever the passband count.
TEST(Extinction, ExtinctionRecord) {
    Truth tr;
    tr.g1[1] = 0.2;
    tr.g1[2] = 0.3;
    tr.g1[3] = 0.5;
    Synthetic s;
    s.make(tr, 10);
    ASSERT_EQ(s.reduce(), 0);
    // JD 2451544.5 + 0.72 = 2451545.22: day 51545; channel 4 keeps its 0.50... as carried.
    EXPECT_EQ(s.records(), (Lines{"     51545     0.200     0.300     0.500     0.000"}));
}

TEST(Extinction, NoRecordWithoutFlagOrExtinctionStars) {
    struct Case {
        const char* what;
        int nfil3, types;
    };
    for (const Case& c : {Case{"flag not set", 0, 4}, Case{"no extinction stars", 1, 2}}) {
        SCOPED_TRACE(c.what);
        Truth tr;
        Synthetic s;
        s.st->nfil3 = c.nfil3;
        for (int i = 1; i <= 5; ++i) s.st->data.nt(i) = static_cast<std::int16_t>(c.types);
        s.st->data.g1(1) = 0.25;
        s.make(tr, 10);
        ASSERT_EQ(s.reduce(), 0);
        EXPECT_TRUE(s.records().empty());
        if (c.types < 4) {
            EXPECT_EQ(s.st->nex, 0);
            EXPECT_EQ(s.st->data.g1(1), 0.25);
            EXPECT_EQ(s.st->data.g0(1), 0);
        }
    }
}

// A single extinction-star observation, or all of them at one air mass,
// cannot give k': the run stops with the singularity message; with k' fixed
// the night is reduced and, with plots asked for, the plot is suppressed.
TEST(Extinction, SingleObservation) {
    struct Case {
        int k6k, code;
    };
    for (const Case& c : {Case{0, 13}, Case{10, 13}, Case{500, 13}, Case{1, 0}}) {
        SCOPED_TRACE(c.k6k);
        Truth tr;
        tr.k6k = c.k6k;
        Synthetic s;
        s.st->key11 = 1;
        s.make(tr, 1);
        EXPECT_EQ(s.reduce(), c.code);
        Lines l = s.listing();
        if (c.code == 13) {
            int n = c.k6k == 0 ? 2 : c.k6k == 10 ? 3 : 7;
            EXPECT_TRUE(contains(l, {"", "     A SINGULARITY IN THE SOLUTION OF   " + std::to_string(n) +
                                             " LINEAR EQUATIONS IN SUBROUTINE DP1", ""}));
        } else {
            EXPECT_TRUE(contains(l, {"", " Plot for a single extinction-star observation suppressed", ""}));
        }
    }
}

TEST(Extinction, SameStarAtOneTimeIsSingular) {
    Truth tr;
    Synthetic s;
    s.make(tr, 6);
    for (int j = 2; j <= 6; ++j) {
        for (int c = 1; c <= 3; ++c) {
            s.st->data.s(j, c) = s.st->data.s(1, c);
            s.st->data.nk(j, c) = 1;
        }
        s.observe(tr, j, 1);
    }
    EXPECT_EQ(s.reduce(), 13);
}

// Values of key option 6 outside the models: a numbered message, and k' is
// kept fixed as with key option 6 = 1.
TEST(Extinction, UndefinedModelKeepsKPrimeFixed) {
    for (int k6k : {2, 12, 150, 600, 700, 999, -1}) {
        SCOPED_TRACE(k6k);
        Truth tr;
        tr.k6k = k6k;
        Synthetic s;
        for (int c = 1; c <= 4; ++c) s.st->data.g1(c) = tr.g1[c];
        s.make(tr, 12);
        ASSERT_EQ(s.reduce(), 0);
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(s.st->data.g1(c), tr.g1[c]);
            EXPECT_NEAR(s.st->data.g0(c), tr.g0[c], 1e-9);
        }
        EXPECT_EQ(s.st->kl6, 1);
        Lines l = s.listing();
        char expected[120];
        std::snprintf(expected, sizeof expected,
                      "     Error 21   Key option 6 =%6d selects no extinction model; the first-order coefficients "
                      "stay fixed",
                      k6k);
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l[0], expected);
        EXPECT_TRUE(mentions(l, " first-order:   0.21300   0.33100   0.58400     fixed"));
        EXPECT_TRUE(s.records().empty());
    }
}

// Second-order terms so strong that k' swings from one accumulation to the
// next: the iteration ends after 100 accumulations with a line in the listing.
TEST(Extinction, IterationLimit) {
    Truth tr;
    tr.nc = 2;
    tr.h[5] = -1.0 / (catalogue[3][2] - catalogue[3][1]);
    Synthetic s;
    s.make(tr, 12, {}, 1);
    for (int j = 1; j <= 12; ++j)
        for (int c = 1; c <= 2; ++c) s.st->data.nk(j, c) = 3;
    for (int j = 1; j <= 12; ++j) s.observe(tr, j, 3);
    ASSERT_EQ(s.reduce(), 0);
    EXPECT_TRUE(mentions(s.listing(),
                         "     Error 22   The extinction coefficients have not converged in 100 accumulations"));
}

// Silent passes list nothing but still write the record; the final pass
// lists nights of the fit only; listing level 0 lists nothing.
TEST(Extinction, WhatEachPassWrites) {
    struct Case {
        int l123, k9k, k11k;
        bool listed;
    };
    for (const Case& c : {Case{0, 0, 3, true}, Case{0, 0, 0, false}, Case{1, 150, 3, false},
                          Case{2, 150, 3, false}, Case{-1, 150, 1, true}, Case{-1, 50, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.l123) + " " + std::to_string(c.k9k));
        Truth tr;
        Synthetic s;
        s.st->dtc.l123 = c.l123;
        s.st->klice.k9k = c.k9k;
        s.st->klice.k11k = c.k11k;
        s.make(tr, 10);
        ASSERT_EQ(s.reduce(), 0);
        EXPECT_EQ(mentions(s.listing(), "The extinction coefficients used:"), c.listed);
        EXPECT_EQ(s.records().size(), 1u);
    }
}

TEST(Extinction, NightWithoutChannelOneObservationsEndsAfterItsListing) {
    Truth tr;
    Synthetic s;
    s.make(tr, 0);
    s.st->data.g1(1) = 0.25;
    EXPECT_FALSE(korta::nightExtinction(*s.st, s.io));
    EXPECT_EQ(s.st->data.g1(1), 0.25);
    EXPECT_TRUE(mentions(s.listing(), "The extinction coefficients used:"));
    EXPECT_TRUE(s.records().empty());
}

TEST(Extinction, HeliocentricDatesOfTheObservedObjects) {
    Truth tr;
    Synthetic s;
    s.make(tr, 6, {}, 3);
    s.st->hjd(4) = -1;
    ASSERT_EQ(s.reduce(), 0);
    korta::time tm = s.st->time;
    korta::sun(tm, s.st->data.stred);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.st->hjd(i), korta::hk(tm, s.st->a(i), s.st->d(i))) << i;
    EXPECT_EQ(s.st->hjd(4), -1);
}

// One-colour mode: the colour index itself is fitted in channel 1.
TEST(Extinction, OneColourMode) {
    Truth tr;
    tr.nc = 1;
    tr.k1k = 3;
    tr.h[1] = 0.93;
    tr.h[5] = -0.035;
    Synthetic s;
    s.make(tr, 25);
    ASSERT_EQ(s.reduce(), 0);
    EXPECT_NEAR(s.st->data.g1(1), tr.g1[1], 1e-7);
    EXPECT_NEAR(s.st->data.g0(1), tr.g0[1], 1e-7);
}
