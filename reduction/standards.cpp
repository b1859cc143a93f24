#include "standards.h"

#include <algorithm>
#include <cmath>

#include "astro.h"
#include "graf.h"
#include "lsq.h"
#include "mag.h"
#include "passbands.h"

namespace korta {

namespace {

using rec::Format;
using rec::Item;

// Regressors of a row by its colour-term digit 0, 1, 2 (constant not counted).
const Vec<std::int16_t, 3> jks{{5, 3, 2}};
const Vec<Word2, 2> ist{{Word2("  "), Word2("ST")}};
constexpr const char* rowName[] = {"V", "B", "U", "W"};

bool oneColour(const State& st) { return st.klice.k1k == 3; }

// 1 when the second-order terms are held fixed in the fit; other values fit them.
int heldFixed(const State& st) { return st.klice.k12k == 1 ? 1 : 0; }

void heading(const State& st, rec::Files& io) {
    static const Format one3(
        "(22X,'The standard stars used'//37X,                               'Computed',1X,'Comp-std'//8X,'Star name',2X,                      'Local time',2X,'JD geo',4X,3HB-V,3X,'D(B-V)',5X,1HX,             6X,2HkV/20X,1Hh,4X,1Hm,I10,1H+)");
    static const Format ubv3(
        "(52X,'The standard stars used'//56X,                               'Computed',28X,'Computed-standard'//8X,'Star name',2X,            'Local time',2X,'JD geo',4X,1HV,7X,1HB,7X,1HU,7X,                 3HB-V,5X,3HU-B,5X,2HDV,6X,2HDB,6X,2HDU,4X,                        'D(B-V)',2X,'D(U-B)',4X,1HX,7X,2HkV,6X,2HkB,6X,2HkU/              20X,1Hh,4X,1Hm,I10,1H+)");
    static const Format uvby3(
        "(52X,'The standard stars used'//56X,                               'Computed',28X,'Computed-standard'//8X,'Star name',2X,            'Local time',2X,'JD geo',4X,1HV,7X,1Hb,7X,1Hu,7X,1Hv,7X,          3Hb-y,5X,3Hu-b,5X,2HDV,6X,2HDb,6X,2HDu,6X,2HDv,4X,                'D(b-y)',2X,'D(u-b)',4X,1HX,7X,2HkV,6X,2Hkb,6X,2Hku,6X,           2Hkv/20X,1Hh,4X,1Hm,I10,1H+)");
    static const Format ubvr3(
        "(52X,'The standard stars used'//56X,                               'Computed',28X,'Computed-standard'//8X,'Star name',2X,            'Local time',2X,'JD geo',4X,1HV,7X,1HB,7X,1HU,7X,1HR,7X,          3HB-V,5X,3HU-B,5X,2HDV,6X,2HDB,6X,2HDU,6X,2HDR,4X,                'D(B-V)',2X,'D(U-B)',4X,1HX,7X,2HkV,6X,2HkB,6X,2HkU,6X,           2HkR/20X,1Hh,4X,1Hm,I10,1H+)");
    static const Format bvr3(
        "(52X,'The standard stars used'//56X,                               'Computed',28X,'Computed-standard'//8X,'Star name',2X,            'Local time',2X,'JD geo',4X,1HV,7X,1HB,7X,1HR,7X,                 3HB-V,5X,3HV-R,5X,2HDV,6X,2HDB,6X,2HDR,4X,                        'D(B-V)',2X,'D(V-R)',4X,1HX,7X,2HkV,6X,2HkB,6X,2HkR/              20X,1Hh,4X,1Hm,I10,1H+)");
    static const Format ubv2(
        "(30X,'The standard stars used'//29X,                               'Computed',10X,'Computed-standard'//11X,'Star',                   2X,'Local time',2X,1HV,5X,                                        3HB-V,3X,3HU-B,4X,2HDV,4X,2HDB,4X,2HDU,1X,'D(B-V)',1X,            'D(U-B)',2X,1HX/19X,1Hh,3X,1Hm)");
    static const Format bvr2(
        "(30X,'The standard stars used'//29X,                               'Computed',10X,'Computed-standard'//11X,'Star',                   2X,'Local time',2X,1HV,5X,                                        3HB-V,3X,3HV-R,4X,2HDV,4X,2HDB,4X,2HDR,1X,'D(B-V)',1X,            'D(V-R)',2X,1HX/19X,1Hh,3X,1Hm)");
    static const Format uvby2(
        "(30X,'The standard stars used'//29X,                               'Computed',10X,'Computed-standard'//11X,'Star',                   2X,'Local time',2X,3Hb-y,3X,3Hu-b,4X,                             2HDV,4X,2HDb,4X,2HDu,4X,2HDv,1X,'D(b-y)',1X,                      'D(u-b)',2X,1HX/19X,1Hh,3X,1Hm)");
    static const Format ubvr2(
        "(30X,'The standard stars used'//29X,                               'Computed',10X,'Computed-standard'//11X,'Star',                   2X,'Local time',2X,3HB-V,3X,3HU-B,4X,                             2HDV,4X,2HDB,4X,2HDU,4X,2HDR,1X,'D(B-V)',1X,                      'D(U-B)',2X,1HX/19X,1Hh,3X,1Hm)");
    // A single colour index measured directly has a heading of its own at
    // listing level 3, and the UBV heading at level 2.
    phot::System sys = phot::system(st.data.nc, st.msys);
    const Format* three =
        oneColour(st) ? &one3 : phot::bySystem<const Format*>(sys, {&ubv3, &bvr3, &uvby3, &ubvr3, nullptr});
    const Format* two =
        oneColour(st) ? &ubv2 : phot::bySystem<const Format*>(sys, {&ubv2, &bvr2, &uvby2, &ubvr2, nullptr});
    int level = st.klice.k11k;
    if (level >= 3 && three) {
        long jd = tab::whole<long>(st.time.geo + st.data.s(1, 1) - 2400000, "Julian Date");
        io.write(unit::list, *three, {jd});
    } else if (level == 2 && two) {
        io.write(unit::list, *two, {});
    }
}

// Air masses X(1..4) of observation j of object l at the channels' times
// (all at the time of channel 2 unless each passband has its own time);
// false when the object is not above the horizon at one of them.
bool airMasses(State& st, int j, int l, Vec<double, 4>& X) {
    const data& dt = st.data;
    auto at = [&](int c) {
        bool up = hmota(st.time, st.a(l), st.d(l), st.time.geo + dt.s(j, c));
        X(c) = st.time.air;
        return up;
    };
    if (dt.nc == 1) {
        bool up = at(1);
        X(2) = X(3) = X(4) = X(1);
        return up;
    }
    bool up = at(2);
    X(1) = X(3) = X(4) = X(2);
    if (st.kl5 == 1) {
        if (dt.nc >= 3) up = at(3) && up;
        if (dt.nc == 4) up = at(4) && up;
        up = at(1) && up;
    }
    return up;
}

// Computed colours and computed minus catalogue values of object l.
void residuals(State& st, int l) {
    const data& dt = st.data;
    Vec<double, 8>& dm = st.dm;
    phot::System sys = phot::system(dt.nc, st.msys);
    phot::Indices<double> computed = phot::colourIndices(sys, dt.vj);
    dm(1) = computed.first;
    dm(2) = computed.second;
    dm(3) = dt.vj(1) - (oneColour(st) ? dt.c(2, l) - dt.c(1, l) : dt.c(1, l));
    for (int c = 2; c <= 4; ++c) dm(c + 2) = dt.vj(c) - dt.c(c, l);
    phot::Indices<double> residual = phot::colourIndices<double>(sys, {{dm(3), dm(4), dm(5), dm(6)}});
    dm(7) = residual.first;
    dm(8) = residual.second;
}

Vec<double, 42>& normals(State& st, int row) {
    Vec<double, 42>* a[] = {&st.acv, &st.acb, &st.acu, &st.acw};
    return *a[tab::checked(row, 4, "row")];
}

int digitOf(const State& st, int row) {
    const int d[] = {st.k12v, st.k12b, st.k12u, st.k12w};
    return d[tab::checked(row, 4, "row")];
}

// Regressors of a row of the layout (digit, fixed).
int regressors(int digit, int fixed) { return jks(digit + 1) - fixed; }

// One condition equation into a row: the catalogue colours vem(1..4), the
// second-order term vem(5) and the right-hand side ps.  The layout of the
// row's first equation in the pass holds for the row; an equation of another
// layout cannot share its normal equations and is counted as left out.
void addEquation(State& st, int row, Vec<double, 5>& vem, double ps) {
    int digit = digitOf(st, row), fixed = heldFixed(st);
    if (st.rowEq(row) == 0) {
        st.rowDigit(row) = digit;
        st.rowFixed(row) = fixed;
        st.jes(row) = static_cast<std::int16_t>(regressors(digit, fixed));
    } else if (st.rowDigit(row) != digit || st.rowFixed(row) != fixed) {
        ++st.rowLeft(row);
        return;
    }
    int jes = st.jes(row);
    double second = vem(5);
    if (fixed == 1) ps -= st.h(6 * (row - 1) + 5) * second;
    else vem(jes) = second;
    suma(jes, jes + 1, normals(st, row), vem, ps);
    ++st.rowEq(row);
}

// Condition equations of a standard-star observation of object l, rows V,
// B, U and fourth as far as the night has channels.
void conditionEquations(State& st, int l, const Vec<double, 4>& X) {
    const data& dt = st.data;
    bool one = oneColour(st);
    double c1 = dt.c(2, l) - dt.c(1, l), c2 = dt.c(3, l) - dt.c(2, l);
    double d21 = dt.g1(2) - dt.g1(1), d32 = dt.g1(3) - dt.g1(2);
    for (int row = 1; row <= dt.nc; ++row) {
        double q15 = X(row) * (row <= 2 ? d21 : d32);
        if (row == 1 && one) q15 = X(1) * dt.g1(1);
        double colour = row <= 2 ? c1 : c2;
        Vec<double, 5> vem{{c1, c2, c1 * c1, c1 * c1 * c1, (colour + q15 / 2) * q15}};
        double ps = dt.vex(row) - (row == 1 && one ? 0 : dt.c(row, l));
        addEquation(st, row, vem, ps);
    }
}

// Squares of the residuals of the night's channels into the fit's rms sums.
void fitSquares(State& st) {
    for (int c = 1; c <= st.data.nc; ++c) {
        if (st.rmsCount(c) == 0) st.rms(c) = 0;
        st.rms(c) += st.dm(c + 2) * st.dm(c + 2);
        ++st.rmsCount(c);
    }
}

void nightSquares(State& st) {
    const Vec<double, 8>& dm = st.dm;
    Vec<double, 6>& rme = st.rme;
    int nc = st.data.nc;
    rme(1) += dm(3) * dm(3);
    if (nc >= 2) {
        rme(2) += dm(4) * dm(4);
        rme(5) += dm(7) * dm(7);
    }
    if (nc >= 3) {
        rme(3) += dm(5) * dm(5);
        rme(6) += dm(8) * dm(8);
    }
    if (nc == 4) rme(4) += dm(6) * dm(6);
}

// One line of the standard-star table.
void tableLine(const State& st, rec::Files& io, int l, double hours, double minutes, double q, double air) {
    static const Format wide("(1X,A2,1X,3A4,F5.0,F7.2,F8.4,17F8.3)");
    static const Format narrow("(1X,A2,1X,3A4,F4.0,10F6.2)");
    const data& dt = st.data;
    const Vec<double, 8>& dm = st.dm;
    const Word2& is = ist(dt.nt(l) > 6 ? 2 : 1);
    const Word4 &n1 = st.hvz(l, 1), &n2 = st.hvz(l, 2), &n3 = st.hvz(l, 3);
    auto v = [](const auto& t, int from, int n) { return Item::range(t.at(from), n); };
    int level = st.klice.k11k;
    bool four = dt.nc == 4 && !oneColour(st);
    if (level >= 3) {
        if (oneColour(st))
            io.write(unit::list, wide, {is, n1, n2, n3, hours, minutes, q, dt.vj(1), dm(3), air, dt.ext(1)});
        else if (four)
            io.write(unit::list, wide,
                     {is, n1, n2, n3, hours, minutes, q, v(dt.vj, 1, 4), v(dm, 1, 8), air, v(dt.ext, 1, 4)});
        else
            io.write(unit::list, wide,
                     {is, n1, n2, n3, hours, minutes, q, v(dt.vj, 1, 3), v(dm, 1, 5), dm(7), dm(8), air,
                      v(dt.ext, 1, 3)});
    } else if (level == 2) {
        if (four) io.write(unit::list, narrow, {is, n1, n2, n3, hours, minutes, v(dm, 1, 8), air});
        else
            io.write(unit::list, narrow,
                     {is, n1, n2, n3, hours, minutes, dt.vj(1), v(dm, 1, 5), dm(7), dm(8), air});
    }
}

void rmsLine(const State& st, rec::Files& io) {
    static const Format four3("(/80X,4Hrms:,6F8.3/)");
    static const Format three3("(/72X,4Hrms:,6F8.3/)");
    static const Format one3("(/40X,4Hrms:,F8.3/)");
    static const Format four2("(/34X,4Hrms:,6F6.2/)");
    static const Format three2("(/40X,4Hrms:,6F6.2/)");
    const Vec<double, 6>& r = st.rme;
    int level = st.klice.k11k;
    bool four = st.data.nc == 4 && !oneColour(st);
    if (level >= 3) {
        if (oneColour(st)) io.write(unit::list, one3, {r(1)});
        else if (four) io.write(unit::list, four3, {Item::range(r.at(1), 6)});
        else io.write(unit::list, three3, {Item::range(r.at(1), 3), r(5), r(6)});
    } else if (level == 2) {
        if (four) io.write(unit::list, four2, {Item::range(r.at(1), 6)});
        else io.write(unit::list, three2, {Item::range(r.at(1), 3), r(5), r(6)});
    }
}

// The continuation rule: program objects follow when an archive file is
// open, or at listing level 3 outside the silent passes.
bool continues(const State& st) { return st.nfil != 0 || (st.klice.k11k >= 3 && !st.dtc.finalPass()); }

}  // namespace

bool standardStars(State& st, rec::Files& io) {
    data& dt = st.data;
    if (st.nex == 0) return continues(st);
    int nc = dt.nc;
    bool fitted = st.klice.inFit(), silent = st.dtc.silent();
    bool listed = st.dtc.lists(st.klice);
    bool plots = st.key11 > 0 && st.nex > 1;
    Vec<double, 4> dem{};
    if (plots) graf(st, io, 0, nc, st.msys, 0, dem);
    if (listed) heading(st, io);
    int noeh = 0, jzn = 0;
    for (int j = 1; j <= dt.nm(1); ++j) {
        int l = dt.nk(j, 1);
        Vec<double, 4> X{};
        if (dt.nt(l) <= 3) continue;
        // An object not above the horizon was left out of the extinction
        // solution with its message; here it is left out and not measured.
        if (!airMasses(st, j, l, X)) {
            unmeasured(st, j);
            continue;
        }
        ++noeh;
        mag(st, io, 0, j, X(1), X(2), X(3), X(4), st.h);
        residuals(st, l);
        if (fitted && dt.nt(l) > 6) {
            conditionEquations(st, l, X);
            ++st.nuc;
            fitSquares(st);
        }
        if (silent) continue;
        nightSquares(st);
        double t = 24 * dt.s(j, st.ib) - dt.pas, hours = std::trunc(t);
        double sum = 0;
        for (int c = 1; c <= nc; ++c) sum += dt.s(j, c);
        double q = sum / nc + st.time.geo;
        if (noeh == 1) jzn = tab::whole<int>(q, "Julian Date");
        q -= jzn;
        for (int c = 1; c <= 4; ++c) dem(c) = st.dm(c + 2);
        if (plots) graf(st, io, 1, nc, st.msys, q, dem);
        if (listed) tableLine(st, io, l, hours, (t - hours) * 60, q, nc == 1 ? X(1) : X(2));
    }
    if (silent) return false;
    if (st.nex > 1 && listed) {
        for (int k = 1; k <= 6; ++k) st.rme(k) = std::sqrt(st.rme(k) / (st.nex - 1));
        rmsLine(st, io);
    }
    if (plots) graf(st, io, 2, nc, st.msys, 0, dem);
    return continues(st);
}

namespace {

// A row that received condition equations in the pass (or that the night
// read last has a channel for) is solved into h with the layout its
// equations were built with, when it has at least as many equations as
// values to solve; otherwise the listing says why it is not fitted.
void fitRow(State& st, rec::Files& io, int row) {
    static const Format left(
        "(5X,'Error 42',3X,'Row ',A1,':',I7,' condition equations of other colour-term digits',"
        "' left out of the fit')");
    static const Format notFitted(
        "(5X,'Error 41',3X,'Row ',A1,' not fitted:',I7,' condition equations for',I2,"
        "' coefficients; its coefficients are kept')");
    const char* name = rowName[row - 1];
    if (st.rowLeft(row) > 0) io.write(unit::list, left, {name, st.rowLeft(row)});
    int eqs = st.rowEq(row);
    if (eqs == 0 && row > st.data.nc) return;
    int digit = eqs > 0 ? st.rowDigit(row) : digitOf(st, row);
    int fixed = eqs > 0 ? st.rowFixed(row) : heldFixed(st);
    int n = regressors(digit, fixed) + 1;
    if (eqs < n) {
        io.write(unit::list, notFitted, {name, eqs, n});
        return;
    }
    res(io, n, normals(st, row), st.bs, st.hhh);
    int base = 6 * (row - 1);
    int kept = digit <= 0 ? 4 : digit == 1 ? 2 : 1;
    for (int i = 1; i <= kept; ++i) st.h(base + i) = st.hhh(i);
    if (fixed == 0) st.h(base + 5) = st.hhh(n - 1);
    st.h(base + 6) = st.hhh(n);
}

// rms of the fit per channel over the squares the pass gave it.
void finishRms(State& st) {
    for (int c = 1; c <= 4; ++c) {
        int n = st.rmsCount(c);
        st.rms(c) = n > 0 ? std::sqrt(st.rms(c) / std::max(n - 1, 1)) : 0;
    }
}

void summary(State& st, rec::Files& io) {
    static const Format iteration("(/80(1H-)//1X,I4,'.iteration'/)");
    static const Format title("(5X,'The colour coefficients H(1) to H(24)')");
    static const Format rows(
        "(6X,2HV:,6F10.5/6X,2HB:,6F10.5/                                    6X,2HU:,6F10.5/6X,2HW:,6F10.5/)");
    for (int u : {unit::console, unit::list}) {
        if (u == unit::list && st.klice.k11k == 0) continue;
        io.write(u, iteration, {st.iter});
        io.write(u, title, {});
        io.write(u, rows, {Item::range(st.h.at(1), 24)});
    }
}

// A value that is not a number has moved.
bool converged(const State& st) {
    for (int c = 1; c <= 4; ++c)
        if (!(std::abs(st.rms(c) - st.rm(c)) <= 7e-5)) return false;
    for (int i = 1; i <= 24; ++i)
        if (!(std::abs(st.h(i) - st.hh(i)) <= 0.0007)) return false;
    return true;
}

// The next pass starts with empty normal equations and counts in every row.
void clearFit(State& st) {
    for (int row = 1; row <= 4; ++row) normals(st, row).fill(0);
    st.rowEq.fill(0);
    st.rowLeft.fill(0);
    st.rmsCount.fill(0);
}

}  // namespace

void endOfPassFit(State& st, rec::Files& io) {
    if (st.dtc.finalPass()) return;
    if (st.nuc == 0) {
        // Nothing entered the fit: the empty normal equations of the V row,
        // of the size its last fitted equation had (none in a run whose
        // first pass fits nothing: one value), are singular, and their
        // solution ends the run with its message.
        res(io, st.jes(1) + 1, st.acv, st.bs, st.hhh);
    }
    for (int row = 1; row <= 4; ++row) fitRow(st, io, row);
    for (int row = 1; row <= 4; ++row) st.h(6 * row - 1) = std::min(st.h(6 * row - 1), 0.0);
    ++st.iter;
    finishRms(st);
    summary(st, io);
    if (converged(st)) {
        st.dtc.l123 = pass::final;
    } else {
        st.dtc.l123 = pass::iteration;
        st.rm = st.rms;
        st.hh = st.h;
    }
    clearFit(st);
}

}  // namespace korta
