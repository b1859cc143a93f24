#include "extinction.h"

#include <cmath>
#include <cstdlib>

#include "astro.h"
#include "lsq.h"
#include "passbands.h"

namespace korta {

namespace {

using rec::Format;
using rec::Item;

// Accumulations of one night before the iteration on k' gives up.
constexpr int maxAccumulations = 100;

// Channels 1 to 4 live in x, y, z and zw. The reference gives access to the shared row itself, so
// writing through it changes what later steps see.
Row6& row(State& st, int c) {
    Row6* r[] = {&st.x, &st.y, &st.z, &st.zw};
    return *r[tab::checked(c, 4, "channel")];
}

Vec<double, 77>& normal(State& st, int c) {
    Vec<double, 77>* a[] = {&st.aev, &st.aeb, &st.aeu, &st.aew};
    return *a[tab::checked(c, 4, "channel")];
}

Vec<double, 7>& solution(State& st, int c) {
    Vec<double, 7>* w[] = {&st.rv, &st.rb, &st.ru, &st.rw};
    return *w[tab::checked(c, 4, "channel")];
}

// Row of channel c at the time of observation j: X, then X tau or tau and
// the further powers of tau.
bool formRow(State& st, int j, int c, double q1, double q2, Row6& r) {
    data& dt = st.data;
    double t = dt.s(j, c);
    bool up = hmota(st.time, q1, q2, st.time.geo + t);
    double tau = t - dt.stred;
    r(1) = st.time.air;
    // With an air mass of 1.5 and tau = 0.1, r(2) and r(3) are 0.15 and 0.015 when the slope
    // drifts (key option 6 above 99), and 0.1 and 0.01 when the zero point does.
    r(2) = st.klice.k6k > 99 ? r(1) * tau : tau;
    for (int k = 2; k <= 5; ++k) r(k + 1) = r(k) * tau;
    // The row is filled even below the horizon, with the not-measured mark as air mass; callers
    // must drop it when this is false.
    return up;
}

// Extinction coefficient of channel c at the time of its row.
double channelK(const State& st, int c, const Row6& r) {
    double e = st.data.g1(c);
    if (st.klice.k6k > 99)
        for (int k = 1; k <= 5; ++k) e += st.data.gt(k, c) * r(k + 1);
    return e;
}

// Second-order term of a row: u (u / 2 + colour index).
double second(double u, double colour) { return (0.5 * u + colour) * u; }

}  // namespace

// Forms the rows of observation j of object i and subtracts from each magnitude what is already
// known: the object's own magnitude, its colour terms and the second-order extinction. What
// remains in fc is the part that first-order extinction and zero point must explain. The result is
// false when a row that was computed lies below the horizon.
bool xyzf(State& st, int i, int j, int kl5, double q1, double q2, const Vec<double, 24>& h, Row6& x, Row6& y,
          Row6& z, Row6& w, Vec<double, 4>& fc) {
    data& dt = st.data;
    int nc = dt.nc;
    bool up = true;
    if (nc == 1) {
        up = formRow(st, j, 1, q1, q2, x);
    } else {
        up = formRow(st, j, 2, q1, q2, y);
        // Each channel is taken at its own time. formRow stands before the && so that it runs even
        // after an earlier channel failed, and all rows are filled.
        if (kl5 == 1) {
            if (nc > 3) up = formRow(st, j, 4, q1, q2, w) && up;
            if (nc > 2) up = formRow(st, j, 3, q1, q2, z) && up;
            up = formRow(st, j, 1, q1, q2, x) && up;
        } else {
            // Otherwise the time of channel 2 stands for the whole observation.
            x = y;
            z = y;
            w = y;
        }
    }
    double q11 = dt.c(2, i) - dt.c(1, i), q12 = dt.c(3, i) - dt.c(2, i);
    double colour[5] = {0, q11, q12, q11 * q11, q11 * q11 * q11};
    dt.ext(1) = channelK(st, 1, x);
    // In this mode only channel 1 is formed, and c(1, i) is not subtracted from its magnitude.
    if (st.klice.k1k == 3) {
        double u = dt.ext(1) * x(1);
        fc(1) = dt.v(j, 1) - h(1) * q11 - h(5) * second(u, q11);
        return up;
    }
    dt.ext(2) = channelK(st, 2, y);
    dt.ext(3) = channelK(st, 3, z);
    double d21 = dt.ext(2) - dt.ext(1), d32 = dt.ext(3) - dt.ext(2);
    // Channels 1 and 2 use the first colour index and the difference of their two coefficients;
    // channels 3 and 4 use the second index and the difference between channels 3 and 2.
    double terms[5] = {0, second(x(1) * d21, q11), second(y(1) * d21, q11), second(z(1) * d32, q12),
                       second(w(1) * d32, q12)};
    for (int c = 1; c <= (nc == 4 ? 4 : 3); ++c) {
        // Channel 3 has the offset 12: h(13) to h(16) multiply the colours and h(17) the
        // second-order term.
        int r = 6 * (c - 1);
        fc(c) = dt.v(j, c) - dt.c(c, i) - h(r + 5) * terms[c];
        for (int k = 1; k <= 4; ++k) fc(c) -= h(r + k) * colour[k];
    }
    return up;
}

namespace {

// Calls f(j) for every observation j of an object of type above minType
// whose condition rows are formed; an object below the horizon is reported
// when report is set and left out.
template <typename F>
void eachStar(State& st, rec::Files& io, int minType, bool report, F f) {
    static const Format below(
        "(5X,'Error 23',3X,'Object',I5,', observation',I7,' is at or below the horizon;',"
        "' left out of the extinction solution')");
    data& dt = st.data;
    for (int j = 1; j <= dt.nm(1); ++j) {
        int i = dt.nk(j, 1);
        if (dt.nt(i) <= minType) continue;
        // The rows and fc are overwritten by the next observation, so f has to use them at once.
        if (xyzf(st, i, j, st.kl5, st.a(i), st.d(i), st.h, st.x, st.y, st.z, st.zw, st.fc)) f(j);
        else if (report) io.write(unit::list, below, {i, j});
    }
}

// Key option 6 as a model of the table: 0, 1, 10, 11, 20, 21, 100 to 400,
// or 500 for 500 to 599.  Any other value keeps k' fixed, as 1 does.
int model(State& st, rec::Files& io) {
    static const Format undefined(
        "(5X,'Error 21',3X,'Key option 6 =',I6,' selects no extinction model;',"
        "' the first-order coefficients stay fixed')");
    int k6 = st.klice.k6k;
    switch (k6) {
    case 0: case 1: case 10: case 11: case 20: case 21: case 100: case 200: case 300: case 400:
        return k6;
    default:
        if (k6 >= 500 && k6 <= 599) return 500;
    }
    io.write(unit::list, undefined, {k6});
    // Makes the caller stop after one accumulation and the listing show the coefficients as fixed.
    st.kl6 = 1;
    return 1;
}

// The n row entries are the fitted terms; the extra unknown is the zero point, so take must be
// given n + 1 coefficients for the same channel.
void bouguer(State& st, int c, int n) { suma(n, n + 1, normal(st, c), row(st, c), st.fc(c)); }

// One extinction-star observation into the model's equations.
void addObservation(State& st, int kind) {
    data& dt = st.data;
    switch (kind) {
    case 0:
        for (int c = 1; c <= dt.nc; ++c) bouguer(st, c, 1);
        break;
    case 1:
        // With k' fixed only the zero point is unknown, so a sum is enough; solve divides it by
        // the number of observations.
        for (int c = 1; c <= dt.nc; ++c) dt.g0(c) += st.fc(c) - dt.g1(c) * row(st, c)(1);
        break;
    case 10: case 20:
        bouguer(st, 1, kind / 10 + 1);
        break;
    case 11: case 21:
        // The known k' X goes to the magnitude's side and the time terms move one place left over
        // the air mass, which is no longer an unknown. The row of channel 1 stays in this shifted
        // form until xyzf fills it again.
        st.fc(1) -= dt.g1(1) * st.x(1);
        st.x(1) = st.x(2);
        if (kind == 21) st.x(2) = st.x(3);
        bouguer(st, 1, kind / 10);
        break;
    default:
        for (int c = 1; c <= dt.nc; ++c) bouguer(st, c, kind / 100 + 1);
    }
}

// Solution of channel c with n coefficients into g: k' first when the model
// fits it, then the time terms, the zero point last.
void take(State& st, rec::Files& io, int c, int n, bool slope) {
    data& dt = st.data;
    Vec<double, 7>& w = solution(st, c);
    res(io, n, normal(st, c), st.bs, w);
    // Model 200 has four coefficients: w(1) becomes k', w(2) and w(3) the time terms and w(4) the
    // zero point. Model 21 has three, and w(1) already is a time term.
    int k = 1;
    if (slope) dt.g1(c) = w(k++);
    for (int t = 1; k < n; ++t) dt.gt(t, c) = w(k++);
    dt.g0(c) = w(n);
}

// Models 10 to 21: the drift of channel 1 holds for the other channels too,
// which then get their own zero points (and k', when the model fits it).
void otherChannels(State& st, rec::Files& io, int kind) {
    data& dt = st.data;
    bool slope = kind % 10 == 0;
    if (dt.nc <= 1) return;
    for (int c = 2; c <= dt.nc; ++c) {
        // Relies on solve having just taken channel 1. The equations and zero points of the other
        // channels are still clear, because these models add only channel 1 during accumulation.
        dt.gt(1, c) = dt.gt(1, 1);
        dt.gt(2, c) = dt.gt(2, 1);
    }
    // A second run over the same stars, needed because the drift was unknown during the first; the
    // missing ones have been reported already.
    eachStar(st, io, 3, false, [&](int) {
        for (int c = 2; c <= dt.nc; ++c) {
            const Row6& r = row(st, c);
            // In these models r(2) is tau itself, so its square is the second time term.
            double drift = dt.gt(1, c) * r(2) + dt.gt(2, c) * r(2) * r(2);
            if (slope) {
                st.fc(c) -= drift;
                bouguer(st, c, 1);
            } else {
                dt.g0(c) += st.fc(c) - dt.g1(c) * r(1) - drift;
            }
        }
    });
    for (int c = 2; c <= dt.nc; ++c) {
        if (slope) take(st, io, c, 2, true);
        else dt.g0(c) /= st.nex;
    }
}

// Called only when at least one extinction observation was used, which keeps the divisions by nex
// valid.
void solve(State& st, rec::Files& io, int kind) {
    data& dt = st.data;
    switch (kind) {
    case 0:
        for (int c = 1; c <= dt.nc; ++c) take(st, io, c, 2, true);
        break;
    case 1:
        for (int c = 1; c <= dt.nc; ++c) dt.g0(c) /= st.nex;
        break;
    case 10: case 20: case 11: case 21:
        take(st, io, 1, kind / 10 + (kind % 10 == 0 ? 2 : 1), kind % 10 == 0);
        otherChannels(st, io, kind);
        break;
    default:
        for (int c = 1; c <= dt.nc; ++c) take(st, io, c, kind / 100 + 2, true);
    }
}

// Normal equations and sums of the extinction stars, from cleared coefficients.
void accumulate(State& st, rec::Files& io, int kind, bool report) {
    data& dt = st.data;
    // k' is deliberately not cleared here: xyzf needs the value of the previous round for its
    // second-order terms.
    nul(77, st.aev);
    nul(77, st.aeb);
    nul(77, st.aeu);
    if (dt.nc == 4) nul(77, st.aew);
    for (int c = 1; c <= 4; ++c) {
        dt.g0(c) = 0;
        for (int t = 1; t <= 5; ++t) dt.gt(t, c) = 0;
    }
    st.rme.fill(0);
    st.nex = 0;
    eachStar(st, io, 3, report, [&](int) {
        ++st.nex;
        addObservation(st, kind);
    });
}

// True when some k' moved by more than a relative 1e-5 since the previous
// accumulation (a k' of 0 moved when the previous one was not 0).
bool moved(const State& st) {
    for (int c = 1; c <= st.data.nc; ++c) {
        double g1 = st.data.g1(c);
        // For k' = 0.25 a change above 0.0000025 counts. The strict comparison lets two zeros pass
        // as settled, where a relative division would fail.
        if (std::abs(g1 - st.g1b(c)) > 1e-5 * std::abs(g1)) return true;
    }
    return false;
}

// Zero points as means over the standard stars, when the night has any.
void zeroPoints(State& st, rec::Files& io) {
    data& dt = st.data;
    int k6 = st.klice.k6k;
    double sum[5] = {};
    int m = 0;
    eachStar(st, io, 6, false, [&](int) {
        ++m;
        for (int c = 1; c <= dt.nc; ++c) {
            const Row6& r = row(st, c);
            // Removes slope and drift with the solved coefficients, leaving this star's own
            // estimate of the zero point. The further terms follow the layout of the row: stored
            // powers above 100, the square of r(2) up to 99.
            double f = st.fc(c) - dt.g1(c) * r(1) - dt.gt(1, c) * r(2);
            if (k6 > 100)
                f -= dt.gt(2, c) * r(3) + dt.gt(3, c) * r(4) + dt.gt(4, c) * r(5) + dt.gt(5, c) * r(6);
            if (k6 <= 99) f -= dt.gt(2, c) * r(2) * r(2);
            sum[c] += f;
        }
    });
    // Without a standard star the zero points from the fit stay in force.
    if (m > 0)
        for (int c = 1; c <= dt.nc; ++c) dt.g0(c) = sum[c] / m;
}

void listing(State& st, rec::Files& io) {
    static const Format ubv(
        "(/5X,'The extinction coefficients used:'/                          19X,1HV,9X,1HB,9X,1HU/                                            ' first-order:',3F10.5,2X,A8/                                     'second-order:',3F10.5,2X,A8/)");
    static const Format bvr(
        "(/5X,'The extinction coefficients used:'/                          19X,1HV,9X,1HB,9X,1HR/                                            ' first-order:',3F10.5,2X,A8/                                     'second-order:',3F10.5,2X,A8/)");
    static const Format uvby(
        "(/5X,'The extinction coefficients used:'/                          19X,1Hy,9X,1Hb,9X,1Hu,9X,1Hv/                                     ' first-order:',4F10.5,2X,A8/                                     'second-order:',4F10.5,2X,A8/)");
    static const Format ubvr(
        "(/5X,'The extinction coefficients used:'/                          19X,1HV,9X,1HB,9X,1HU,9X,1HR/                                     ' first-order:',4F10.5,2X,A8/                                     'second-order:',4F10.5,2X,A8/)");
    static const Format higher(
        "(5X,'and the higher terms of nightly transformation'/              7X,'G(9) through G(28) (mag per day):'/5(5X,4G15.5/))");
    data& dt = st.data;
    const Vec<double, 24>& h = st.h;
    st.tx(1).assign(st.kl6 == 1 ? "   fixed" : "computed");
    st.tx(2).assign("   fixed");
    const Format* f = phot::bySystem<const Format*>(phot::system(dt.nc, st.msys), {&ubv, &bvr, &uvby, &ubvr, nullptr});
    if (f && dt.nc == 4)
        io.write(unit::list, *f, {Item::range(dt.g.at(5), 4), st.tx(1), h(5), h(11), h(17), h(23), st.tx(2)});
    else if (f)
        io.write(unit::list, *f, {Item::range(dt.g.at(5), 3), st.tx(1), h(5), h(11), h(17), st.tx(2)});
    io.write(unit::list, higher, {Item::range(dt.g.at(9), 20)});
}

void extinctionRecord(State& st, rec::Files& io) {
    static const Format f("(I10,4F10.3)");
    // The record carries the Julian day less 2400000, taken from the first observation in channel
    // 1.
    long day = tab::whole<long>(st.data.s(1, 1) + st.time.geo - 2400000, "day of the extinction record");
    io.write(unit::extf, f, {day, Item::range(st.data.g.at(5), 4)});
}

// Sun at the night's mid-time and the heliocentric date of every object observed.
void heliocentricDates(State& st, rec::Files& io) {
    static const Format f(
        "(5X,'Error 24',3X,'Kepler''s equation of the Sun has not converged in',I5,' steps')");
    data& dt = st.data;
    // Must come before the loop, since hk takes the Sun's position from this call.
    if (!sun(st.time, dt.stred)) {
        io.write(unit::list, f, {maxKeplerSteps});
        rec::stop(13);
    }
    // Objects without any observation, or whose hd is not positive, keep their earlier hjd.
    for (int k = dt.nmin; k <= dt.nmax; ++k)
        if (dt.nh(k, 1) + dt.nh(k, 2) + dt.nh(k, 3) > 0 && dt.hd(k) > 0) st.hjd(k) = hk(st.time, st.a(k), st.d(k));
}

}  // namespace

bool nightExtinction(State& st, rec::Files& io) {
    static const Format notConverged(
        "(5X,'Error 22',3X,'The extinction coefficients have not converged in',I4,' accumulations')");
    static const Format single(
        "(/' Plot for a single extinction-star',                     ' observation suppressed'/)");
    data& dt = st.data;
    heliocentricDates(st, io);
    st.kl5 = std::abs(st.klice.k5k);
    if (st.kl5 == 4) st.kl5 = 1;
    int k6 = st.klice.k6k;
    st.kl6 = (k6 - 100 * (k6 / 100)) % 10;
    int kind = model(st, io);
    for (int c = 1; c <= dt.nc; ++c) st.g1b(c) = 0;
    for (int n = 1;; ++n) {
        accumulate(st, io, kind, n == 1);
        if (st.nex > 0) solve(st, io, kind);
        if (st.kl6 != 0 || !moved(st)) break;
        if (n == maxAccumulations) {
            io.write(unit::list, notConverged, {n});
            break;
        }
        for (int c = 1; c <= dt.nc; ++c) st.g1b(c) = dt.g1(c);
    }
    zeroPoints(st, io);
    if (st.dtc.lists(st.klice) && st.klice.k11k != 0) listing(st, io);
    if (dt.nm(1) <= 0) return false;
    if (st.nex == 0) return true;
    if (st.nfil3 != 0 && st.kl6 != 1) extinctionRecord(st, io);
    if (st.key11 > 0 && st.nex == 1) io.write(unit::list, single, {});
    return true;
}

}  // namespace korta
