#include "normal.h"

#include <algorithm>
#include <limits>

#include "entries.h"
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

// A list whose times never fall from one entry to the next.
bool inTimeOrder(const data& dt, int p) {
    for (int k = 1; k < dt.nm(p); ++k)
        if (!(dt.s(k, p) <= dt.s(k + 1, p))) return false;
    return true;
}

// Whether the examination of passband p's list in list order from entry k0
// on, which ends at the first entry beyond the window end zad, reaches entry
// k: in a list in time order, when entry k itself lies within the window.
bool reaches(const data& dt, int p, int k0, int k, double zad, bool ordered) {
    if (ordered) return dt.s(k, p) <= zad;
    for (int j = k0; j <= k; ++j)
        if (!(dt.s(j, p) <= zad)) return false;
    return true;
}

// The normal points of object n; count is the number of points formed so
// far.  The search goes along the object's own linked entries: at(p) is its
// first entry from kd(p) on, the first one a search of the list from there
// finds.
void averageObject(State& st, rec::Files& io, int n, double av, double posl, const Vec<bool, 4>& ordered,
                   int& count) {
    data& dt = st.data;
    const int nc = dt.nc;
    Vec<int, 4> kd{}, kal{}, at{};
    kd.fill(1);
    for (int p = 1; p <= nc; ++p) at(p) = st.firstEntry(n, p);
    // Takes entry k of passband p, the first of a point or a further one.
    auto take = [&](int p, int k, bool first) {
        kd(p) = k + 1;
        at(p) = st.nextEntry(k, p);
        kal(p) = first ? 1 : kal(p) + 1;
        dt.vex(p) = first ? dt.s(k, p) : dt.vex(p) + dt.s(k, p);
        dt.vj(p) = first ? dt.v(k, p) : dt.vj(p) + dt.v(k, p);
    };
    while (true) {
        int found = 0;
        double tmin = std::numeric_limits<double>::max(), tmax = std::numeric_limits<double>::lowest();
        for (int p = 1; p <= nc; ++p) {
            kal(p) = 0;
            const int k = at(p);
            if (k == 0) continue;
            take(p, k, true);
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
            while (at(p) != 0 && reaches(dt, p, kd(p), at(p), zad, ordered(p))) take(p, at(p), false);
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
    Vec<bool, 4> ordered{};
    for (int p = 1; p <= dt.nc; ++p) {
        linkEntries(st, p);
        ordered(p) = inTimeOrder(dt, p);
    }
    int count = 0;
    // Observation counts exist only for the objects of the table.
    const int last = std::min(nsmax, dt.ns);
    for (int n = std::max(nsmin, 1); n <= last; ++n)
        if (dt.nh(n, 1) != 0) averageObject(st, io, n, av, posl, ordered, count);
    sortByTime(st, count);
}

}  // namespace korta
