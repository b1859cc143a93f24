// Synthetic nights reduced by korta: counts made from chosen k', zero points
// and time terms at the air masses of the night's geometry; the coefficients
// read back from the listing and the extinction file are the chosen ones to
// the printed precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "astro.h"
#include "blocks.h"
#include "runner.h"

namespace {

using blocks::key;
using blocks::Lines;

// Ondrejov, observatory 4 of the built-in table.
constexpr double latitude = 0.8711035, longitude = 0.04106597, zone = -1;

struct Star {
    int type;
    double ra[3], dec;  // hours, minutes, seconds; degrees
    double c[5];        // standard magnitudes of channels 1..4
};
const Star stars[] = {
    {4, {6, 30, 0}, 45, {0, 5.100, 5.750, 6.020, 5.400}}, {7, {7, 0, 0}, 60, {0, 6.330, 6.410, 6.300, 6.380}},
    {4, {5, 30, 0}, 70, {0, 4.870, 6.020, 7.100, 5.510}}, {7, {6, 48, 0}, 35, {0, 7.020, 7.550, 7.710, 7.280}},
    {4, {6, 0, 0}, 50, {0, 5.640, 5.600, 5.350, 5.610}},
};
constexpr int nstars = 5;

// Input of one synthetic night. The units digit of k6k set to 1 keeps k' fixed, and a value above
// 99 moves the time terms gt from the magnitudes into k'. Index 0 of g1 and gt is unused, so
// subscripts equal channel and power numbers.
struct Night {
    const char* what;
    int nc, k6k;
    double g1[5];     // chosen k' (models that keep it fixed take it from the record)
    double gt[6];     // time terms, the same in every channel
    bool secondOrder;
};

// Differs from the chosen k' on purpose of the check: a solved channel that still shows 0.25 was
// not solved. Channels the night lacks keep these values in the listing and the extinction record.
const double carried[5] = {0, 0.25, 0.40, 0.70, 0.50};
const double zeroPoint[5] = {0, 7.12, 6.71, 8.25, 6.93};
// Term k of channel c sits at 6 * (c - 1) + k: terms 1 and 2 multiply the two colour indices, and
// term 5 is the second-order extinction, for example -0.03 for channel 2 at index 11.
const double colour[25] = {0,    0.031, -0.012, 0, 0, -0.04, 0,  0.12, 0.02,  0, 0, -0.03, 0,
                           0.05, 0.08,  0,      0, -0.02, 0,     -0.06, 0.015, 0, 0, -0.01, 0};

using blocks::fixed;

// Control-record file, night data file and table of objects of one night.
struct Files {
    Lines ctl, night, table;
};

// Works the reduction backwards: it starts from standard magnitudes, adds zero point, extinction,
// drift and colour terms, and writes the result as counts. The control records name the other
// files, so those names must match the ones reduce() writes and reads.
Files make(const Night& n) {
    Files f;
    double h[25] = {};
    if (n.secondOrder)
        for (int i = 0; i < 25; ++i) h[i] = colour[i];
    bool keep = n.k6k % 10 == 1;
    double start[5];
    // With k' fixed nothing is solved, so the record itself must carry the chosen values;
    // otherwise it gets only the start values.
    for (int c = 1; c <= 4; ++c) start[c] = keep && c <= n.nc ? n.g1[c] : carried[c];

    f.ctl = {" 0 0 1", "night", "table", "list", "ext", key({0, 1, 1, 0, 0, n.k6k, 0, 1})};
    for (int r = 0; r < (n.nc == 4 ? 4 : 3); ++r) {
        std::string s;
        for (int k = 1; k <= 5; ++k) s += fixed(h[6 * r + k], 10, 5);
        f.ctl.push_back(r == 0 ? s + "   1.0E-25" : s);
    }
    std::string g;
    for (int c = 1; c <= 4; ++c) g += fixed(start[c], 10, 5);
    f.ctl.push_back(g);

    for (int i = 0; i < nstars; ++i) {
        const Star& s = stars[i];
        // The table holds one magnitude and three differences; star 1 gives 0.650, 0.270 and
        // 0.620, which three decimals hold exactly.
        double q = s.c[2] - s.c[1], r = s.c[3] - s.c[2], t = s.c[3] - s.c[4];
        char b[120];
        std::snprintf(b, sizeof b, "%3d%2d%5s%3.0f%3.0f%3.0f%4s%3d%3d%7.3f%7.3f%7.3f%7.3f%10d%-12s", i + 1, s.type,
                      "2000.", s.ra[0], s.ra[1], s.ra[2], ("+" + std::to_string(int(s.dec))).c_str(), 0, 0, s.c[1],
                      q, r, t, 100001 + i, ("STAR " + std::to_string(i + 1)).c_str());
        f.table.push_back(b);
    }
    f.table.push_back("  0");

    f.night = {"SYNTHETIC NIGHT", std::string(n.what).substr(0, 40)};
    char p[80];
    std::snprintf(p, sizeof p, "%3s%3d%5d%2d%2d%2d%3d", " 1.", 1, 2000, n.nc, 4, 0, 0);
    f.night.push_back(p);

    // The night's geometry as korta derives it.
    korta::time tm;
    tm.geo = korta::gjd(1, 1, 2000);
    tm.dat = (tm.geo - 2415020.3135) / 365.24219;
    tm.ss = std::sin(latitude);
    tm.cs = std::cos(latitude);
    tm.delka = longitude;
    const int count = 36;
    std::vector<double> times;
    for (int j = 0; j < count; ++j) {
        int minutes = 17 * 60 + j * 20;  // every 20 minutes from 17 h local time
        int hh = minutes / 60 % 24, mm = minutes % 60;
        // Hours after midnight count on from 24 so that times keep rising: 0 h becomes 24, and
        // less one hour of zone gives 23/24 of a day.
        double hp = hh < 15 ? hh + 24 : hh;
        times.push_back((hp + mm / 60.0 + zone) / 24);
    }
    // Origin of the time terms. Powers taken from another moment would mix into the lower terms
    // and zero points, and the chosen coefficients would not come back.
    double stred = (times.front() + times.back()) / 2;
    for (int j = 0; j < count; ++j) {
        const Star& s = stars[j % nstars];
        double aeq = (s.ra[0] + s.ra[1] / 60 + s.ra[2] / 3600) * 0.26179939, deq = s.dec * 0.01745329251;
        double a, d;
        korta::radec(a, d, aeq, deq, tm.dat, 100.0);
        double t = times[j];
        // hmota leaves the air mass in tm.air, so X has to be read after this call and before the
        // next star's.
        EXPECT_TRUE(korta::hmota(tm, a, d, tm.geo + t));
        double X = tm.air, tau = t - stred;
        double q11 = s.c[2] - s.c[1], q12 = s.c[3] - s.c[2];
        double k1[5];
        // The k' differences below need neighbouring channels even on a one-passband night; a
        // missing channel takes part with its carried value, as in 0.40 - 0.187 for channel 1.
        for (int c = 1; c <= 4; ++c) k1[c] = c <= n.nc ? n.g1[c] : start[c];
        // Change of the colour index through extinction. Multiplied by base + u / 2 it uses the
        // index halfway through that change: u = 0.236 on star 1 (base 0.650) gives 0.236 * 0.768,
        // times -0.04 for channel 1.
        double u[5] = {0, X * (k1[2] - k1[1]), X * (k1[2] - k1[1]), X * (k1[3] - k1[2]), X * (k1[3] - k1[2])};
        double base[5] = {0, q11, q11, q12, q12};
        std::string rec;
        char b[40];
        int minutes = 17 * 60 + j * 20;
        std::snprintf(b, sizeof b, " %4d%3d%3d%9s", j % nstars + 1, minutes / 60 % 24, minutes % 60, "0.");
        rec = b;
        // Records carry at least three count fields; those beyond nc are filled from a constant
        // magnitude of 12.
        for (int c = 1; c <= std::max(n.nc, 3); ++c) {
            double k = n.g1[c], drift = 0, pw = 1;
            for (int m = 1; m <= 5; ++m) {
                pw *= tau;
                // Inside k the terms get multiplied by the air mass; in drift they add straight to
                // the magnitude.
                if (n.k6k > 99) k += n.gt[m] * pw;
                else drift += n.gt[m] * pw;
            }
            const double* r = h + 6 * (c - 1);
            double v = s.c[c] + zeroPoint[c] + k * X + drift + r[1] * q11 + r[2] * q12 + r[5] * u[c] * (base[c] + u[c] / 2);
            if (c > n.nc) v = 12;
            rec += blocks::countField(v);
        }
        f.night.push_back(rec);
    }
    f.night.push_back("    0");
    return f;
}

struct Reduced {
    Lines listing, ext;
    int status;
};

// A missing extinction file comes back as an empty list, which is what nights with fixed k' are
// expected to give.
Reduced reduce(const Night& n) {
    Files f = make(n);
    testrun::Dir d("night");
    d.put("ctl", f.ctl);
    d.put("night", f.night);
    d.put("table", f.table);
    testrun::Result r = d.run(KORTA, "ctl\n");
    return {d.lines("list"), d.exists("ext") ? d.lines("ext") : Lines{}, r.status};
}

// The 20 time terms of the listing, four G15.5 fields a line.
std::vector<double> timeTerms(const Lines& l) {
    // A listing cut short yields fewer than 20 values, and a repeated heading more, so the
    // caller's size check catches both.
    std::vector<double> g;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == "       G(9) through G(28) (mag per day):")
            for (std::size_t k = i + 1; k <= i + 5 && k < l.size(); ++k)
                for (int f = 0; f < 4; ++f) g.push_back(std::strtod(l[k].substr(5 + 15 * f, 15).c_str(), nullptr));
    return g;
}

}  // namespace

TEST(ExtinctionNight, ChosenCoefficientsComeBack) {
    // Colour terms are switched off where k' itself varies with time, and those nights get the
    // residual check instead.
    const Night nights[] = {
        {"straight lines, UBV", 3, 0, {0, 0.213, 0.331, 0.584, 0}, {}, true},
        {"straight line, one passband", 1, 0, {0, 0.187, 0, 0, 0}, {}, true},
        {"k' fixed, uvby", 4, 1, {0, 0.213, 0.331, 0.584, 0.412}, {}, true},
        {"linear drift, UBV", 3, 10, {0, 0.213, 0.331, 0.584, 0}, {0, 0.082}, true},
        {"linear drift, k' fixed, one passband", 1, 11, {0, 0.2, 0, 0, 0}, {0, -0.05}, true},
        {"quadratic drift, uvby", 4, 20, {0, 0.213, 0.331, 0.584, 0.412}, {0, 0.06, -0.4}, true},
        {"quadratic drift, k' fixed, UBV", 3, 21, {0, 0.213, 0.331, 0.584, 0}, {0, 0.03, 0.7}, true},
        {"k' linear in time, one passband", 1, 100, {0, 0.213, 0, 0, 0}, {0, 0.11}, false},
        {"k' quadratic in time, UBV", 3, 200, {0, 0.213, 0.331, 0.584, 0}, {0, 0.11, -0.3}, false},
        {"k' quartic in time, uvby", 4, 400, {0, 0.213, 0.331, 0.584, 0.412}, {0, 0.11, -0.3, 0.9, 2}, false},
        {"k' quintic in time, uvby", 4, 500, {0, 0.213, 0.331, 0.584, 0.412}, {0, 0.11, -0.3, 0.9, 2, -6}, false},
    };
    for (const Night& n : nights) {
        SCOPED_TRACE(n.what);
        Reduced r = reduce(n);
        // A failed ASSERT leaves the whole test, so later nights are not run.
        ASSERT_EQ(r.status, 7);
        bool keep = n.k6k % 10 == 1;
        std::string line = " first-order:";
        for (int c = 1; c <= std::max(n.nc, 3); ++c) line += fixed(c <= n.nc ? n.g1[c] : carried[c], 10, 5);
        line += keep ? "     fixed" : "  computed";
        EXPECT_EQ(blocks::count(r.listing, line), 1) << line;

        std::vector<double> g = timeTerms(r.listing);
        ASSERT_EQ(g.size(), 20u);
        for (int k = 1; k <= 5; ++k)
            for (int c = 1; c <= 4; ++c) {
                double want = c <= n.nc ? n.gt[k] : 0;
                // Tight enough to demand the exact printed digits: 0.082 allows 8.2e-7, while one
                // step in the fifth digit is 1e-6. Terms expected to be zero have only the 1e-12.
                EXPECT_NEAR(g[4 * (k - 1) + c - 1], want, 1e-5 * std::abs(want) + 1e-12) << k << " " << c;
            }

        // Without colour terms the standard magnitudes are the corrected
        // instrumental ones: zero points and time terms right, every
        // standard-star residual vanishes.
        if (!n.secondOrder) {
            std::string rms = std::string(n.nc == 4 ? 80 : 72, ' ') + "rms:";
            for (int k = 0; k < (n.nc == 4 ? 6 : 5); ++k) rms += "   0.000";
            EXPECT_EQ(blocks::count(r.listing, rms), 1) << rms;
        }

        if (keep) {
            EXPECT_TRUE(r.ext.empty());
        } else {
            // The first observation, at 16 h UT on 1 January 2000, falls in day 51545.
            std::string rec = "     51545";
            for (int c = 1; c <= 4; ++c) rec += fixed(c <= n.nc ? n.g1[c] : carried[c], 10, 3);
            EXPECT_EQ(r.ext, Lines{rec});
        }
    }
}
