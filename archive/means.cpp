#include "means.h"

#include <algorithm>
#include <cmath>

namespace nirvo {

namespace {

const rec::Format tooShort("(/5X,'Error - windows of',G15.8,' day(s) cannot be used for fixed means'/)");

// Column headings by passbands and archive; four-passband differential
// archives by colour-system variant (other than 1, 1).
const rec::Format heading3Sky(
    "(/5X,'HJD ',6X,'phase   N weight    V',5X,'rms    B',5X,     'rms    U',5X,'rms   B-V    U-B     X   ',"
    "                        ' sta  observers')");
const rec::Format heading3Differential(
    "(/5X,'HJD ',6X,'phase   N weight    V',5X,'rms    B',5X,     'rms    U',5X,'rms   B-V    U-B     X   ',"
    "                        '   dX  HDcomp',' sta  observers')");
const rec::Format heading4Sky(
    "(/5X,'HJD ',6X,'phase   N weight    y',5X,'rms    b',5X,     'rms    u',5X,'rms    v',5X,"
    "'rms    b-y    u-b   X   ',           '  sta observers')");
const rec::Format heading4Differential(
    "(/5X,'HJD ',6X,'phase   N weight    y',4X,'rms     b',4X,    'rms     u',4X,'rms     v',4X,"
    "                                    'rms    b-y    u-b    u-v     X   ',"
    "                              '   dX  HDcomp',' sta  observers')");
const rec::Format heading4Differential1(
    "(/5X,'HJD ',6X,'phase   N weight    V',4X,'rms     B',4X,    'rms     U',4X,'rms     R',4X,"
    "'rms    B-V    U-B    V-R',5X,'X',  5X,'dX  HDcomp',' sta  observers')");
const rec::Format standard3("(/5X,'Standard values',11X,3(F7.3,6X),2F7.3/)");
const rec::Format standard4("(/5X,'Standard values',11X,4(F7.3,6X),3F7.3/)");

// Window lines by passbands and archive (all-sky, differential).
const rec::Format windowLines[2][2] = {
    {rec::Format("(F11.4,F9.3,I4,F7.2,3(1X,2F6.3),2(1X,F6.3),F7.3,                   2X,I3,1X,3A4)"),
     rec::Format("(F11.4,F9.3,I4,F7.2,3(1X,2F6.3),2(1X,F6.3),2F7.3,I7,               2X,I3,1X,3A4)")},
    {rec::Format("(F11.4,F9.3,I4,F7.2,4(1X,2F6.3),2(1X,F6.3),F7.3,                   2X,I3,1X,3A4)"),
     rec::Format("(F11.4,F9.3,I4,F7.2,4(1X,2F6.3),3(1X,F6.3),2F7.3,I7,               2X,I3,1X,3A4)")},
};

const rec::Format warning(
    "(//                                                         "
    "' !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!'/  "
    "' Archive contains',I5,' records with not all colours measured'/  "
    "5X,'They were not included in the means'/                         "
    "5X,'To include all data individual colours must be listed!'/      "
    "' !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!'    //)");

// Markers of a window whose records differ in station or comparison star.
constexpr int severalStations = 2000;
constexpr int severalComparisons = 1000000000;

const rec::Format& heading(const State& s) {
    if (s.ct.ncol == 3) return differential(s) ? heading3Differential : heading3Sky;
    if (!differential(s)) return heading4Sky;
    return s.syst.msys == 1 ? heading4Differential1 : heading4Differential;
}

// Whether a record of reduced HJD hjd lies beyond the window end `end`.
// The HJDs lie on the archive's grid, but an end formed in double precision
// can miss its grid point by a rounding error (0.3 times 170001 is a little
// below 51000.3): a record within half a grid step of an end belongs to the
// window that ends there.
bool beyond(double hjd, double end) { return hjd > end + arch::hjdStep / 2; }

// The window end of a record that opens a window.  A floating window of a
// day or more ends 0.3 day short of the task's length after its first
// record.  Fixed windows are (od + (k-1) p, od + k p] for k = 1, 2, ..., a
// record at od in the first; the end is formed from k rather than by adding
// p k times, which gives the same windows without a step for every window
// passed over.
double windowEnd(const State& s, double hjd) {
    const double p = s.p;
    if (s.cc.floatingMeans()) return hjd + (p >= 1 ? p - 0.3f : p);
    const double od = s.cc.od;
    auto end = [od, p](double k) { return od + k * p; };
    double k = std::max(1.0, std::ceil((hjd - arch::hjdStep / 2 - od) / p));
    while (k > 1 && !beyond(hjd, end(k - 1))) k -= 1;
    while (beyond(hjd, end(k))) k += 1;
    return end(k);
}

void open(State& s, double hjd) {
    Window& w = s.window;
    w.t2 = windowEnd(s, hjd);
    w.vp.fill(0);
    w.rms.fill(0);
    w.tp = 0;
    w.xp = 0;
    w.dxp = 0;
    w.wp = 0;
    w.n = 0;
    w.open = true;
}

void close(State& s, rec::Files& io) {
    Window& w = s.window;
    if (!w.open) return;
    w.open = false;
    if (w.n == 0) return;
    ++s.listing.lines;
    const int ncol = s.ct.ncol;
    Vec<double, 8> pairs;
    for (int j = 1; j <= ncol; ++j) {
        w.vp(j) /= w.wp;
        double q = w.n > 1 ? (w.rms(j) - w.wp * w.vp(j) * w.vp(j)) / (w.n - 1) : 0;
        w.rms(j) = q > 0 ? std::sqrt(q) : 0;
        pairs(2 * j - 1) = w.vp(j);
        pairs(2 * j) = w.rms(j);
    }
    colourIndices(s, w.vp);
    w.xp = static_cast<float>(w.xp / w.wp);
    w.tp /= w.wp;
    w.dxp = static_cast<float>(w.dxp / w.wp);
    double ph = phase(s, w.tp);
    const bool diff = differential(s);
    const rec::Format& f = windowLines[ncol == 4][diff];
    rec::Item means = rec::Item::range(pairs.at(1), 2 * ncol);
    rec::Item codes = rec::Item::range(w.kpozor.at(1), 3);
    if (diff)
        io.write(s.cc.out, f,
                 {w.tp, ph, w.n, w.wp, means, rec::Item::range(w.vp.at(5), ncol == 4 ? 3 : 2), w.xp, w.dxp, w.nhkd,
                  w.nobs, codes});
    else
        io.write(s.cc.out, f, {w.tp, ph, w.n, w.wp, means, rec::Item::range(w.vp.at(5), 2), w.xp, w.nobs, codes});
}

bool partial(const State& s, const Measure& m) {
    for (int j = 1; j <= s.ct.ncol; ++j)
        if (!arch::measured(m.vm(j))) return true;
    return false;
}

// The window's station, comparison star and observers come from its first
// record added; a later record that differs marks them.
void attributes(Window& w, const Measure& m) {
    if (w.n == 1) {
        w.nobs = m.station;
        w.nhkd = m.comp;
        w.triple = m.triple;
        w.kpozor = m.codes;
        return;
    }
    if (m.station != w.nobs) w.nobs = severalStations;
    if (m.comp != w.nhkd) w.nhkd = severalComparisons;
    if (m.triple != w.triple) {
        w.kpozor(1) = Word4("many");
        w.kpozor(2) = Word4();
        w.kpozor(3) = Word4();
    }
}

}  // namespace

bool windowsMove(State& s, rec::Files& io) {
    if (!s.cc.fixedMeans()) return true;
    const double far = std::max(std::abs(s.cc.od), std::abs(s.cc.do_));
    if (s.p > 0 && far + s.p > far) return true;
    both(io, s.cc.out, con::screen, tooShort, {s.p});
    return false;
}

void meansStart(State& s, rec::Files& io) {
    const int out = s.cc.out;
    const Values& v = s.v;
    io.write(out, heading(s), {});
    if (s.ct.ncol == 3)
        io.write(out, standard3, {rec::Item::range(v.at(1), 3), v(5), v(6)});
    else
        io.write(out, standard4, {rec::Item::range(v.at(1), 7)});
    s.window.open = false;
}

void meansAdd(State& s, rec::Files& io, const Measure& m) {
    Window& w = s.window;
    if (!w.open || beyond(m.hjd, w.t2)) {
        close(s, io);
        open(s, m.hjd);
    }
    if (partial(s, m)) {
        ++s.listing.npart;
        return;
    }
    for (int j = 1; j <= s.ct.ncol; ++j) {
        w.vp(j) += m.w * m.vm(j);
        w.rms(j) += m.w * m.vm(j) * m.vm(j);
    }
    w.tp += m.w * m.hjd;
    w.wp += m.w;
    w.n += 1;
    w.xp += m.w * m.x;
    w.dxp += m.w * m.dx;
    attributes(w, m);
}

void meansEnd(State& s, rec::Files& io) { close(s, io); }

void meansWarning(State& s, rec::Files& io) {
    if (s.listing.npart == 0) return;
    both(io, s.cc.out, con::screen, warning, {s.listing.npart});
    s.listing.npart = 0;
}

}  // namespace nirvo
