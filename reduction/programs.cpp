#include "programs.h"

#include <cmath>

#include "archive_records.h"
#include "astro.h"
#include "mag.h"

namespace korta {

namespace {

using arch::measured;
using arch::notMeasured;
using rec::Format;

// Air mass of object l at the time of observation i in passband j; up is
// cleared when the object is not above the horizon then.
double airAt(State& st, int l, int i, int j, bool& up) {
    if (!hmota(st.time, st.a(l), st.d(l), st.time.geo + st.data.s(i, j))) up = false;
    return st.time.air;
}

// A magnitude less a comparison magnitude; the not-measured mark when either
// was not measured.
float difference(double v, double comparison) {
    return static_cast<float>(measured(v) && measured(comparison) ? v - comparison : notMeasured);
}

// Observation i compared with observation m: differences in every passband.
void against(State& st, int i, int m) {
    data& dt = st.data;
    st.ncomp(i) = static_cast<std::int16_t>(dt.nk(m, 1));
    for (int j = 1; j <= dt.nc; ++j) st.vd(i, j) = difference(dt.v(i, j), dt.v(m, j));
}

// Observation i between two observations c and e of the same comparison
// object: the comparison magnitude interpolated in each passband's time; at
// equal times the mean of the two; not measured when one of the three was not.
void interpolated(State& st, int i, int c, int e) {
    data& dt = st.data;
    st.ncomp(i) = static_cast<std::int16_t>(dt.nk(c, 1));
    for (int j = 1; j <= dt.nc; ++j) {
        double span = dt.s(e, j) - dt.s(c, j);
        double d = dt.v(i, j) - 0.5 * (dt.v(c, j) + dt.v(e, j));
        if (span != 0) {
            double q = (dt.v(e, j) - dt.v(c, j)) / span;
            d = dt.v(i, j) - (dt.s(i, j) - dt.s(c, j)) * q - dt.v(c, j);
        }
        bool all = measured(dt.v(i, j)) && measured(dt.v(c, j)) && measured(dt.v(e, j));
        st.vd(i, j) = static_cast<float>(all ? d : notMeasured);
    }
}

// Observation i between comparison observations c and e of different objects:
// the nearer in passband ib's time, an equal distance to the earlier one.
void nearer(State& st, int i, int c, int e) {
    const Mat<double, maxObs, 4>& s = st.data.s;
    double t = s(i, st.ib);
    against(st, i, std::abs(t - s(e, st.ib)) < std::abs(t - s(c, st.ib)) ? e : c);
}

}  // namespace

void indx(const State& st, int l, int& ind, int& k) {
    const data& dt = st.data;
    for (int i = l; i <= dt.nm(1); ++i) {
        if (comparisonType(dt.nt(dt.nk(i, 1)))) {
            ind = i;
            k = dt.nk(i, 1);
            return;
        }
    }
    ind = -1;
}

void programObjects(State& st, rec::Files& io) {
    static const Format below(
        "(5X,'Error 53',3X,'Object',I5,', observation',I7,' is at or below the horizon;',"
        "' its magnitudes are not measured')");
    data& dt = st.data;
    for (int i = 1; i <= dt.nm(1); ++i) {
        int l = dt.nk(i, 1);
        if (dt.nt(l) > 3) continue;
        double x1 = 0, x2 = 0, x3 = 0, x4 = 0;
        bool up = true;
        if (dt.nc == 1) {
            x1 = airAt(st, l, i, 1, up);
        } else {
            x2 = airAt(st, l, i, 2, up);
            x1 = x3 = x4 = x2;
            if (st.kl5 == 1) {
                if (dt.nc >= 3) x3 = airAt(st, l, i, 3, up);
                if (dt.nc == 4) x4 = airAt(st, l, i, 4, up);
                x1 = airAt(st, l, i, 1, up);
            }
        }
        if (up) {
            mag(st, io, 0, i, x1, x2, x3, x4, st.h);
        } else {
            io.write(unit::list, below, {l, i});
            unmeasured(st, i);
        }
    }
}

void comparisons(State& st, rec::Files& io) {
    static const Format none("(5X,'Error  3',3X,'No comparison-star observation available')");
    if (st.klice.k1k == 2) return;
    int n = st.data.nm(1);
    for (int i = 1; i <= n; ++i) st.ncomp(i) = 0;
    int c = 0, cObj = 0;
    indx(st, 1, c, cObj);
    if (c < 0) {
        io.write(unit::list, none, {});
        st.klice.k1k = 2;
        return;
    }
    for (int i = 1; i < c; ++i) against(st, i, c);
    for (int k = c + 1; k <= n;) {
        int e = 0, eObj = 0;
        indx(st, k, e, eObj);
        if (e < 0) {
            for (int i = k; i <= n; ++i) against(st, i, c);
            return;
        }
        for (int i = k; i < e; ++i) {
            if (eObj == cObj) interpolated(st, i, c, e);
            else nearer(st, i, c, e);
        }
        c = e;
        cObj = eObj;
        k = e + 1;
    }
}

}  // namespace korta
