// The standard-star section of a night and the colour-coefficient fit at the
// end of a pass, through the library: nights are put into the state as the
// reader and the extinction step leave them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "astro.h"
#include "blocks.h"
#include "mag.h"
#include "runner.h"
#include "standards.h"
#include "stops.h"

namespace {

using blocks::Lines;
using blocks::operator+;
using korta::State;

// A line of (blanks, text) pieces.
std::string line(std::initializer_list<std::pair<int, std::string>> pieces) {
    std::string s;
    for (const auto& [blanks, text] : pieces) s += std::string(blanks, ' ') + text;
    return s;
}

// Fixed-point field as the listing writes it: asterisks when too wide.
std::string F(double v, int w, int d) {
    char b[64];
    std::snprintf(b, sizeof b, "%*.*f", w, d, v);
    std::string s = b;
    return static_cast<int>(s.size()) > w ? std::string(w, '*') : s;
}

std::string Fs(std::initializer_list<double> vs, int w, int d) {
    std::string s;
    for (double v : vs) s += F(v, w, d);
    return s;
}

constexpr double geo = 2451544.5;  // 2000 January 1, 0 h UT
constexpr double ra = 1.0, dec = 1.2;

struct Star {
    int type;
    std::string name;
    double c[4];
};

// One night in the state, at latitude 50 degrees; every object at a
// circumpolar position, so that it is above the horizon at any time.
class Night {
public:
    testrun::Dir dir{"standards"};
    std::unique_ptr<State> st = std::make_unique<State>();
    std::unique_ptr<rec::Files> io;
    std::FILE* console = std::tmpfile();

    Night() {
        io = std::make_unique<rec::Files>(0, nullptr, stdin, console);
        io->createNew(korta::unit::list, dir.file("list"));
        st->time.geo = geo;
        st->time.ss = std::sin(50 * 0.0174532925);
        st->time.cs = std::cos(50 * 0.0174532925);
        st->time.delka = 0.04;
        st->data.pas = -1;
        for (int c = 1; c <= 4; ++c) st->data.g1(c) = 0;
    }
    ~Night() { std::fclose(console); }
    Night(const Night&) = delete;
    Night& operator=(const Night&) = delete;

    // Night of nc passbands, the key options that the section reads.
    void night(int nc, int msys, int level, int k9k, int l123, bool oneColour = false) {
        st->data.nc = nc;
        st->msys = msys;
        st->klice.k11k = level;
        st->klice.k9k = k9k;
        st->klice.k1k = oneColour ? 3 : 0;
        st->dtc.l123 = l123;
        st->ib = nc == 1 ? 1 : 2;
        for (int c = 1; c <= 4; ++c) st->data.nm(c) = 0;
        st->nex = 0;
        korta::mag(*st, *io, 1, 0, 0, 0, 0, 0, st->h);
    }
    void object(int l, const Star& s) {
        st->data.nt(l) = static_cast<std::int16_t>(s.type);
        for (int k = 1; k <= 3; ++k) st->hvz(l, k).assign(s.name.substr(4 * (k - 1), 4));
        for (int c = 1; c <= 4; ++c) st->data.c(c, l) = s.c[c - 1];
        st->a(l) = ra;
        st->d(l) = dec;
    }
    // An observation of object l at time t (all channels) with magnitudes v.
    void observe(int l, double t, const double v[4]) {
        korta::data& dt = st->data;
        int j = ++dt.nm(1);
        for (int c = 1; c <= dt.nc; ++c) {
            dt.nm(c) = j;
            dt.s(j, c) = t;
            dt.v(j, c) = v[c - 1];
            dt.nk(j, c) = l;
        }
        if (dt.nt(l) > 3) ++st->nex;
    }
    double air(double t) {
        korta::time tm = st->time;
        EXPECT_TRUE(korta::hmota(tm, ra, dec, geo + t));
        return tm.air;
    }
    bool section() { return korta::standardStars(*st, *io); }
    int fit() {
        return stops::code([&] { korta::endOfPassFit(*st, *io); });
    }
    Lines listing() {
        io.reset();
        return dir.lines("list");
    }
    Lines screen() {
        std::fflush(console);
        std::rewind(console);
        Lines l;
        char b[512];
        while (std::fgets(b, sizeof b, console)) {
            std::string s = b;
            if (!s.empty() && s.back() == '\n') s.pop_back();
            l.push_back(s);
        }
        return l;
    }
};

const Star hd{7, "HD 12345    ", {5.000, 5.600, 5.900, 6.100}};
const double seen[4] = {5.010, 5.580, 5.950, 6.125};
const double seenColour[4] = {0.610, 0, 0, 0};
constexpr double at = 0.9;  // 21.6 h UT, 22 h 36 m local time

const std::string jd = "     51545+";

const Lines ubv3 = {
    line({{52, "The standard stars used"}}), "", line({{56, "Computed"}, {28, "Computed-standard"}}), "",
    line({{8, "Star name"}, {2, "Local time"}, {2, "JD geo"}, {4, "V"}, {7, "B"}, {7, "U"}, {7, "B-V"}, {5, "U-B"},
          {5, "DV"}, {6, "DB"}, {6, "DU"}, {4, "D(B-V)"}, {2, "D(U-B)"}, {4, "X"}, {7, "kV"}, {6, "kB"}, {6, "kU"}}),
    line({{20, "h"}, {4, "m"}}) + jd};
const Lines bvr3 = {
    line({{52, "The standard stars used"}}), "", line({{56, "Computed"}, {28, "Computed-standard"}}), "",
    line({{8, "Star name"}, {2, "Local time"}, {2, "JD geo"}, {4, "V"}, {7, "B"}, {7, "R"}, {7, "B-V"}, {5, "V-R"},
          {5, "DV"}, {6, "DB"}, {6, "DR"}, {4, "D(B-V)"}, {2, "D(V-R)"}, {4, "X"}, {7, "kV"}, {6, "kB"}, {6, "kR"}}),
    line({{20, "h"}, {4, "m"}}) + jd};
const Lines uvby3 = {
    line({{52, "The standard stars used"}}), "", line({{56, "Computed"}, {28, "Computed-standard"}}), "",
    line({{8, "Star name"}, {2, "Local time"}, {2, "JD geo"}, {4, "V"}, {7, "b"}, {7, "u"}, {7, "v"}, {7, "b-y"},
          {5, "u-b"}, {5, "DV"}, {6, "Db"}, {6, "Du"}, {6, "Dv"}, {4, "D(b-y)"}, {2, "D(u-b)"}, {4, "X"}, {7, "kV"},
          {6, "kb"}, {6, "ku"}, {6, "kv"}}),
    line({{20, "h"}, {4, "m"}}) + jd};
const Lines ubvr3 = {
    line({{52, "The standard stars used"}}), "", line({{56, "Computed"}, {28, "Computed-standard"}}), "",
    line({{8, "Star name"}, {2, "Local time"}, {2, "JD geo"}, {4, "V"}, {7, "B"}, {7, "U"}, {7, "R"}, {7, "B-V"},
          {5, "U-B"}, {5, "DV"}, {6, "DB"}, {6, "DU"}, {6, "DR"}, {4, "D(B-V)"}, {2, "D(U-B)"}, {4, "X"}, {7, "kV"},
          {6, "kB"}, {6, "kU"}, {6, "kR"}}),
    line({{20, "h"}, {4, "m"}}) + jd};
const Lines one3 = {
    line({{22, "The standard stars used"}}), "", line({{37, "Computed"}, {1, "Comp-std"}}), "",
    line({{8, "Star name"}, {2, "Local time"}, {2, "JD geo"}, {4, "B-V"}, {3, "D(B-V)"}, {5, "X"}, {6, "kV"}}),
    line({{20, "h"}, {4, "m"}}) + jd};

const Lines ubv2 = {line({{30, "The standard stars used"}}), "",
                    line({{29, "Computed"}, {10, "Computed-standard"}}), "",
                    line({{11, "Star"}, {2, "Local time"}, {2, "V"}, {5, "B-V"}, {3, "U-B"}, {4, "DV"}, {4, "DB"},
                          {4, "DU"}, {1, "D(B-V)"}, {1, "D(U-B)"}, {2, "X"}}),
                    line({{19, "h"}, {3, "m"}})};
const Lines bvr2 = {line({{30, "The standard stars used"}}), "",
                    line({{29, "Computed"}, {10, "Computed-standard"}}), "",
                    line({{11, "Star"}, {2, "Local time"}, {2, "V"}, {5, "B-V"}, {3, "V-R"}, {4, "DV"}, {4, "DB"},
                          {4, "DR"}, {1, "D(B-V)"}, {1, "D(V-R)"}, {2, "X"}}),
                    line({{19, "h"}, {3, "m"}})};
const Lines uvby2 = {line({{30, "The standard stars used"}}), "",
                     line({{29, "Computed"}, {10, "Computed-standard"}}), "",
                     line({{11, "Star"}, {2, "Local time"}, {2, "b-y"}, {3, "u-b"}, {4, "DV"}, {4, "Db"}, {4, "Du"},
                           {4, "Dv"}, {1, "D(b-y)"}, {1, "D(u-b)"}, {2, "X"}}),
                     line({{19, "h"}, {3, "m"}})};
const Lines ubvr2 = {line({{30, "The standard stars used"}}), "",
                     line({{29, "Computed"}, {10, "Computed-standard"}}), "",
                     line({{11, "Star"}, {2, "Local time"}, {2, "B-V"}, {3, "U-B"}, {4, "DV"}, {4, "DB"}, {4, "DU"},
                           {4, "DR"}, {1, "D(B-V)"}, {1, "D(U-B)"}, {2, "X"}}),
                     line({{19, "h"}, {3, "m"}})};

}  // namespace

// Every heading and line of the table, for each passband system, one-colour
// mode and both listing levels: one standard-star observation, whose values
// with zero coefficients and zero extinction are the instrumental ones.
TEST(StandardStars, TableOfEverySystem) {
    double X = Night().air(at);
    const std::string head = " ST HD 12345    ";
    // Computed colours and differences of the observation, per system.
    const double V = 5.010, B = 5.580, U = 5.950, W = 6.125;
    const double dV = 0.010, dB = -0.020, dU = 0.050, dW = 0.025;
    const std::string time3 = "  22.  36.00  0.4000", time2 = " 22. 36.00";
    const double big3 = 1e8, big2 = 3e20;
    struct Case {
        const char* what;
        int nc, msys, level;
        bool one;
        Lines want;
    };
    const Case cases[] = {
        {"UBV 3", 3, 3, 3, false,
         ubv3 + Lines{head + time3 +
                      Fs({V, B, U, B - V, U - B, dV, dB, dU, dB - dV, dU - dB, X, 0, 0, 0}, 8, 3)}},
        {"BVR 3", 3, 1, 3, false,
         bvr3 + Lines{head + time3 +
                      Fs({V, B, U, B - V, V - U, dV, dB, dU, dB - dV, dV - dU, X, 0, 0, 0}, 8, 3)}},
        {"uvby 3", 4, 3, 3, false,
         uvby3 + Lines{head + time3 + Fs({V, B, U, W, B - V, U - B, dV, dB, dU, dW, dB - dV, dU - dB, X, 0, 0, 0, 0},
                                         8, 3)}},
        {"UBVR 3", 4, 1, 3, false,
         ubvr3 + Lines{head + time3 + Fs({V, B, U, W, B - V, U - B, dV, dB, dU, dW, dB - dV, dU - dB, X, 0, 0, 0, 0},
                                         8, 3)}},
        {"VB 3, no heading", 2, 1, 3, false,
         Lines{head + time3 + Fs({V, B, big3, B - V, big3 - B, dV, dB, big3 - 5.9, dB - dV, big3 - 5.9 - dB, X, 0, 0,
                                  0},
                                 8, 3)}},
        {"one colour 3", 1, 3, 3, true, one3 + Lines{head + time3 + Fs({0.610, 0.010, X, 0}, 8, 3)}},
        {"UBV 2", 3, 3, 2, false,
         ubv2 + Lines{head + time2 + Fs({V, B - V, U - B, dV, dB, dU, dB - dV, dU - dB, X}, 6, 2)}},
        {"BVR 2", 3, 1, 2, false,
         bvr2 + Lines{head + time2 + Fs({V, B - V, V - U, dV, dB, dU, dB - dV, dV - dU, X}, 6, 2)}},
        {"uvby 2", 4, 3, 2, false,
         uvby2 + Lines{head + time2 + Fs({B - V, U - B, dV, dB, dU, dW, dB - dV, dU - dB, X}, 6, 2)}},
        {"UBVR 2", 4, 1, 2, false,
         ubvr2 + Lines{head + time2 + Fs({B - V, U - B, dV, dB, dU, dW, dB - dV, dU - dB, X}, 6, 2)}},
        {"one colour 2", 1, 3, 2, true,
         ubv2 + Lines{head + time2 + Fs({0.610, big2, big3 - big2, 0.010, big2, big3, big2, big3 - big2, X}, 6, 2)}},
        {"level 1", 3, 3, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Night n;
        if (c.one) n.st->h(1) = 1;
        n.night(c.nc, c.msys, c.level, 50, 0, c.one);
        n.object(1, hd);
        n.observe(1, at, c.one ? seenColour : seen);
        n.section();
        EXPECT_EQ(n.listing(), c.want);
    }
}

namespace {

const Star ext{4, "EXT STAR    ", {6.000, 6.300, 6.500, 6.700}};
const Star prog{1, "PROGRAM     ", {8.000, 8.100, 8.200, 8.300}};
const Star std2{9, "STD 2       ", {7.000, 7.500, 7.700, 7.900}};

// Three extinction-star observations (two of them standard stars) and a
// program object between them.
void fourObservations(Night& n) {
    n.object(1, hd);
    n.object(2, ext);
    n.object(3, prog);
    n.object(4, std2);
    const double v2[4] = {6.020, 6.290, 6.530, 0}, v3[4] = {8, 8, 8, 8}, v4[4] = {6.990, 7.520, 7.690, 0};
    n.observe(1, 0.90, seen);
    n.observe(2, 0.92, v2);
    n.observe(3, 0.93, v3);
    n.observe(4, 0.94, v4);
}

}  // namespace

// Marks, local times, Julian Date offsets and air masses of the lines, the
// program object passed over, and the rms line of the night.
TEST(StandardStars, LinesAndRmsOfANight) {
    Night n;
    n.night(3, 3, 3, 50, 0);
    fourObservations(n);
    EXPECT_TRUE(n.section());
    auto row = [&](const std::string& mark, const std::string& name, const std::string& time, double t,
                   std::initializer_list<double> v, std::initializer_list<double> d) {
        std::vector<double> vs(v), ds(d);
        return " " + mark + " " + name + time +
               Fs({vs[0], vs[1], vs[2], vs[1] - vs[0], vs[2] - vs[1], ds[0], ds[1], ds[2], ds[1] - ds[0],
                   ds[2] - ds[1], n.air(t), 0, 0, 0},
                  8, 3);
    };
    double r1 = std::sqrt((0.0001 + 0.0004 + 0.0001) / 2), r2 = std::sqrt((0.0004 + 0.0001 + 0.0004) / 2),
           r3 = std::sqrt((0.0025 + 0.0009 + 0.0001) / 2), r5 = std::sqrt((0.0009 + 0.0009 + 0.0009) / 2),
           r6 = std::sqrt((0.0049 + 0.0016 + 0.0009) / 2);
    Lines want = ubv3 + Lines{row("ST", "HD 12345    ", "  22.  36.00  0.4000", 0.90, {5.010, 5.580, 5.950},
                                  {0.010, -0.020, 0.050}),
                              row("  ", "EXT STAR    ", "  23.   4.80  0.4200", 0.92, {6.020, 6.290, 6.530},
                                  {0.020, -0.010, 0.030}),
                              row("ST", "STD 2       ", "  23.  33.60  0.4400", 0.94, {6.990, 7.520, 7.690},
                                  {-0.010, 0.020, -0.010}),
                              "", std::string(72, ' ') + "rms:" + Fs({r1, r2, r3, r5, r6}, 8, 3)};
    EXPECT_EQ(n.listing(), want);
}

TEST(StandardStars, RmsLinesOfLevelTwoAndOneColour) {
    struct Case {
        const char* what;
        int nc, level;
        bool one;
        std::string prefix;
        int w, d, values;
    };
    const Case cases[] = {
        {"level 2, three passbands", 3, 2, false, std::string(40, ' ') + "rms:", 6, 2, 5},
        {"level 2, four passbands", 4, 2, false, std::string(34, ' ') + "rms:", 6, 2, 6},
        {"level 3, four passbands", 4, 3, false, std::string(80, ' ') + "rms:", 8, 3, 6},
        {"level 3, one colour", 1, 3, true, std::string(40, ' ') + "rms:", 8, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Night n;
        if (c.one) n.st->h(1) = 1;
        n.night(c.nc, 3, c.level, 50, 0, c.one);
        n.object(1, hd);
        n.object(2, std2);
        const double v1[4] = {5.030, 5.600, 5.900, 6.140}, v2[4] = {7.000, 7.540, 7.700, 7.900};
        n.observe(1, 0.90, v1);
        n.observe(2, 0.94, v2);
        n.section();
        // Differences of the two observations: (0.03, 0, 0, 0.04) and (0, 0.04, 0, 0).
        double d3 = c.one ? std::hypot(5.03 - 0.6, 7.0 - 0.5) : 0.03;
        double all[6] = {d3, 0.04, 0, 0.04, std::hypot(0.03, 0.04), 0.04};
        std::string want = c.prefix;
        int pick3[5] = {0, 1, 2, 4, 5};
        for (int k = 0; k < c.values; ++k) want += F(c.values == 5 ? all[pick3[k]] : all[k], c.w, c.d);
        // Five values leave the last field and the closing empty line unused.
        Lines tail = c.values == 5 ? Lines{"", want} : Lines{"", want, ""};
        Lines l = n.listing();
        ASSERT_GE(l.size(), tail.size());
        EXPECT_EQ(Lines(l.end() - static_cast<long>(tail.size()), l.end()), tail);
    }
}

// What the section writes, enters into the fit and decides in each pass state.
TEST(StandardStars, PassStates) {
    struct Case {
        const char* what;
        int l123, k9k, nfil;
        int headings, lines, rmsLines, plots, nuc;
        bool objects;
    };
    const Case cases[] = {
        {"normal pass, night of the fit", 0, 150, 0, 1, 2, 1, 3, 2, true},
        {"normal pass, other night", 0, 50, 0, 1, 2, 1, 3, 0, true},
        {"silent pass", 1, 150, 0, 0, 0, 0, 0, 2, false},
        {"silent pass of key option 7", 2, 150, 1, 0, 0, 0, 0, 2, false},
        {"final pass, night of the fit", -1, 150, 0, 1, 2, 1, 3, 2, false},
        {"final pass, other night, archive open", -1, 50, 1, 0, 0, 0, 3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Night n;
        n.night(3, 3, 3, c.k9k, c.l123);
        n.st->key11 = 1;
        n.st->nfil = c.nfil;
        n.object(1, hd);
        n.object(2, std2);
        n.observe(1, 0.90, seen);
        const double v2[4] = {7.000, 7.540, 7.700, 7.900};
        n.observe(2, 0.94, v2);
        EXPECT_EQ(n.section(), c.objects);
        EXPECT_EQ(n.st->nuc, c.nuc);
        Lines l = n.listing();
        auto starting = [&](const std::string& p) {
            return std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(p, 0) == 0; });
        };
        EXPECT_EQ(starting(ubv3[0]), c.headings);
        EXPECT_EQ(starting(" ST "), c.lines);
        EXPECT_EQ(starting(std::string(72, ' ') + "rms:"), c.rmsLines);
        EXPECT_EQ(starting("1.magnitude O-C:") + starting("2.magnitude O-C:") + starting("3.magnitude O-C:"),
                  c.plots);
    }
}

// A night without extinction-star observations goes straight to the rule
// that decides whether its program objects follow.
// A standard star below the horizon is not transformed: its magnitudes are
// the not-measured mark, not the instrumental values of the reader, and the
// channel the night lacks holds the fixed value a transformation leaves there.
TEST(StandardStars, StarBelowTheHorizonIsNotMeasured) {
    Night n;
    n.night(3, 3, 3, 150, 0);
    n.object(7, hd);
    n.object(8, hd);
    n.st->d(8) = -80 * 0.0174532925;  // never above the horizon at latitude 50
    n.observe(7, at, seen);
    n.observe(8, at, seen);
    n.section();
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(n.st->data.v(2, c), 99.999) << c;
        EXPECT_NE(n.st->data.v(1, c), 99.999) << c;
    }
    EXPECT_EQ(n.st->data.v(2, 4), 4e8);
}

TEST(StandardStars, ContinuationRule) {
    struct Case {
        int nfil, level, l123;
        bool objects;
    };
    const Case cases[] = {{0, 3, 0, true},  {0, 2, 0, false}, {1, 0, 0, true},
                          {0, 3, 1, true},  {0, 3, -1, false}, {1, 1, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nfil << " " << c.level << " " << c.l123);
        Night n;
        n.night(3, 3, c.level, 150, c.l123);
        n.st->nfil = c.nfil;
        n.object(1, prog);
        const double v[4] = {8, 8, 8, 8};
        n.observe(1, 0.9, v);
        EXPECT_EQ(n.section(), c.objects);
        EXPECT_EQ(n.listing(), Lines{});
    }
}

namespace {

using Coefficients = korta::Vec<double, 24>;

// Twelve standard stars spread in colour, running numbers first..first+11.
Star dozenStar(int k) {
    double C1 = -0.25 + 0.15 * k, C2 = 0.8 * C1 - 0.3 + 0.25 * std::sin(1.7 * k), V = 5 + 0.3 * k;
    return {7, "STD " + std::to_string(k) + "        ", {V, V + C1, V + C1 + C2, V + 0.4 * C1 + 0.1}};
}

// Magnitudes that the colour equations with coefficients h give a star
// (no extinction, so no second-order term).
void model(const Star& s, const Coefficients& h, double v[4]) {
    double C1 = s.c[1] - s.c[0], C2 = s.c[2] - s.c[1];
    for (int r = 0; r < 4; ++r) {
        const double* p = h.data() + 6 * r;
        v[r] = s.c[r] + p[0] * C1 + p[1] * C2 + p[2] * C1 * C1 + p[3] * C1 * C1 * C1 + p[5];
    }
}

void dozen(Night& n, const Coefficients& truth, int first) {
    for (int k = 0; k < 12; ++k) {
        Star s = dozenStar(k);
        double v[4];
        model(s, truth, v);
        n.object(first + k, s);
        n.observe(first + k, 0.8 + 0.01 * k, v);
    }
}

// Chosen coefficients of a colour-term digit: the terms that the digit does
// not fit are 0; the second-order terms are those in force.
Coefficients chosen(int digit) {
    Coefficients h{{0.031, -0.012, 0.021, 0.013, 0.02, 0.045,    //
                    0.062, 0.018, -0.011, -0.02, -0.03, -0.035,  //
                    -0.084, 0.93, 0.017, 0.009, 0.01, 0.12,      //
                    0.053, -0.041, 0.006, -0.004, -0.005, 0.075}};
    for (int r = 0; r < 4; ++r) {
        if (digit >= 1) h(6 * r + 3) = h(6 * r + 4) = 0;
        if (digit >= 2) h(6 * r + 2) = 0;
    }
    return h;
}

void digits(State& st, int d, int fixed) {
    st.k12v = st.k12b = st.k12u = st.k12w = d;
    st.klice.k12k = fixed;
    st.klice.k22k = d != 0 ? 1 : 0;
}

// The second-order terms of h put in force before the fit.
void inForce(Night& n, const Coefficients& h) {
    for (int r = 0; r < 4; ++r) n.st->h(6 * r + 5) = h(6 * r + 5);
}

// The coefficients after a fit of exact data: positive second-order terms are 0.
Coefficients fitted(Coefficients h) {
    for (int r = 0; r < 4; ++r) h(6 * r + 5) = std::min(h(6 * r + 5), 0.0);
    return h;
}

}  // namespace

// With the second-order terms held fixed, each colour-term digit solves its
// own terms of every row from one pass: the chosen values come back, the
// terms it does not fit keep theirs, positive second-order terms become 0,
// and the rms is that of the residuals under the coefficients of the pass.
TEST(ColourFit, EachDigitSolvesItsTerms) {
    for (int d = 0; d <= 2; ++d) {
        SCOPED_TRACE(d);
        Night n;
        Coefficients truth = chosen(d);
        inForce(n, truth);
        digits(*n.st, d, 1);
        n.night(4, 3, 1, 150, 0);
        dozen(n, truth, 1);
        n.section();
        EXPECT_EQ(n.st->nuc, 12);
        EXPECT_EQ(n.fit(), -1);
        Coefficients want = fitted(truth);
        for (int i = 1; i <= 24; ++i) EXPECT_NEAR(n.st->h(i), want(i), 1e-10) << i;
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 12; ++k) {
                double v[4];
                Star s = dozenStar(k);
                model(s, truth, v);
                sum += (v[c] - s.c[c]) * (v[c] - s.c[c]);
            }
            EXPECT_NEAR(n.st->rms(c + 1), std::sqrt(sum / 11), 1e-12) << c;
        }
        EXPECT_EQ(n.st->iter, 1);
        EXPECT_EQ(n.st->dtc.l123, 1);
        EXPECT_EQ(n.st->hh(1), n.st->h(1));
        EXPECT_EQ(n.st->rm(2), n.st->rms(2));
    }
}

// The pass summary, on the screen and in the listing.
TEST(ColourFit, PassSummary) {
    Night n;
    Coefficients truth = chosen(1);
    inForce(n, truth);
    digits(*n.st, 1, 1);
    n.night(4, 3, 1, 150, 0);
    dozen(n, truth, 1);
    n.section();
    n.fit();
    Lines want = {"", blocks::hyphens, "", "    1.iteration", "", "     The colour coefficients H(1) to H(24)",
                  "      V:   0.03100  -0.01200   0.00000   0.00000   0.00000   0.04500",
                  "      B:   0.06200   0.01800   0.00000   0.00000  -0.03000  -0.03500",
                  "      U:  -0.08400   0.93000   0.00000   0.00000   0.00000   0.12000",
                  "      W:   0.05300  -0.04100   0.00000   0.00000  -0.00500   0.07500", ""};
    EXPECT_EQ(n.screen(), want);
    EXPECT_EQ(n.listing(), want);
}

// Passes repeat until neither a coefficient nor an rms moves: the third
// pass finds the coefficients of the second, and the residuals of the
// transformation with the fitted coefficients are near zero.
TEST(ColourFit, PassesConvergeOnTheChosenCoefficients) {
    Night n;
    Coefficients truth = chosen(0);
    truth(5) = -0.02;
    inForce(n, truth);
    digits(*n.st, 0, 1);
    int passes = 0;
    while (n.st->dtc.l123 >= 0 && passes < 10) {
        ++passes;
        n.night(3, 3, 0, 150, n.st->dtc.l123);
        n.st->nuc = 0;
        dozen(n, truth, 1);
        n.section();
        n.fit();
    }
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(n.st->dtc.l123, -1);
    Coefficients want = fitted(truth);
    for (int i = 1; i <= 18; ++i) EXPECT_NEAR(n.st->h(i), want(i), 1e-9) << i;
    for (int c = 1; c <= 3; ++c) EXPECT_LT(n.st->rms(c), 1e-5) << c;
}

// A previous coefficient that is not a number has not converged: once the
// passes have converged, the same pass again converges, but not when one of
// the previous coefficients is not a number.
TEST(ColourFit, NotANumberNeverCountsAsConverged) {
    for (bool spoilt : {false, true}) {
        SCOPED_TRACE(spoilt);
        Night n;
        Coefficients truth = chosen(0);
        inForce(n, truth);
        digits(*n.st, 0, 1);
        auto pass = [&] {
            n.night(3, 3, 0, 150, n.st->dtc.l123);
            n.st->nuc = 0;
            dozen(n, truth, 1);
            n.section();
            n.fit();
        };
        for (int p = 0; p < 10 && n.st->dtc.l123 >= 0; ++p) pass();
        ASSERT_EQ(n.st->dtc.l123, -1);
        n.st->dtc.l123 = 1;
        n.st->hh = n.st->h;
        n.st->rm = n.st->rms;
        if (spoilt) n.st->hh(7) = std::nan("");
        pass();
        EXPECT_EQ(n.st->dtc.l123, spoilt ? 1 : -1);
    }
}

// No equation has entered the fit in the run: the V row has no regressor
// count yet, and its single value to solve is singular.
TEST(ColourFit, NothingEnteredTheFitStopsTheRun) {
    Night n;
    n.night(3, 3, 3, 50, 0);
    dozen(n, chosen(0), 1);
    n.section();
    EXPECT_EQ(n.st->nuc, 0);
    EXPECT_EQ(n.fit(), 13);
    Lines l = n.listing();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(Lines(l.end() - 3, l.end()),
              (Lines{"", "     A SINGULARITY IN THE SOLUTION OF   1 LINEAR EQUATIONS IN SUBROUTINE DP1", ""}));
}

// One standard-star observation solves no row; the rms is its residual.
TEST(ColourFit, OneObservationFitsNoRow) {
    Night n;
    n.st->h(5) = 0.01;
    n.night(3, 3, 0, 150, 0);
    n.object(1, hd);
    n.observe(1, at, seen);
    n.section();
    EXPECT_EQ(n.fit(), -1);
    Lines want;
    for (const char* r : {"V", "B", "U"})
        want.push_back(std::string("     Error 41   Row ") + r +
                       " not fitted:      1 condition equations for 6 coefficients; its coefficients are kept");
    EXPECT_EQ(n.listing(), want);
    EXPECT_EQ(n.st->h(5), 0);
    EXPECT_NEAR(n.st->rms(1), 0.010, 1e-12);
    EXPECT_NEAR(n.st->rms(2), 0.020, 1e-12);
    EXPECT_NEAR(n.st->rms(3), 0.050, 1e-12);
    EXPECT_EQ(n.st->rms(4), 0);
    EXPECT_EQ(n.st->dtc.l123, 1);
}

// Nights of four and of three passbands in one pass: every row is solved
// from the equations it received, the fourth from the four-passband night
// alone, whatever passband count the night read last has.
TEST(ColourFit, NightsOfDifferentPassbandCounts) {
    Night n;
    Coefficients truth = chosen(0);
    inForce(n, truth);
    digits(*n.st, 0, 1);
    n.night(4, 3, 0, 150, 0);
    dozen(n, truth, 1);
    n.section();
    n.night(3, 3, 0, 150, 0);
    dozen(n, truth, 13);
    n.section();
    EXPECT_EQ(n.fit(), -1);
    EXPECT_EQ(n.listing(), Lines{});
    Coefficients want = fitted(truth);
    for (int i = 1; i <= 24; ++i) EXPECT_NEAR(n.st->h(i), want(i), 1e-10) << i;
    double sum = 0;
    for (int k = 0; k < 12; ++k) {
        double v[4];
        Star s = dozenStar(k);
        model(s, truth, v);
        sum += (v[3] - s.c[3]) * (v[3] - s.c[3]);
    }
    EXPECT_NEAR(n.st->rms(4), std::sqrt(sum / 11), 1e-12);
}

// A row within the passband count of the night read last that received no
// equations is not solved, and the listing says so.
TEST(ColourFit, EmptyRowIsNotSolved) {
    Night n;
    Coefficients truth = chosen(0);
    inForce(n, truth);
    digits(*n.st, 0, 1);
    n.night(3, 3, 0, 150, 0);
    dozen(n, truth, 1);
    n.section();
    n.st->data.nc = 4;
    EXPECT_EQ(n.fit(), -1);
    EXPECT_EQ(n.listing(), (Lines{"     Error 41   Row W not fitted:      0 condition equations for 5 coefficients; "
                                  "its coefficients are kept"}));
    Coefficients want = fitted(truth);
    for (int i = 1; i <= 18; ++i) EXPECT_NEAR(n.st->h(i), want(i), 1e-10) << i;
    EXPECT_EQ(n.st->h(19), 0);
}

// Colour-term digits that change within a pass: the row keeps the layout of
// its first equations, and those of the other layout are left out.
TEST(ColourFit, ChangedDigitsWithinAPass) {
    Night n;
    Coefficients truth = chosen(0);
    digits(*n.st, 0, 1);
    n.night(3, 3, 0, 150, 0);
    dozen(n, truth, 1);
    n.section();
    n.st->k12v = 2;
    n.night(3, 3, 0, 150, 0);
    dozen(n, truth, 13);
    n.section();
    EXPECT_EQ(n.fit(), -1);
    EXPECT_EQ(n.listing(), (Lines{"     Error 42   Row V:     12 condition equations of other colour-term digits "
                                  "left out of the fit"}));
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(n.st->h(i), i == 5 ? 0 : truth(i), 1e-10) << i;
}
