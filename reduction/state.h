// Program-wide state of the reduction program: the five named blocks and
// the tables of the main routine, all of fixed capacity, held in one object.
#pragma once
#include <cstdint>

#include "table.h"
#include "text.h"

namespace korta {

inline constexpr int maxObs = 100000;  // observations per passband and night
inline constexpr int maxObj = 2000;    // running numbers of the table of objects
inline constexpr int maxGain = 32;

using tab::Mat;
using tab::Vec;
using Word2 = rec::Text<2>;
using Word4 = rec::Text<4>;
using Word8 = rec::Text<8>;
using Name12 = rec::Text<12>;

// File numbers of the program's files.
namespace unit {
inline constexpr int console = 6;
inline constexpr int ctl = 1;    // control-record file
inline constexpr int night = 2;  // night data file
inline constexpr int table = 3;  // table of objects
inline constexpr int list = 4;   // reduction listing
inline constexpr int diff = 7;   // differential archive
inline constexpr int sky = 8;    // all-sky archive
inline constexpr int extf = 9;   // extinction file
}  // namespace unit

// Key options of the current block.
struct klice {
    int k1k = 0, k2k = 0, k3k = 0, k4k = 0, k5k = 0, k6k = 0, k7k = 0, k8k = 0, k9k = 0, k10k = 0;
    int k11k = 3;  // listing level
    int k12k = 0;  // second-order coefficients fixed in the fit
    int k22k = 0;  // colour-term digits of V, B and U all nonzero

    // The night's standard stars enter the colour-coefficient fit (key
    // option 9 above 99), and the night is reduced in every pass; asked
    // before the night's output replaces k9k by the night code.
    bool inFit() const { return k9k > 99; }
};

// Values of the pass state l123.
namespace pass {
inline constexpr int normal = 0;     // every night reduced, listed and archived
inline constexpr int iteration = 1;  // silent pass of the colour-coefficient iteration
inline constexpr int requested = 2;  // silent pass asked for by key option 7
inline constexpr int final = -1;     // the nights reduced and written with the converged coefficients
}  // namespace pass

// Dead-time settings and pass state.
struct dtc {
    double dtc = 0;  // dead-time coefficient used by dead; 0 is deflection mode
    double hnl = 0;  // non-linearity coefficient of deflection mode
    int l123 = 0;    // pass state, one of the values of pass

    bool normal() const { return l123 == pass::normal; }
    bool silent() const { return l123 > 0; }
    bool finalPass() const { return l123 < 0; }
    // The colour-coefficient records of a block replace the coefficients
    // (in the other passes only the dead-time coefficient is taken).
    bool takesColours() const { return l123 == pass::normal || l123 == pass::requested; }
    // This night is listed in this pass: every night of a normal pass, the
    // nights of the fit in the final pass.
    bool lists(const klice& k) const { return normal() || (finalPass() && k.inFit()); }
    // This night is skipped in a silent pass: its records are read and dropped.
    bool skips(const klice& k) const { return silent() && !k.inFit(); }
};

// Night geometry.
struct time {
    double geo = 0, dat = 0, ss = 0, cs = 0, delka = 0, se = 0, ce = 0, dsun = 0, hel = 0, hcas = 0, uhel = 0,
           air = 0;
};

// Observations, catalogue values, coefficients and counters.
struct data {
    double stred = 0;
    Vec<double, maxGain> u{};
    Vec<double, maxGain> ui{};
    double dig = 0;
    Vec<double, 4> vex{};
    Mat<double, maxObs, 4> s{};
    Mat<double, maxObs, 4> v{};
    double pas = 0;
    Mat<double, maxObs, 4> tt{};
    Mat<double, maxObs, 4> vv{};
    Mat<double, 4, maxObj> c{};
    Vec<double, 12> e{};
    Vec<double, 28> g{};
    Vec<double, 4> vj{};
    Vec<double, 6> br{};
    double ave = 0;
    Vec<double, 4> ext{};
    Vec<int, 4> nm{};
    int nc = 4;
    int ns = 0;
    Mat<int, maxObs, 4> nk{};
    Mat<int, maxObs, 4> nkk{};
    Mat<int, maxObj, 4> nh{};
    int nmin = 0, nmax = 0, ndig = 0;
    int nkal = 32;
    Vec<int, maxObj> hd{};
    Vec<std::int16_t, maxObj> nt{};

    // The nightly coefficients g by name, for channel j: zero point, k', and
    // time term k = 1..5 (gt, gt2, ..., gt5).
    double& g0(int j) { return g(j); }
    double& g1(int j) { return g(4 + j); }
    double& gt(int k, int j) { return g(4 * (k + 1) + j); }
    double g0(int j) const { return g(j); }
    double g1(int j) const { return g(4 + j); }
    double gt(int k, int j) const { return g(4 * (k + 1) + j); }
};

// Object types nt of comparison objects: 2, 5 and 8.
inline bool comparisonType(int type) { return type == 2 || type == 5 || type == 8; }

// A normal point in the sort of the night's normal points: its passband-2
// time and its number in the order the points were formed.
struct PointTime {
    double t;
    int k;
};

// Constants derived from the colour coefficients.
struct wecka {
    double w1 = 0, w2 = 0, w3 = 0, w4 = 0, w5 = 0, w6 = 0, w7 = 0, w8 = 0, w9 = 0, w10 = 0;
};

// O-C plots of a night: the points collected and the picture being drawn.
inline constexpr int maxPoints = 10000;
struct plot {
    Mat<rec::Text<1>, 80, 24> grid{};
    Vec<double, maxPoints> x{};
    Mat<double, maxPoints, 4> y{};
    int n = 0;
    int lost = 0;  // points of the night beyond the tables, not stored
    double xmin = 0, xmax = 0, qx = 0;
    Vec<double, 4> ymin{}, ymax{}, qy{};
};

struct State {
    korta::klice klice;
    korta::dtc dtc;
    korta::time time;
    korta::data data;
    korta::wecka wecka;

    // Per object.
    Vec<double, maxObj> aeq{}, deq{}, eq{}, a{}, d{}, hjd{};
    Mat<Word4, maxObj, 3> hvz{};

    // Per observation.
    Mat<float, maxObs, 4> vd{};
    Vec<std::int16_t, maxObs> ncomp{};

    // Each object's entries in the passband lists (entries.h): the first
    // entry of object l in passband j, and the next entry of the same object
    // after entry i; 0 where there is none.
    Mat<int, maxObj, 4> firstEntry{};
    Mat<int, maxObs, 4> nextEntry{};

    // Colour coefficients and their fit.
    Vec<double, 24> h{};
    Vec<double, 24> hh{};
    Vec<double, 6> hhh{};
    Vec<double, 42> acv{}, acb{}, acu{}, acw{};
    Vec<double, 4> rms{}, rm{};
    int nuc = 0;
    int iter = 0;
    double dtk = 0;

    // Nightly extinction solution.
    Vec<double, 77> aev{}, aeb{}, aeu{}, aew{}, bs{};
    Vec<double, 7> rv{}, rb{}, ru{}, rw{};
    Vec<double, 6> x{}, y{}, z{}, zw{};
    Vec<double, 4> fc{}, g1b{};
    Vec<double, 6> rme{};
    Vec<Word8, 2> tx{};
    int nex = 0;

    // Per-object listing and archive output.
    Vec<double, 30> b{};
    Vec<double, 8> rmd{};
    Vec<double, 7> prm{};
    int ned = 0;

    // Standard-star residuals; dem is a second name for four of them.
    Vec<double, 8> dm{};

    // Colour-coefficient fit of the current pass, per row V, B, U, fourth:
    // the colour-term digit and second-order flag its condition equations
    // were built with, their regressor count jes, the equations entered and
    // those of another layout left out; per channel the squares in rms.
    Vec<std::int16_t, 4> jes{};
    Vec<int, 4> rowDigit{}, rowFixed{}, rowEq{}, rowLeft{}, rmsCount{};

    // O-C plots.
    korta::plot plot;

    // The sort of the normal points by time: their times and the sort's
    // work tables, touched only as far as a night's points reach.
    tab::Store<PointTime, maxObs> pointTime, pointClass, pointWork;
    tab::Store<int, maxObs> pointRuns;

    // Control-file and night state.
    int nfil1 = 0, nfil2 = 0, nfil3 = 0, nfil = 0;
    Name12 in1, in2, in3, out, out1, out2, out3;
    Vec<int, 3> kobs3{};
    int kobs = 0;
    Vec<Word2, 5> kte{};
    int kl11 = 0, kl12 = 0;  // eleventh and twelfth fields of the key-option record
    int klicek1 = 0, k11t = 0;
    int msys = 3;
    int kl1 = 0;
    int key11 = 0;
    int k12v = 0, k12b = 0, k12u = 0, k12w = 0;
    int nzam = 0, nzah = 0, ktab = 0;
    int no = 0;
    int mdig = 0;
    int ib = 0;
    int kl5 = 0, kl6 = 0, kl9 = 0;
    Vec<Word8, 10> tex{};
    double den = 0;
    int me = 0, lp = 0;
    int nobs = 0;
    double ctime = 0, vn = 0, tint = 0, pcs = 0, sirka = 0;
    Word8 dd;

    // Set by the observation-record reader when the passbands of a night in
    // layouts 2 and 5 hold unequal numbers of observations: they cannot be
    // paired by index, so the reader empties the night's lists and the night
    // is not to be reduced.
    bool unpaired = false;

    // The observation-record reader's mark of a star reading still waiting
    // for its sky (layouts 2 and 5), per observation and passband: a mark of
    // its own, so that no converted magnitude is ever taken for a reading.
    Mat<bool, maxObs, 4> pend{};
    // The next star reading of the same gain and passband still waiting (0: none).
    Mat<int, maxObs, 4> waitNext{};
};

}  // namespace korta
