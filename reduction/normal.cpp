#include "normal.h"

#include <algorithm>
#include <limits>

#include "sort.h"

namespace korta {

namespace {

using rec::Format;

// Spacing of an object's observations beyond the averaging constant: the run ends.
[[noreturn]] void spacing(State& st, rec::Files& io, int n, double tmin, double av) {
    static const Format f(
        "(7X,'Spacing of observations of star',I4/"
        "7X,' starting at',F10.5,' in different passbands'/"
        "7X,'is larger than the averaging constant',F12.7,'d =',F7.1,'s'/"
        "7X,'specified',' for this night.'//"
        "7X,'Please, increase this',' constant in the respective record'/"
        "7X,'of the input data and run the program once more')");
    io.write(unit::list, f, {n, tmin, av, st.data.ave});
    rec::stop(13);
}

// A night holds at most one normal point fewer than the capacity: the room
// that genshl, whose order the points are given, needs for its insertion slot.
[[noreturn]] void tooManyPoints(rec::Files& io) {
    static const Format f("(5X,'Error 32',3X,'More than',I7,' normal points in one night')");
    io.write(unit::list, f, {maxObs - 1});
    rec::stop(13);
}

// The latest time among the last entries of the passband lists.
double latestTime(const data& dt) {
    double posl = std::numeric_limits<double>::lowest();
    for (int p = 1; p <= dt.nc; ++p)
        if (dt.nm(p) > 0) posl = std::max(posl, dt.s(dt.nm(p), p));
    return posl;
}

// First entry of object n in passband p's list from position k on; 0 when none.
int firstOf(const data& dt, int n, int p, int k) {
    for (; k <= dt.nm(p); ++k)
        if (dt.nk(k, p) == n) return k;
    return 0;
}

// The normal points of object n; count is the number of points formed so far.
void averageObject(State& st, rec::Files& io, int n, double av, double posl, int& count) {
    data& dt = st.data;
    const int nc = dt.nc;
    Vec<int, 4> kd{}, kal{};
    kd.fill(1);
    while (true) {
        int found = 0;
        double tmin = std::numeric_limits<double>::max(), tmax = std::numeric_limits<double>::lowest();
        for (int p = 1; p <= nc; ++p) {
            kal(p) = 0;
            int k = firstOf(dt, n, p, kd(p));
            if (k == 0) continue;
            kd(p) = k + 1;
            kal(p) = 1;
            dt.vex(p) = dt.s(k, p);
            dt.vj(p) = dt.v(k, p);
            tmin = std::min(tmin, dt.s(k, p));
            tmax = std::max(tmax, dt.s(k, p));
            ++found;
        }
        if (found == 0) return;
        if (found < nc || tmax - tmin > av) spacing(st, io, n, tmin, av);
        if (count + 1 >= maxObs) tooManyPoints(io);
        ++count;
        const double zad = tmin + av;
        for (int p = 1; p <= nc; ++p) {
            dt.nkk(count, p) = n;
            for (int k = kd(p); k <= dt.nm(p) && dt.s(k, p) <= zad; ++k) {
                if (dt.nk(k, p) != n) continue;
                kd(p) = k + 1;
                ++kal(p);
                dt.vex(p) += dt.s(k, p);
                dt.vj(p) += dt.v(k, p);
            }
            dt.tt(count, p) = dt.vex(p) / kal(p);
            dt.vv(count, p) = dt.vj(p) / kal(p);
        }
        if (!(zad < posl)) return;
    }
}

// The normal points 1..count in the passband lists, ordered by their
// passband-2 times as genshl orders them with the test tt(i, 2) <= tt(j, 2),
// equal times included, but without its time growing with the square of the
// points that share a time.  The times are finite (the reader refuses any
// other), so that test is the negation of the earlier-than of the sort.
void sortByTime(State& st, int count) {
    data& dt = st.data;
    PointTime* order = st.pointTime.data();
    for (int k = 1; k <= count; ++k) order[k - 1] = {dt.tt(k, 2), k};
    srt::shellOrder(
        order, count, [](const PointTime& a, const PointTime& b) { return a.t < b.t; }, st.pointClass.data(),
        st.pointWork.data(), st.pointRuns.data());
    for (int p = 1; p <= dt.nc; ++p) {
        dt.nm(p) = count;
        for (int q = 1; q <= count; ++q) {
            const int k = order[q - 1].k;
            dt.nk(q, p) = dt.nkk(k, p);
            dt.v(q, p) = dt.vv(k, p);
            dt.s(q, p) = dt.tt(k, p);
        }
    }
}

}  // namespace

void normalPoints(State& st, rec::Files& io, int nsmin, int nsmax) {
    data& dt = st.data;
    const double av = dt.ave / 86400;
    const double posl = latestTime(dt);
    int count = 0;
    // Observation counts exist only for the objects of the table.
    const int last = std::min(nsmax, dt.ns);
    for (int n = std::max(nsmin, 1); n <= last; ++n)
        if (dt.nh(n, 1) != 0) averageObject(st, io, n, av, posl, count);
    sortByTime(st, count);
}

}  // namespace korta
