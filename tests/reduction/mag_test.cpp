// Transformation to the standard system: observations made from chosen
// standard magnitudes through the colour equations, the night's extinction
// and its time terms are taken back to the chosen magnitudes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mag.h"
#include "runner.h"

namespace {

using korta::State;
using korta::Vec;

// One synthetic night, held apart from the program's State: state() copies its coefficients into a
// State and observe() builds the photometer's readings from the same numbers, so mag has to undo
// exactly what observe() did. Element 0 of the arrays is spare, so that indices match the 1-based
// ones of Vec.
struct Night {
    int nc = 3;
    int k1k = 0;
    int k6k = 0;
    int k22k = 0;
    double h[25] = {};    // h(1..24)
    double g0[5] = {}, g1[5] = {}, gt[6][5] = {};  // gt[k][j]: time term k of channel j
    double M[5] = {};     // standard magnitudes (one-colour mode: M[1] is the colour index)
    double X[5] = {};     // air masses
    double t[5] = {};     // times from mid-night
    double catalogue[5] = {};  // catalogue values, when they differ from M
};

// Takes a snapshot: a later change to n does not reach the State, so the tests finish adjusting n
// first. A catalogue value of 0 means that the standard magnitude itself is stored.
std::unique_ptr<State> state(const Night& n) {
    auto st = std::make_unique<State>();
    st->data.nc = n.nc;
    st->klice.k1k = n.k1k;
    st->klice.k6k = n.k6k;
    st->klice.k22k = n.k22k;
    for (int i = 1; i <= 24; ++i) st->h(i) = n.h[i];
    for (int j = 1; j <= 4; ++j) {
        st->data.g0(j) = n.g0[j];
        st->data.g1(j) = n.g1[j];
        for (int k = 1; k <= 5; ++k) st->data.gt(k, j) = n.gt[k][j];
    }
    // Times are stored as 0.6 + t, so t = -0.08 becomes 0.52. The single observation belongs to
    // object 7, hence the catalogue values in column 7.
    st->data.stred = 0.6;
    st->data.nk(1, 1) = 7;
    for (int j = 1; j <= 4; ++j) {
        st->data.s(1, j) = 0.6 + n.t[j];
        st->data.c(j, 7) = n.catalogue[j] != 0 ? n.catalogue[j] : n.M[j];
    }
    return st;
}

// Instrumental magnitudes through the colour equations of the four rows and
// the night's extinction: what the photometer would have seen.
void observe(const Night& n, State& st) {
    double k[5], drift[5];
    for (int j = 1; j <= 4; ++j) {
        double tk = 1, time = 0;
        // tk is multiplied before it is used, so it equals t to the power p. For channel 1 of
        // base(), 0.02 * -0.08 - 0.1 * 0.0064 = -0.00224, which goes either into k' or into drift,
        // never into both.
        for (int p = 1; p <= 5; ++p) time += n.gt[p][j] * (tk *= n.t[j]);
        k[j] = n.g1[j] + (n.k6k > 99 ? time : 0);
        drift[j] = n.k6k > 99 ? 0 : n.gt[1][j] * n.t[j] + n.gt[2][j] * n.t[j] * n.t[j];
    }
    const double* h = n.h;
    double m[5] = {};
    if (n.k1k == 3) {
        double C = n.M[1], e = k[1] * n.X[1];
        m[1] = h[1] * C + h[5] * e * (C + e / 2) + h[6];
    } else {
        double C1 = n.M[2] - n.M[1], C2 = n.M[3] - n.M[2];
        // Channels 1 and 2 share the colour C1, 3 and 4 share C2, but each has its own air mass.
        // In base() with constant k', e[1] = 1.31 * (0.33 - 0.21) = 0.1572. The factor C + e/2
        // used below is the colour halfway between C and C + e.
        double e[5] = {0, n.X[1] * (k[2] - k[1]), n.X[2] * (k[2] - k[1]), n.X[3] * (k[3] - k[2]),
                       n.X[4] * (k[3] - k[2])};
        double second[5] = {0, C1, C1, C2, C2};
        for (int j = 1; j <= 4; ++j) {
            // The spare h[0] lets r[1] to r[6] be h1 to h6 for channel 1 and h19 to h24 for
            // channel 4.
            const double* r = h + 6 * (j - 1);
            m[j] = n.M[j] + r[1] * C1 + r[2] * C2 + r[3] * C1 * C1 + r[4] * C1 * C1 * C1 +
                   r[5] * e[j] * (second[j] + e[j] / 2) + r[6];
        }
    }
    for (int j = 1; j <= 4; ++j) st.data.v(1, j) = m[j] + n.g0[j] + k[j] * n.X[j] + drift[j];
}

// vj of the night's observation.
Vec<double, 4> transformed(const Night& n, State& st) {
    observe(n, st);
    rec::Files io;
    // A call with flag 1 and no observation comes first, then the reduction of observation 1 at
    // its four air masses. The result replaces the readings in v, so observe() has to run again
    // before another reduction.
    korta::mag(st, io, 1, 0, 0, 0, 0, 0, st.h);
    korta::mag(st, io, 0, 1, n.X[1], n.X[2], n.X[3], n.X[4], st.h);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(st.data.v(1, j), st.data.vj(j)) << j;
    return st.data.vj;
}

// A night of chosen coefficients; paths and passband counts vary below.
Night base() {
    Night n;
    const double h[25] = {0,     0.031, -0.012, 0,      0,      -0.04, 0.01,  // V
                          0.12,  0.02,  0,      0,      -0.03,  -0.02,         // B
                          0.05,  0.08,  0,      0,      -0.02,  0.03,          // U
                          -0.06, 0.015, 0,      0,      -0.01,  0.005};        // fourth
    for (int i = 0; i < 25; ++i) n.h[i] = h[i];
    const double g0[5] = {0, 3.1, 2.7, 4.2, 1.9}, g1[5] = {0, 0.21, 0.33, 0.58, 0.41};
    const double M[5] = {0, 6.52, 7.31, 7.55, 6.98}, X[5] = {0, 1.31, 1.33, 1.36, 1.39};
    const double t[5] = {0, -0.08, -0.075, -0.07, -0.065};
    for (int j = 1; j <= 4; ++j) {
        n.g0[j] = g0[j];
        n.g1[j] = g1[j];
        n.M[j] = M[j];
        n.X[j] = X[j];
        n.t[j] = t[j];
        n.gt[1][j] = 0.02 * j;
        n.gt[2][j] = -0.1;
    }
    return n;
}

}  // namespace

TEST(Mag, ObservationsReturnToTheirStandardMagnitudes) {
    struct Case {
        const char* what;
        int nc, k6k, k22k;
        double h3, h4, tol;
    };
    const Case cases[] = {
        {"linear, three passbands, drift", 3, 10, 1, 0, 0, 1e-12},
        {"linear, four passbands, drift", 4, 20, 1, 0, 0, 1e-12},
        {"linear, two passbands", 2, 0, 1, 0, 0, 1e-12},
        {"linear, k' changing in time", 3, 100, 1, 0, 0, 1e-12},
        {"cubic, three passbands", 3, 0, 0, 0.05, 0.1, 1e-7},
        {"cubic, four passbands, k' changing in time", 4, 500, 0, 0.05, 0.1, 1e-7},
        {"cubic, two passbands", 2, 10, 0, -0.04, 0.2, 1e-9},
        {"one passband", 1, 20, 0, 0.05, 0.1, 1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Night n = base();
        n.nc = c.nc;
        n.k6k = c.k6k;
        n.k22k = c.k22k;
        n.h[3] = c.h3;
        n.h[4] = c.h4;
        for (int k = 3; k <= 5; ++k)
            for (int j = 1; j <= 4; ++j) n.gt[k][j] = c.k6k > 99 ? 0.3 * k - j * 0.1 : 0;
        auto st = state(n);
        Vec<double, 4> vj = transformed(n, *st);
        for (int j = 1; j <= c.nc; ++j) EXPECT_NEAR(vj(j), n.M[j], c.tol) << j;
        // Passbands beyond nc come back as fixed marks. Elements 0 and 1 are not compared, because
        // nc is at least 1.
        const double absent[5] = {0, 0, 3e20, 1e8, 4e8};
        for (int j = c.nc + 1; j <= 4; ++j) EXPECT_EQ(vj(j), absent[j]) << j;
    }
}

// Up to 99 the first two time terms drift the zero point; above 99 all five
// change k' and act through the air mass.
TEST(Mag, TimeTermsActAsDriftOrAsChangeOfKPrime) {
    for (int k6k : {99, 100}) {
        SCOPED_TRACE(k6k);
        Night n = base();
        for (double& h : n.h) h = 0;
        n.k6k = k6k;
        // Only the run with 100 may feel this term: 0.7 * (-0.08)^3 = -0.0003584 lowers k' from
        // 0.20776 to 0.2074016. At 99 it must leave the result alone.
        n.gt[3][1] = 0.7;
        auto st = state(n);
        observe(n, *st);
        double v1 = st->data.v(1, 1);
        rec::Files io;
        korta::mag(*st, io, 1, 0, 0, 0, 0, 0, st->h);
        korta::mag(*st, io, 0, 1, n.X[1], n.X[2], n.X[3], n.X[4], st->h);
        double t = n.t[1];
        double expected = k6k == 99
                              ? v1 - 3.1 - 0.21 * 1.31 - 0.02 * t + 0.1 * t * t
                              : v1 - 3.1 - (0.21 + 0.02 * t - 0.1 * t * t + 0.7 * t * t * t) * 1.31;
        EXPECT_NEAR(st->data.vex(1), expected, 1e-13);
        EXPECT_NEAR(st->data.vj(1), n.M[1], 1e-12);
    }
}

TEST(Mag, OneColourModeGivesTheColourIndex) {
    Night n = base();
    n.nc = 1;
    n.k1k = 3;
    n.h[1] = 0.93;
    n.h[5] = -0.035;
    n.h[6] = 0.41;
    n.M[1] = 0.634;
    auto st = state(n);
    Vec<double, 4> vj = transformed(n, *st);
    EXPECT_NEAR(vj(1), 0.634, 1e-12);
    EXPECT_EQ(vj(2), 3e20);
    EXPECT_EQ(vj(3), 1e8);
    EXPECT_EQ(vj(4), 4e8);
}

// Without colour equations to solve the standard magnitudes are the
// extinction-corrected instrumental ones.
TEST(Mag, NoColourEquationsLeaveTheCorrectedMagnitudes) {
    struct Case {
        const char* what;
        int nc;
        double h1, h2;
    };
    for (const Case& c : {Case{"all coefficients zero", 3, 0, 0}, Case{"four passbands", 4, 0, 0},
                          Case{"cube terms cancel, others ignored", 3, 0.2, 0.1}}) {
        SCOPED_TRACE(c.what);
        Night n = base();
        for (double& h : n.h) h = 0;
        n.nc = c.nc;
        n.h[1] = c.h1;
        n.h[8] = c.h2;
        // Elements 4 and 10 are the cube coefficients of the first two rows, so they cancel in the
        // difference that gives C1. The third case leaves h1 * C1 = 0.2 * 0.79 in the reading,
        // which is why the result is compared with vex and not with M.
        n.h[4] = n.h[10] = 0.3;
        auto st = state(n);
        observe(n, *st);
        rec::Files io;
        korta::mag(*st, io, 1, 0, 0, 0, 0, 0, st->h);
        korta::mag(*st, io, 0, 1, n.X[1], n.X[2], n.X[3], n.X[4], st->h);
        for (int j = 1; j <= c.nc; ++j) EXPECT_EQ(st->data.vj(j), st->data.vex(j)) << j;
    }
}

// A vanishing denominator gives the not-measured mark, not an infinity.
TEST(Mag, VanishingDenominatorGivesTheNotMeasuredMark) {
    struct Case {
        const char* what;
        int nc, k1k, k22k;
        int zero[6];  // h elements set to 0 besides those set to 1 below
        int one;
    };
    // Each denominator vanishes by construction. With h1 = 1 and h5, h7 and h11 zero, the factor
    // of C1 in row two less row one is 1 + h7 - h1 = 0. With h8 = 1 and h14 and h17 zero, the
    // factor of C2 in row three less row two is 1 + h14 - h8 = 0.
    const Case cases[] = {
        {"one-colour mode, h1 + h5 k X = 0", 1, 3, 0, {1, 5, 0, 0, 0, 0}, 0},
        {"two passbands, linear, br(1) = 0", 2, 0, 1, {7, 5, 11, 0, 0, 0}, 1},
        {"second colour equation without denominator", 3, 0, 0, {14, 17, 0, 0, 0, 0}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Night n = base();
        n.nc = c.nc;
        n.k1k = c.k1k;
        n.k22k = c.k22k;
        // Keeps h10 - h4 at -0.1, so the cube terms do not cancel as in the test above.
        n.h[4] = 0.1;
        for (int z : c.zero) n.h[z] = 0;
        if (c.one) n.h[c.one] = 1;
        auto st = state(n);
        Vec<double, 4> vj = transformed(n, *st);
        int measured = c.k1k == 3 ? 1 : c.nc;
        // One failed equation marks every measured passband, the first included.
        for (int j = 1; j <= measured; ++j) EXPECT_EQ(vj(j), 99.999) << j;
    }
}
