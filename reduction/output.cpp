#include "output.h"

#include <cmath>

#include "archive_records.h"
#include "astro.h"
#include "entries.h"
#include "passbands.h"

namespace korta {

namespace {

using arch::notMeasured;
using rec::Format;
using rec::Item;

// What the night's output writes: its night code, whether archive data
// records may be written, and the listing level.
struct Night {
    int code = 0;
    bool archive = true;
    bool full = false;  // listing level 3 or more
};

// One observation of the object being listed.
struct Obs {
    double hour = 0, minute = 0, hjd = 0, air = 0;
    bool airOk = true;
    float xa = 0;  // air mass as archived
    Vec<double, 4> v{};
    double c1 = 0, c2 = 0, c3 = 0, q = 0;
};

// A value as an archive field, in single precision: a magnitude, colour or
// difference that was not measured becomes the not-measured mark.
float archived(double v) { return static_cast<float>(arch::marked(v)); }

void badAir(State& st, rec::Files& io, const char* what, int l, double hjd) {
    static const Format f(
        "(5X,'Error 52',3X,A,' of ',3A4,' at reduced HJD',F11.4,' cannot be written; 99.999 is archived')");
    io.write(unit::list, f, {what, st.hvz(l, 1), st.hvz(l, 2), st.hvz(l, 3), hjd - 2400000});
}

// An HD number of the table of objects (ten columns there) that the seven
// columns of the archive data record cannot hold: no archive data records
// for the object, or for its observations through that comparison object.
bool hdWritten(State& st, rec::Files& io, int l) {
    static const Format f(
        "(5X,'Error 54',3X,'HD number',I11,' of ',3A4,' does not fit the archive;',"
        "' no archive data records are written with it')");
    if (rec::fitsInteger(st.data.hd(l), 7)) return true;
    io.write(unit::list, f, {st.data.hd(l), st.hvz(l, 1), st.hvz(l, 2), st.hvz(l, 3)});
    return false;
}

// Start of the night's output: kl9, and k9k replaced by the night code; a key
// option 9 that would reach into the extinction digit is rejected.
Night startOutput(State& st, rec::Files& io) {
    static const Format f(
        "(5X,'Error 51',3X,'Key option 9 is',I6,', more than 999, which the night code cannot hold;',"
        "' no archive data records are written for the night')");
    Night n;
    klice& k = st.klice;
    n.full = k.k11k >= 3;
    if (k.k9k > 999) {
        io.write(unit::list, f, {k.k9k});
        n.archive = false;
    }
    st.kl9 = k.k9k > 99 ? k.k9k - 100 : k.k9k;
    n.code = nightCode(st);
    k.k9k = n.code;
    return n;
}

void heading(State& st, rec::Files& io, int l) {
    static const Format f("(//40X,34(1H*)/43X,3A4,3X,'(HD',I7,')'/40X,34(1H*)//A/8X,'h',6X,'m')");
    static const char* ubv =
        "     Local time      JD hel         V        B        U       B-V      U-B       X      V dif   B-V dif  U-B "
        "dif     DX   HD comp";
    static const char* bvr =
        "     Local time      JD hel         V        B        R       B-V      V-R       X      V dif   B-V dif  V-R "
        "dif     DX   HD comp";
    static const char* ubvr =
        "     Local time      JD hel         V        B        U        R       B-V      U-B      V-R       X      V "
        "dif   B-V dif  U-B dif  V-R dif     DX   HD comp";
    static const char* uvby =
        "     Local time      JD hel         V        b        u        v       b-y      u-b      u-v       X      V "
        "dif   b-y dif  u-b dif  u-v dif     DX   HD comp";
    const char* titles =
        phot::bySystem<const char*>(phot::system(st.data.nc, st.msys), {ubv, bvr, uvby, ubvr, nullptr});
    if (titles != nullptr) io.write(unit::list, f, {st.hvz(l, 1), st.hvz(l, 2), st.hvz(l, 3), st.data.hd(l), titles});
}

// Times, air mass, magnitudes and colour indices of observation i of object l.
Obs observe(State& st, int l, int i) {
    const data& dt = st.data;
    Obs o;
    for (int j = 1; j <= dt.nc; ++j) o.q += dt.s(i, j);
    o.q /= dt.nc;
    double t = 24 * o.q - dt.pas;
    o.hour = std::trunc(t);
    o.minute = (t - o.hour) * 60;
    o.airOk = hmota(st.time, st.a(l), st.d(l), st.time.geo + o.q);
    o.air = st.time.air;
    o.hjd = st.hjd(l) + o.q;
    for (int j = 1; j <= 4; ++j) o.v(j) = dt.v(i, j);
    phot::Indices<double> c = phot::colourIndices(phot::system(dt.nc, st.msys), o.v);
    o.c1 = c.first;
    o.c2 = c.second;
    o.c3 = c.third;
    return o;
}

// Sums of the object's magnitudes, colour indices and dates into b: sums of
// V1-V4, c1-c3 and H in 1-8, squares of V1-V4 and c1-c3 in 9-15.
void addSums(State& st, const Obs& o) {
    Vec<double, 30>& b = st.b;
    int nc = st.data.nc;
    const double val[7] = {o.v(1), o.v(2), o.v(3), o.v(4), o.c1, o.c2, o.c3};
    for (int p = 1; p <= 7; ++p) b(p) += val[p - 1];
    b(8) += o.hjd;
    for (int p = 1; p <= nc; ++p) b(8 + p) += val[p - 1] * val[p - 1];
    for (int p = 1; p < nc; ++p) b(12 + p) += val[3 + p] * val[3 + p];
}

void plainLine(State& st, rec::Files& io, const Obs& o) {
    static const Format f("(3X,F5.0,F7.2,F15.4,8F9.3)");
    if (st.data.nc == 4)
        io.write(unit::list, f, {o.hour, o.minute, o.hjd, o.v(1), o.v(2), o.v(3), o.v(4), o.c1, o.c2, o.c3, o.air});
    else io.write(unit::list, f, {o.hour, o.minute, o.hjd, o.v(1), o.v(2), o.v(3), o.c1, o.c2, o.air});
}

// One archive data record; three or four values by the passband count.
void record(State& st, rec::Files& io, int u, const Night& n, int l, const Obs& o, const Vec<float, 4>& r,
            float dx, int hdc) {
    double reduced = o.hjd - 2400000;
    int values = st.data.nc == 4 ? 4 : 3;
    io.write(u, arch::dataRecord(values),
             {st.data.hd(l), reduced, st.kobs, n.code, Item::range(r.at(1), values), o.xa, dx, hdc});
}

// Values of the archive: magnitudes beyond the mark replaced (also for the
// listing line that follows), the air mass as it can be written; a missing
// air mass is reported when a record is to be written.
void archiveValues(State& st, rec::Files& io, int l, Obs& o, Vec<float, 4>& r, bool written) {
    for (int j = 1; j <= 4; ++j) {
        r(j) = archived(o.v(j));
        if (r(j) == static_cast<float>(notMeasured)) o.v(j) = notMeasured;
    }
    o.xa = static_cast<float>(o.air);
    if (!o.airOk || !rec::fitsFixed(o.air, 6, 3)) {
        o.xa = static_cast<float>(notMeasured);
        if (written) badAir(st, io, "Air mass", l, o.hjd);
    }
}

// The values listed through the comparison object k: V, then the colour
// indices of the night's system; without a system of its own the third
// value is channel 3 itself.
Vec<double, 4> throughComparison(const State& st, const Vec<double, 4>& d, int k) {
    int nc = st.data.nc;
    phot::System sys = phot::system(nc, st.msys);
    Vec<double, 4> D{}, w{};
    for (int p = 1; p <= 4; ++p) D(p) = d(p) + st.data.c(p, k);
    phot::Indices<double> c = phot::colourIndices(sys, D);
    w(1) = D(1);
    w(2) = c.first;
    w(3) = sys == phot::System::none ? D(3) : c.second;
    if (nc == 4) w(4) = c.third;
    return w;
}

void differenceLine(State& st, rec::Files& io, const Obs& o, const Vec<double, 4>& w, float dx, int hdc) {
    static const Format f3("(3X,F5.0,F7.2,F15.4,10F9.3,I8)");
    static const Format f4("(3X,F5.0,F7.2,F15.4,13F9.3,I8)");
    if (st.data.nc == 4)
        io.write(unit::list, f4,
                 {o.hour, o.minute, o.hjd, o.v(1), o.v(2), o.v(3), o.v(4), o.c1, o.c2, o.c3, o.air, w(1), w(2), w(3),
                  w(4), dx, hdc});
    else
        io.write(unit::list, f3,
                 {o.hour, o.minute, o.hjd, o.v(1), o.v(2), o.v(3), o.c1, o.c2, o.air, w(1), w(2), w(3), dx, hdc});
}

// Observation i through its comparison object: the differential record and
// the line with differences.
void throughComparisonObs(State& st, rec::Files& io, const Night& n, int l, int i, const Obs& o) {
    int nc = st.data.nc;
    int k = st.ncomp(i);
    if (k == 0) return;
    ++st.ned;
    bool xcOk = hmota(st.time, st.a(k), st.d(k), st.time.geo + o.q);
    double xc = st.time.air;
    Vec<double, 4> d{};
    for (int j = 1; j <= 4; ++j) d(j) = j <= nc ? st.vd(i, j) : notMeasured;
    float dx = static_cast<float>(o.air) - static_cast<float>(xc);
    if (st.nfil1 != 0 && n.archive && hdWritten(st, io, k)) {
        Vec<float, 4> r{};
        for (int j = 1; j <= 4; ++j) r(j) = archived(d(j));
        float dxa = dx;
        if (!o.airOk || !xcOk || !rec::fitsFixed(dx, 7, 3)) {
            dxa = static_cast<float>(notMeasured);
            badAir(st, io, "Air-mass difference", l, o.hjd);
        }
        record(st, io, unit::diff, n, l, o, r, dxa, st.data.hd(k));
    }
    Vec<double, 4> w = throughComparison(st, d, k);
    for (int p = 1; p <= 4; ++p) {
        if (p > 1 && p > nc) break;
        st.rmd(p) += w(p);
        st.rmd(4 + p) += w(p) * w(p);
    }
    if (n.full) differenceLine(st, io, o, w, dx, st.data.hd(k));
}

void observation(State& st, rec::Files& io, const Night& n, int l, int i) {
    bool sky = st.klice.k1k == 2;
    Obs o = observe(st, l, i);
    ++st.nex;
    addSums(st, o);
    if (n.full && (sky || st.ncomp(i) == 0)) plainLine(st, io, o);
    if (st.nfil == 0 && !n.full) return;
    bool skyRecord = n.archive && st.kl9 > 9 && st.nfil2 != 0;
    bool diffRecord = n.archive && !sky && st.nfil1 != 0 && st.ncomp(i) != 0;
    Vec<float, 4> r{};
    archiveValues(st, io, l, o, r, skyRecord || diffRecord);
    if (skyRecord) record(st, io, unit::sky, n, l, o, r, 0.0F, 0);
    if (sky) return;
    if (st.nfil1 == 0 && !n.full) return;
    throughComparisonObs(st, io, n, l, i, o);
}

// rms error of a quantity from its sum of squares and its mean over n values.
double rmsError(double squares, double mean, int n) {
    if (n <= 1) return 0;
    double var = (squares - n * mean * mean) / (n - 1);
    return var > 0 ? std::sqrt(var) : 0;
}

// Colour indices of the catalogue magnitudes of object l.
phot::Indices<double> catalogueIndices(const State& st, int l) {
    Vec<double, 4> m{};
    for (int p = 1; p <= 4; ++p) m(p) = st.data.c(p, l);
    return phot::colourIndices(phot::system(st.data.nc, st.msys), m);
}

// Means (b 16-23), rms errors (b 24-30) and means minus catalogue values (prm).
void objectMeans(State& st, int l) {
    Vec<double, 30>& b = st.b;
    const Mat<double, 4, maxObj>& c = st.data.c;
    int n = st.nex;
    for (int p = 1; p <= 8; ++p) b(15 + p) = b(p) / n;
    for (int p = 1; p <= 7; ++p) b(23 + p) = rmsError(b(8 + p), b(15 + p), n);
    for (int p = 1; p <= 4; ++p) st.prm(p) = b(15 + p) - c(p, l);
    phot::Indices<double> k = catalogueIndices(st, l);
    st.prm(5) = b(20) - k.first;
    st.prm(6) = b(21) - k.second;
    st.prm(7) = b(22) - k.third;
}

// Means (rmd 1-4), rms errors (rmd 5-8) of the values through the comparison
// and their means minus catalogue values pm.
void comparisonMeans(State& st, int l, Vec<double, 4>& pm) {
    const Mat<double, 4, maxObj>& c = st.data.c;
    int m = st.ned, nc = st.data.nc;
    for (int p = 1; p <= 4; ++p) {
        st.rmd(p) /= m;
        st.rmd(4 + p) = p <= nc ? rmsError(st.rmd(4 + p), st.rmd(p), m) : 0;
    }
    phot::Indices<double> k = catalogueIndices(st, l);
    pm(1) = st.rmd(1) - c(1, l);
    pm(2) = st.rmd(2) - k.first;
    pm(3) = st.rmd(3) - k.second;
    pm(4) = st.rmd(4) - k.third;
    if (nc == 1) pm(2) = 0;
    if (nc <= 2) pm(3) = 0;
}

enum { meanLine = 0, rmsLine = 1, standardLine = 2 };

// The mean, rms and Mean-standard lines: the object's own seven values (five
// with three passbands or fewer), then those through the comparison when given.
void summaryLine(State& st, rec::Files& io, int kind, const double* own, const double* through) {
    static const Format mean3("(/7X,'Mean:',F18.4,5F9.3,9X,3F9.3)");
    static const Format mean4("(/7X,'Mean:',F18.4,7F9.3,9X,4F9.3)");
    static const Format rms3("(4X,'rms error:',16X,5F9.3,9X,3F9.3)");
    static const Format rms4("(4X,'rms error:',16X,7F9.3,9X,4F9.3)");
    static const Format std3("('  Mean-standard:',14X,5F9.3,9X,3F9.3)");
    static const Format std4("('  Mean-standard:',14X,7F9.3,9X,4F9.3)");
    static const Format* forms[3][2] = {{&mean3, &mean4}, {&rms3, &rms4}, {&std3, &std4}};
    bool four = st.data.nc == 4;
    const Format& f = *forms[kind][four ? 1 : 0];
    double own5[5] = {own[0], own[1], own[2], own[4], own[5]};
    const double* values = four ? own : own5;
    Item ownItems = Item::range(values, four ? 7 : 5);
    if (through == nullptr && kind == meanLine) io.write(unit::list, f, {st.b(23), ownItems});
    else if (through == nullptr) io.write(unit::list, f, {ownItems});
    else {
        Item throughItems = Item::range(through, four ? 4 : 3);
        if (kind == meanLine) io.write(unit::list, f, {st.b(23), ownItems, throughItems});
        else io.write(unit::list, f, {ownItems, throughItems});
    }
}

void summary(State& st, rec::Files& io, const Night& n, int l) {
    if (!n.full) return;
    objectMeans(st, l);
    bool skyForm = st.klice.k1k == 2 || comparisonType(st.data.nt(l));
    const double* mean = st.b.at(16);
    const double* rms = st.b.at(24);
    if (skyForm) {
        if (st.nex > 1) {
            summaryLine(st, io, meanLine, mean, nullptr);
            summaryLine(st, io, rmsLine, rms, nullptr);
        }
        summaryLine(st, io, standardLine, st.prm.at(1), nullptr);
        return;
    }
    Vec<double, 4> pm{};
    if (st.ned > 0) comparisonMeans(st, l, pm);
    if (st.ned > 1) {
        summaryLine(st, io, meanLine, mean, st.rmd.at(1));
        summaryLine(st, io, rmsLine, rms, st.rmd.at(5));
    }
    summaryLine(st, io, standardLine, st.prm.at(1), pm.at(1));
}

void object(State& st, rec::Files& io, const Night& night, int l) {
    Night n = night;
    n.archive = n.archive && (st.nfil == 0 || hdWritten(st, io, l));
    st.nex = 0;
    st.ned = 0;
    st.b.fill(0);
    st.rmd.fill(0);
    st.prm.fill(0);
    if (n.full) heading(st, io, l);
    for (int i = st.firstEntry(l, 1); i != 0; i = st.nextEntry(i, 1)) observation(st, io, n, l, i);
    summary(st, io, n, l);
}

}  // namespace

int nightCode(const State& st) {
    return arch::nightCode(st.nobs, arch::extinctionDigit(st.kl6), st.klice.k9k);
}

void nightOutput(State& st, rec::Files& io) {
    Night n = startOutput(st, io);
    linkEntries(st, 1);
    for (int l = st.data.nmin; l <= st.data.nmax; ++l)
        if (st.data.nh(l, 1) != 0) object(st, io, n, l);
}

}  // namespace korta
