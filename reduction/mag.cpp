#include "mag.h"

#include <cmath>

#include "archive_records.h"
#include "lsq.h"

namespace korta {

namespace {

using arch::notMeasured;

// Working values of one observation, per channel 1..4 (index 0 unused).
struct Obs {
    double X[5]{};  // air masses
    double t[5]{};  // times from the night's mid-time
    double m[5]{};  // extinction-corrected instrumental magnitudes
    double e1 = 0, e2 = 0, e3 = 0, e4 = 0;  // colour-extinction terms
    double C1 = 0, C2 = 0;                  // standard colour indices
};

void initialise(wecka& w, const Vec<double, 24>& h) {
    w.w1 = 1 + h(7) - h(1);
    w.w2 = h(2) - h(8);
    w.w3 = h(3) - h(9);
    w.w4 = h(4) - h(10);
    w.w5 = h(6) - h(12);
    w.w6 = 1 + h(14) - h(8);
    w.w7 = h(7) - h(13);
    w.w8 = h(9) - h(15);
    w.w9 = h(10) - h(16);
    w.w10 = h(12) - h(18);
}

// Extinction coefficients at the channels' times: time-dependent above 99.
void extinction(State& st, Obs& o) {
    data& dt = st.data;
    for (int j = 1; j <= 4; ++j) {
        double k = dt.g1(j);
        if (st.klice.k6k > 99) {
            double tk = 1;
            for (int n = 1; n <= 5; ++n) k += dt.gt(n, j) * (tk *= o.t[j]);
        }
        dt.ext(j) = k;
    }
    double d1 = dt.ext(2) - dt.ext(1), d2 = dt.ext(3) - dt.ext(2);
    o.e1 = o.X[1] * d1;
    o.e2 = o.X[2] * d1;
    o.e3 = o.X[3] * d2;
    o.e4 = o.X[4] * d2;
}

// Instrumental magnitude of channel j freed of zero point, extinction and
// (up to 99) the zero-point drift.
void correct(State& st, int mi, int j, Obs& o) {
    data& dt = st.data;
    double t = o.t[j];
    o.m[j] = dt.v(mi, j) - dt.g0(j) - dt.ext(j) * o.X[j];
    if (st.klice.k6k <= 99) o.m[j] -= dt.gt(1, j) * t + dt.gt(2, j) * t * t;
    dt.vex(j) = o.m[j];
}

// Second colour index from the first (the U row less the B row); false when
// its denominator vanishes.
bool secondIndex(const State& st, const Vec<double, 24>& h, Obs& o) {
    const wecka& w = st.wecka;
    double den = h(17) * o.e3 + w.w6;
    if (den == 0) return false;
    double C1 = o.C1;
    o.C2 = ((h(11) * o.e2 + w.w7) * C1 + (o.m[3] - o.m[2]) + w.w8 * C1 * C1 + w.w9 * C1 * C1 * C1 +
            (h(11) * o.e2 * o.e2 - h(17) * o.e3 * o.e3) / 2 + w.w10) /
           den;
    return true;
}

// Linear colour equations; false when the two-passband denominator vanishes.
bool linear(State& st, rec::Files& io, const Vec<double, 24>& h, Obs& o) {
    data& dt = st.data;
    const wecka& w = st.wecka;
    Vec<double, 6>& br = dt.br;
    double c0 = o.m[2] - o.m[1];
    br(1) = h(11) * o.e2 + w.w1 - h(5) * o.e1;
    br(2) = -w.w2;
    br(3) = c0 + (h(5) * o.e1 * o.e1 - h(11) * o.e2 * o.e2) / 2 + w.w5;
    if (dt.nc == 2) {
        if (br(1) == 0) return false;
        o.C1 = (br(3) + w.w2 * o.C2) / br(1);
        return true;
    }
    br(4) = -w.w7 - h(11) * o.e2;
    br(5) = h(17) * o.e3 + w.w6;
    br(6) = (h(11) * o.e2 * o.e2 - h(17) * o.e3 * o.e3) / 2 + (o.m[3] - o.m[2]) + w.w10;
    Vec<double, 2> c{};
    dp1(io, br, c, 2);
    o.C1 = c(1);
    o.C2 = c(2);
    return true;
}

// Cubic first colour equation, iterated with the second; false when the
// second colour equation has no denominator.
bool cubic(State& st, const Vec<double, 24>& h, Obs& o) {
    const wecka& w = st.wecka;
    int nc = st.data.nc;
    double c0 = o.m[2] - o.m[1];
    Vec<double, 4> p{};
    p(1) = w.w4;
    p(2) = w.w3;
    p(3) = h(5) * o.e1 - h(11) * o.e2 - w.w1;
    Vec<double, 3> x{};
    o.C1 = c0;
    for (int it = 1;; ++it) {
        double C1 = o.C1, C2 = o.C2;
        if (nc >= 3 && !secondIndex(st, h, o)) return false;
        p(4) = w.w2 * o.C2 + c0 - (h(11) * o.e2 * o.e2 - h(5) * o.e1 * o.e1) / 2 + w.w5;
        x(2) = x(3) = 100.0;
        kuba(p, x);
        double d1 = std::abs(x(1) - c0), d2 = std::abs(x(2) - c0), d3 = std::abs(x(3) - c0);
        o.C1 = x(1);
        if (d2 <= d1) o.C1 = x(2);
        if (d3 <= d1 && d3 <= d2) o.C1 = x(3);
        if (nc == 2) return true;
        bool moved = std::abs(o.C2 - C2) > 1e-6 || std::abs(o.C1 - C1) > 1e-6;
        if (it > 19 || !moved) return true;
    }
}

void standard(State& st, const Vec<double, 24>& h, const Obs& o, bool squares) {
    data& dt = st.data;
    double C1 = o.C1, C2 = o.C2;
    double q = squares ? C1 * C1 : 0, t = squares ? C1 * C1 * C1 : 0;
    dt.vj(1) = o.m[1] - h(1) * C1 - h(2) * C2 - h(3) * q - h(4) * t - h(5) * o.e1 * (o.e1 / 2 + C1) - h(6);
    if (dt.nc >= 2) dt.vj(2) = dt.vj(1) + C1;
    if (dt.nc >= 3) dt.vj(3) = dt.vj(2) + C2;
    if (dt.nc == 4)
        dt.vj(4) = o.m[4] - h(19) * C1 - h(20) * C2 - h(21) * q - h(22) * t - h(23) * o.e4 * (o.e4 / 2 + C2) - h(24);
}

// The observation's channels 1..nc: the instrumental values themselves, or
// the not-measured mark.
void plain(State& st, const Obs& o, bool measured) {
    for (int j = 1; j <= st.data.nc; ++j) st.data.vj(j) = measured ? o.m[j] : notMeasured;
}

// Fixed values of the channels the night lacks, far above the not-measured
// mark.
void absentChannels(data& dt) {
    if (dt.nc <= 3) dt.vj(4) = 4e8;
    if (dt.nc <= 2) dt.vj(3) = 1e8;
    if (dt.nc == 1) dt.vj(2) = 3e20;
}

// Standard magnitudes of observation mi; the values stay in vj.
void transform(State& st, rec::Files& io, int mi, const Obs& air, const Vec<double, 24>& h) {
    data& dt = st.data;
    int nc = dt.nc;
    int l = dt.nk(mi, 1);
    Obs o = air;
    absentChannels(dt);
    if (nc <= 2) o.C2 = dt.c(3, l) - dt.c(2, l);
    if (nc == 1) o.C1 = dt.c(2, l) - dt.c(1, l);
    for (int j = 1; j <= 4; ++j) o.t[j] = dt.s(mi, j) - dt.stred;
    extinction(st, o);
    correct(st, mi, 1, o);
    if (st.klice.k1k == 3) {
        double e = dt.ext(1) * o.X[1];
        double q = h(5) * e;
        dt.vj(1) = h(1) + q == 0 ? notMeasured : (o.m[1] - e * q / 2 - h(6)) / (h(1) + q);
        return;
    }
    if (nc == 1) return standard(st, h, o, true);
    for (int j = 2; j <= nc; ++j) correct(st, mi, j, o);
    if (nc >= 3) o.C2 = o.m[3] - o.m[2];
    if (st.klice.k22k == 1) {
        if (linear(st, io, h, o)) standard(st, h, o, false);
        else plain(st, o, false);
    } else if (st.wecka.w4 != 0) {
        if (cubic(st, h, o)) standard(st, h, o, true);
        else plain(st, o, false);
    } else {
        plain(st, o, true);
    }
}

// The results in vj become the magnitudes of observation m.
void keep(data& dt, int m) {
    for (int j = 1; j <= 4; ++j) dt.v(m, j) = dt.vj(j);
}

}  // namespace

void mag(State& st, rec::Files& io, int init, int m, double ai1, double ai2, double ai3, double ai4,
         const Vec<double, 24>& h) {
    if (init != 0) return initialise(st.wecka, h);
    Obs o;
    o.X[1] = ai1;
    o.X[2] = ai2;
    o.X[3] = ai3;
    o.X[4] = ai4;
    transform(st, io, m, o, h);
    keep(st.data, m);
}

void unmeasured(State& st, int m) {
    data& dt = st.data;
    absentChannels(dt);
    for (int j = 1; j <= dt.nc; ++j) dt.vj(j) = notMeasured;
    keep(dt, m);
}

}  // namespace korta
