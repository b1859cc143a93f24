// Synthetic runs of several nights reduced by korta through its passes: the
// instrumental magnitudes are made from chosen colour coefficients,
// extinction coefficients, zero points and the catalogue values of twelve
// standard stars spread in colour, at the air masses of each night's
// geometry; the passes of the colour-coefficient fit must come back to the
// chosen coefficients and end in a final pass with residuals near zero.
#include <gtest/gtest.h>

#include <algorithm>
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
constexpr int nights = 3, stars = 12, perNight = 36;

using blocks::fixed;

double milli(double v) { return std::round(v * 1000) / 1000; }

// A standard star: position and the catalogue values as the table gives
// them (V and three colour indices to 0.001 mag), channels 1..4.
struct Star {
    double ra, dec;  // hours, degrees
    double V, bv, ub, uv;
    double c(int j) const {
        double c3 = V + bv + ub;
        return j == 1 ? V : j == 2 ? V + bv : j == 3 ? c3 : c3 - uv;
    }
};

// Star k culminates near the middle of its three observations of a night.
// The colours run through the stars in another order than the positions, so
// that colour and air mass are not correlated, and spread about zero: the
// second-order terms are then told apart from k' within a few passes.
Star star(int k) {
    double C1 = -1.1 + 0.2 * (5 * k % stars);
    return {5.7 + k / 2.0, 42.0 + 3 * k, milli(5 + 0.25 * k), milli(C1), milli(0.8 * C1 + 0.5 * std::sin(2.3 * k)),
            milli(0.3 + 0.2 * C1 + 0.1 * std::cos(k))};
}

struct Synthetic {
    const char* what;
    int nc;
    int digit;  // colour-term digit of every row
    int k12k;   // 1: second-order terms fixed at their values in h
    int key11;  // plots
    double h[25];
};

// Extinction coefficients and zero points of night n (1..3).
double kprime(int n, int c) { return std::vector<double>{0, 0.21, 0.33, 0.58, 0.41}[c] + 0.02 * n; }
double zeroPoint(int n, int c) { return std::vector<double>{0, 7.12, 6.71, 8.25, 6.93}[c] + 0.1 * n; }

struct Input {
    Lines ctl, night, table;
};

Input make(const Synthetic& r, int k9k = 150) {
    Input f;
    int nr = r.nc == 4 ? 4 : 3;
    // Colour-coefficient records: the second-order terms in force when they
    // are held fixed, everything else to be fitted from 0.
    f.ctl = {" 0 0 0", "night", "table", "list"};
    int kl12 = r.k12k + r.digit * (10 + 100 + 1000 + 10000);
    for (int n = 1; n <= nights; ++n) {
        if (n == 1) {
            f.ctl.push_back(key({0, 1, 0, 0, 0, 0, 0, 1, k9k, 0, 10 * r.key11 + 3, kl12}));
            for (int row = 0; row < nr; ++row) {
                std::string s;
                for (int k = 1; k <= 5; ++k) s += fixed(k == 5 && r.k12k == 1 ? r.h[6 * row + 5] : 0, 10, 5);
                f.ctl.push_back(row == 0 ? s + "   1.0E-25" : s);
            }
        } else {
            f.ctl.push_back(key({0, 0, 0, 0, 0, 0, 0, 0, k9k}));
        }
    }
    f.ctl.push_back(key({5}));

    for (int k = 0; k < stars; ++k) {
        Star s = star(k);
        double m = (s.ra - std::floor(s.ra)) * 60;
        char b[120];
        std::snprintf(b, sizeof b, "%3d%2d%5s%3.0f%3.0f%3.0f%4s%3d%3d%7.3f%7.3f%7.3f%7.3f%10d%-12s", k + 1, 7, "2000.",
                      std::floor(s.ra), std::floor(m), std::round((m - std::floor(m)) * 60),
                      ("+" + std::to_string(int(s.dec))).c_str(), 0, 0, s.V, s.bv, s.ub, s.uv, 100001 + k,
                      ("STD " + std::to_string(k + 1)).c_str());
        f.table.push_back(b);
    }
    f.table.push_back("  0");

    for (int n = 1; n <= nights; ++n) {
        f.night.push_back("SYNTHETIC NIGHT " + std::to_string(n));
        f.night.push_back(r.what);
        char p[80];
        std::snprintf(p, sizeof p, "%2d.%3d%5d%2d%2d%2d%3d", n, 1, 2000, r.nc, 4, 0, 0);
        f.night.push_back(p);
        // The night's geometry as korta derives it.
        korta::time tm;
        tm.geo = korta::gjd(n, 1, 2000);
        tm.dat = (tm.geo - 2415020.3135) / 365.24219;
        tm.ss = std::sin(latitude);
        tm.cs = std::cos(latitude);
        tm.delka = longitude;
        for (int j = 0; j < perNight; ++j) {
            int k = j % stars;
            Star s = star(k);
            int minutes = 17 * 60 + j * 30;
            int hh = minutes / 60 % 24, mm = minutes % 60;
            double t = ((hh < 15 ? hh + 24 : hh) + mm / 60.0 + zone) / 24;
            double m = (s.ra - std::floor(s.ra)) * 60;
            double ra = std::floor(s.ra) + std::floor(m) / 60 + std::round((m - std::floor(m)) * 60) / 3600;
            double a, d;
            korta::radec(a, d, ra * 0.26179939, int(s.dec) * 0.01745329251, tm.dat, 100.0);
            EXPECT_TRUE(korta::hmota(tm, a, d, tm.geo + t));
            double X = tm.air, C1 = s.c(2) - s.c(1), C2 = s.c(3) - s.c(2);
            char b[40];
            std::snprintf(b, sizeof b, " %4d%3d%3d%9s", k + 1, hh, mm, "0.");
            std::string rec = b;
            for (int c = 1; c <= nr; ++c) {
                const double* h = r.h + 6 * (c - 1);
                double d1 = kprime(n, 2) - kprime(n, 1), d2 = kprime(n, 3) - kprime(n, 2);
                double e = X * (c <= 2 ? d1 : d2), colour = c <= 2 ? C1 : C2;
                double v = s.c(c) + zeroPoint(n, c) + kprime(n, c) * X + h[1] * C1 + h[2] * C2 + h[3] * C1 * C1 +
                           h[4] * C1 * C1 * C1 + h[5] * e * (colour + e / 2);
                rec += blocks::countField(v);
            }
            f.night.push_back(rec);
        }
        f.night.push_back("    0");
    }
    return f;
}

// The coefficient rows of the last pass summary on the screen.
std::vector<double> lastSummary(const Lines& screen) {
    std::vector<double> h;
    for (std::size_t i = 0; i < screen.size(); ++i)
        if (screen[i] == "     The colour coefficients H(1) to H(24)") {
            h.clear();
            for (std::size_t k = i + 1; k <= i + 4; ++k)
                for (int f = 0; f < 6; ++f) h.push_back(std::strtod(screen[k].substr(8 + 10 * f, 10).c_str(), nullptr));
        }
    return h;
}

bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

}  // namespace

TEST(ColourFitRun, PassesComeBackToTheChosenCoefficients) {
    const Synthetic runs[] = {
        {"UBV, digit 0, second order fitted", 3, 0, 0, 0,
         {0, 0.031, -0.012, 0.021, 0.013, -0.045, 0, 0.062, 0.018, -0.011, -0.02, -0.03, 0, -0.084, 0.093, 0.017,
          0.009, -0.06, 0}},
        {"uvby, digit 1, second order fitted, plots", 4, 1, 0, 1,
         {0, 0.031, -0.012, 0, 0, -0.045, 0, 0.062, 0.018, 0, 0, -0.03, 0, -0.084, 0.093, 0, 0, -0.06, 0, 0.053,
          -0.041, 0, 0, -0.025, 0}},
        {"UBV, digit 2, second order fitted", 3, 2, 0, 0,
         {0, 0.031, 0, 0, 0, -0.045, 0, 0.062, 0, 0, 0, -0.03, 0, -0.084, 0, 0, 0, -0.06, 0}},
        {"UBV, digit 0, second order fixed", 3, 0, 1, 0,
         {0, 0.031, -0.012, 0.021, 0.013, -0.045, 0, 0.062, 0.018, -0.011, -0.02, -0.03, 0, -0.084, 0.093, 0.017,
          0.009, -0.06, 0}},
    };
    for (const Synthetic& r : runs) {
        SCOPED_TRACE(r.what);
        Input in = make(r);
        testrun::Dir d("colourfit");
        d.put("ctl", in.ctl);
        d.put("night", in.night);
        d.put("table", in.table);
        testrun::Result res = d.run(KORTA, "ctl\n");
        ASSERT_EQ(res.status, 7) << res.console << res.errors;
        Lines screen = testrun::split(res.console);
        long passes = std::count_if(screen.begin(), screen.end(),
                                    [](const std::string& s) { return s.find(".iteration") != std::string::npos; });
        EXPECT_GE(passes, 2);
        EXPECT_LE(passes, 6);

        std::vector<double> h = lastSummary(screen);
        ASSERT_EQ(h.size(), 24u);
        for (int i = 1; i <= (r.nc == 4 ? 24 : 18); ++i) EXPECT_NEAR(h[i - 1], r.h[i], 0.6e-5) << "h(" << i << ")";

        // The final pass lists every standard-star observation once more,
        // with its differences from the catalogue near zero.
        Lines list = d.lines("list");
        auto last = std::find_if(list.rbegin(), list.rend(), [](const std::string& s) { return startsWith(s, "    rms:"); });
        ASSERT_NE(last, list.rend());
        int first = r.nc == 4 ? 6 : 5, fields = r.nc == 4 ? 6 : 5;
        int lines = 0;
        for (auto it = last.base(); it != list.end(); ++it) {
            if (!startsWith(*it, " ST ")) continue;
            ++lines;
            for (int f = first; f < first + fields; ++f)
                EXPECT_LE(std::abs(std::strtod(it->substr(36 + 8 * f, 8).c_str(), nullptr)), 0.001) << *it;
        }
        EXPECT_EQ(lines, nights * perNight);
        // Plots of every channel in the first and in the final pass.
        long plots = std::count_if(list.begin(), list.end(), [&](const std::string& s) {
            return startsWith(s, std::to_string(r.nc) + ".magnitude O-C:");
        });
        EXPECT_EQ(plots, r.key11 > 0 ? 2 * nights : 0);
    }
}

// Nights that do not enter the fit leave nothing to solve at the end of the
// pass: the singularity message, and the run stops with stop code 13.
TEST(ColourFitRun, NoNightOfTheFitStopsAtTheEndOfThePass) {
    Synthetic r{"UBV, no night of the fit", 3, 0, 0, 0, {}};
    Input in = make(r, 99);
    testrun::Dir d("colourfit");
    d.put("ctl", in.ctl);
    d.put("night", in.night);
    d.put("table", in.table);
    testrun::Result res = d.run(KORTA, "ctl\n");
    EXPECT_EQ(res.status, 13);
    Lines list = d.lines("list");
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(Lines(list.end() - 3, list.end()),
              (Lines{"", "     A SINGULARITY IN THE SOLUTION OF   1 LINEAR EQUATIONS IN SUBROUTINE DP1", ""}));
}
