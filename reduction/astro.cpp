/*
 * Evaluates its formulas in radians and days, with the block time as the only shared state. The
 * fields dat, geo, delka, ss and cs must be filled beforehand. sun then has to succeed before hk,
 * which reads the se, ce, dsun and hel it leaves; hmota needs no sun call.
 */
#include "astro.h"

#include <cmath>

namespace korta {

double gjd(double day, int mon, int iy) {
    int i = iy, j = mon;
    // January and February count as months 13 and 14 of the year before: 2000 January 1.0 has i =
    // 1999, j = 13 and ib = -13, and gives 2451544.5.
    if (mon <= 2) {
        i -= 1;
        j += 12;
    }
    int ia = i / 100;
    int ib = ia / 4 - ia + 2;
    if (iy <= 1581 || (iy == 1582 && (mon <= 9 || (mon == 10 && day <= 5.0)))) ib = 0;
    return day + ib + std::trunc(365.25 * (i + 4716)) + std::trunc(30.6001 * (j + 1)) - 1524.5;
}

double eps(double rok) { return 0.409319743 - 2.2711e-6 * rok; }

void radec(double& alfa, double& delta, double a, double d, double dat, double eq) {
    if (std::abs(d) >= 90 * radPerDegree) {
        alfa = a;
        delta = d;
        return;
    }
    double z = 0.00024368674107 + 1.07871e-9 * dat;
    double e = eps(eq);
    double h = z * std::sin(e);
    double r = dat - eq;
    alfa = a + r * (z * std::cos(e) + h * std::sin(a) * std::sin(d) / std::cos(d));
    delta = d + r * h * std::cos(a);
}

bool sun(time& tm, double t) {
    double u = tm.dat;
    double ec = 0.01675104 - 4.18e-7 * u;
    double per = 4.90822932 + 0.00030005263 * u;
    double q = eps(u);
    tm.se = std::sin(q);
    tm.ce = std::cos(q);
    double n = std::trunc(u);
    double m = ((t + tm.geo - 2415020.3135) - 365.24219572 * n) * 0.01720197 + 4.88692176 - per;
    // Within one revolution the spacing of doubles stays far below the
    // tolerance; the true anomaly is the same.
    m = std::fmod(m, 2 * 3.14159265358979323846);
    double e = m, old = 0;
    int step = 0;
    do {
        // The loop test is negated so that a NaN keeps the loop running until this limit returns
        // false; with a plain > it would pass for converged.
        if (++step > maxKeplerSteps) return false;
        old = e;
        e = m + ec * std::sin(old);
    } while (!(std::abs(e - old) <= 1e-9));
    double half = e / 2;
    double v = std::cos(half) == 0 ? 3.14159265358979
                                   : 2 * std::atan(std::sin(half) / std::cos(half) * std::sqrt((1 + ec) / (1 - ec)));
    tm.dsun = per + v;
    tm.hel = 0.005775518379 * (1 - ec * ec) / (1 + ec * std::cos(v));
    return true;
}

double hk(const time& tm, double a, double d) {
    return tm.geo - tm.hel * (std::cos(tm.dsun) * std::cos(a) * std::cos(d) +
                              std::sin(tm.dsun) * (std::sin(a) * tm.ce * std::cos(d) + std::sin(d) * tm.se));
}

bool hmota(time& tm, double a, double d, double t) {
    double s = (t - 2433763.5) * 1.002737909 + 0.5949241;
    tm.hcas = s - std::trunc(s);
    tm.hcas = (tm.hcas + tm.delka) * radPerDay;
    double y = tm.hcas - a;
    // trunc rounds toward zero, so the hour angle keeps the sign of y: -7 becomes -0.716815.
    tm.uhel = y - hourAngleTurn * std::trunc(y / hourAngleTurn);
    double cosz = std::sin(d) * tm.ss + std::cos(d) * tm.cs * std::cos(tm.uhel);
    tm.air = noAir;
    if (!(cosz > 0)) return false;
    double secz = 1 / cosz;
    double x = secz - 1;
    // At cosz = 0.5, x is 1 and the air mass is 2 - 0.0055 = 1.9945.
    double air = secz - ((0.0008083 * x + 0.002875) * x + 0.0018167) * x;
    if (!(air > 0)) return false;
    tm.air = air;
    return true;
}

}  // namespace korta
