// Astronomical routines against published values and independent formulae:
// Julian Dates of standard worked examples, Newcomb's obliquity, rigorous
// precession (IAU 1976 angles), the low-precision Sun of the Astronomical
// Almanac, the IAU 1982 Greenwich mean sidereal time and Hardie's air masses.
#include <gtest/gtest.h>

#include <cmath>

#include "astro.h"

namespace {

using korta::time;

constexpr double pi = 3.14159265358979323846;
constexpr double arcsec = pi / 180 / 3600;
constexpr double deg = pi / 180;

struct Date {
    double day;
    int mon, year;
    double jd;
};

TEST(Gjd, PublishedJulianDates) {
    const Date cases[] = {
        {4.81, 10, 1957, 2436116.31},  // Sputnik 1
        {27.5, 1, 333, 1842713.0},
        {1.5, 1, 2000, 2451545.0},  // J2000.0
        {31.0, 12, 1600, 2305812.5},
        {1.0, 1, 1600, 2305447.5},
        {1.0, 1, 1900, 2415020.5},
        {27.0, 1, 1988, 2447187.5},
        {19.5, 6, 1987, 2446966.0},
        {10.3, 4, 837, 2026871.8},
        {12.5, 7, -1000, 1356001.0},
        {29.0, 2, -1000, 1355866.5},
        {17.9, 8, -1001, 1355671.4},
        {1.5, 1, -4712, 0.0},
        {4.0, 10, 1582, 2299159.5},  // last day of the Julian calendar
        {15.0, 10, 1582, 2299160.5},  // first day of the Gregorian calendar
    };
    for (const Date& c : cases)
        EXPECT_NEAR(korta::gjd(c.day, c.mon, c.year), c.jd, 1e-6) << c.year << "-" << c.mon << "-" << c.day;
}

TEST(Gjd, CalendarSwitchOf1582AndDayZero) {
    double oct4 = korta::gjd(4.0, 10, 1582), oct5 = korta::gjd(5.0, 10, 1582);
    double oct6 = korta::gjd(6.0, 10, 1582), oct15 = korta::gjd(15.0, 10, 1582);
    EXPECT_DOUBLE_EQ(oct5 - oct4, 1.0);
    EXPECT_DOUBLE_EQ(oct15, oct5);
    EXPECT_DOUBLE_EQ(oct15 - oct6, 9.0);
    EXPECT_DOUBLE_EQ(korta::gjd(1.0, 1, 2016) - korta::gjd(0.0, 1, 2016), 1.0);
    EXPECT_DOUBLE_EQ(korta::gjd(1.0, 3, 2016) - korta::gjd(28.0, 2, 2016), 2.0);  // leap year
    EXPECT_DOUBLE_EQ(korta::gjd(1.0, 3, 1900) - korta::gjd(28.0, 2, 1900), 1.0);  // not one
}

TEST(Eps, NewcombObliquity) {
    // 23 deg 27' 08.26" at 1900.0, decreasing by 46.845" per century.
    double e1900 = (23 + 27 / 60.0 + 8.26 / 3600) * deg;
    EXPECT_NEAR(korta::eps(0.0), e1900, 1e-7);
    EXPECT_NEAR(korta::eps(100.0), e1900 - 46.845 * arcsec, 1e-7);
    EXPECT_DOUBLE_EQ(korta::eps(0.0), 0.409319743);
    EXPECT_NEAR(korta::eps(100.0), 0.409092633, 1e-12);
}

// Rigorous precession with the IAU 1976 angles between Julian Dates jd0 and jd.
void rigorous(double a, double d, double jd0, double jd, double& ap, double& dp) {
    double big = (jd0 - 2451545.0) / 36525, t = (jd - jd0) / 36525;
    double base = 2306.2181 + 1.39656 * big - 0.000139 * big * big;
    double zeta = (base * t + (0.30188 - 0.000344 * big) * t * t + 0.017998 * t * t * t) * arcsec;
    double z = (base * t + (1.09468 + 0.000066 * big) * t * t + 0.018203 * t * t * t) * arcsec;
    double theta = ((2004.3109 - 0.85330 * big - 0.000217 * big * big) * t - (0.42665 + 0.000217 * big) * t * t -
                    0.041833 * t * t * t) *
                   arcsec;
    double x = std::cos(d) * std::sin(a + zeta);
    double y = std::cos(theta) * std::cos(d) * std::cos(a + zeta) - std::sin(theta) * std::sin(d);
    double w = std::sin(theta) * std::cos(d) * std::cos(a + zeta) + std::cos(theta) * std::sin(d);
    ap = std::atan2(x, y) + z;
    dp = std::asin(w);
}

TEST(Radec, FirstOrderPrecessionAgreesWithRigorousOverTwentyYears) {
    struct Star {
        double a, d;
    };
    const Star stars[] = {{0.5, 0.3}, {2.0, -0.5}, {3.5, 0.9}, {5.0, -1.0}, {1.0, 0.0}, {4.0, 1.2}};
    const double spans[][2] = {{100, 116}, {100, 80}, {50, 60}, {50, 70}};  // equinox, date (years after 1900)
    for (const Star& s : stars)
        for (const auto& sp : spans) {
            double alfa = 0, delta = 0, ar = 0, dr = 0;
            korta::radec(alfa, delta, s.a, s.d, sp[1], sp[0]);
            auto jd = [](double y) { return 2415020.3135 + 365.24219 * y; };
            rigorous(s.a, s.d, jd(sp[0]), jd(sp[1]), ar, dr);
            double da = std::remainder(alfa - ar, 2 * pi) * std::cos(dr) / arcsec;
            double dd = (delta - dr) / arcsec;
            double moved = std::hypot((alfa - s.a) * std::cos(s.d), delta - s.d) / arcsec;
            EXPECT_GT(moved, 100.0);
            EXPECT_LT(std::hypot(da, dd), 3.0) << s.a << " " << s.d << " " << sp[0] << " " << sp[1];
        }
}

TEST(Radec, SameEquinoxAndPoles) {
    double alfa = 0, delta = 0;
    korta::radec(alfa, delta, 1.234, -0.567, 116.3, 116.3);
    EXPECT_DOUBLE_EQ(alfa, 1.234);
    EXPECT_DOUBLE_EQ(delta, -0.567);
    for (double pole : {90 * 0.01745329251, -90 * 0.01745329251}) {
        korta::radec(alfa, delta, 2.5, pole, 116.0, 50.0);
        EXPECT_EQ(alfa, 2.5);
        EXPECT_EQ(delta, pole);
    }
    korta::radec(alfa, delta, 2.5, (89 + 59 / 60.0) * 0.01745329251, 116.0, 50.0);
    EXPECT_TRUE(std::isfinite(alfa));
}

// Heliocentric correction of the low-precision Sun of the Astronomical Almanac.
double almanacCorrection(double jd, double a, double d, double& lam, double& r) {
    double n = jd - 2451545.0;
    double l = (280.460 + 0.9856474 * n) * deg, g = (357.528 + 0.9856003 * n) * deg;
    lam = l + 1.915 * deg * std::sin(g) + 0.020 * deg * std::sin(2 * g);
    r = 1.00014 - 0.01671 * std::cos(g) - 0.00014 * std::cos(2 * g);
    double e = (23.439 - 0.0000004 * n) * deg;
    double x = r * std::cos(lam), y = r * std::cos(e) * std::sin(lam), z = r * std::sin(e) * std::sin(lam);
    const double lightDay = 149597870.7 / 299792.458 / 86400;  // light time of 1 au, days
    return -lightDay * (x * std::cos(a) * std::cos(d) + y * std::sin(a) * std::cos(d) + z * std::sin(d));
}

TEST(SunAndHk, HeliocentricCorrectionAgreesWithAlmanacSun) {
    const Date nights[] = {{1, 1, 1960, 0}, {15, 4, 1975, 0}, {3, 7, 1990, 0},
                           {20, 9, 2005, 0}, {30, 12, 2016, 0}, {10, 3, 2030, 0}};
    const double objects[][2] = {{0.3, 0.2}, {2.0, -0.9}, {4.5, 1.1}, {5.9, -0.1}};
    for (const Date& n : nights) {
        time tm;
        tm.geo = korta::gjd(n.day, n.mon, n.year);
        tm.dat = (tm.geo - 2415020.3135) / 365.24219;
        const double mid = 0.9;
        korta::sun(tm, mid);
        for (const auto& o : objects) {
            double lam = 0, r = 0;
            double corr = almanacCorrection(tm.geo + mid, o[0], o[1], lam, r);
            EXPECT_NEAR(korta::hk(tm, o[0], o[1]) - tm.geo, corr, 1e-5) << n.year;
            EXPECT_NEAR(std::remainder(tm.dsun - lam, 2 * pi), 0.0, 0.02 * deg) << n.year;
            EXPECT_NEAR(tm.hel, r * 149597870.7 / 299792.458 / 86400, 1e-6) << n.year;
        }
    }
}

// Greenwich mean sidereal time (IAU 1982) in radians.
double gmst(double jd) {
    double jd0 = std::floor(jd - 0.5) + 0.5;
    double ut = (jd - jd0) * 86400;
    double t = (jd0 - 2451545.0) / 36525;
    double sec = 24110.54841 + 8640184.812866 * t + 0.093104 * t * t - 6.2e-6 * t * t * t + 1.00273790935 * ut;
    return std::fmod(sec, 86400) / 86400 * 2 * pi;
}

TEST(Hmota, SiderealTimeAgreesWithIauFormulaToASecond) {
    const double second = 2 * pi / 86400;
    for (int year = 1960; year <= 2035; year += 5)
        for (double frac : {0.0, 0.31, 0.77}) {
            double jd = korta::gjd(1.0 + frac, 3, year);
            for (double east : {0.0, 0.04568055, -0.3102431}) {
                time tm;
                tm.delka = east;
                tm.cs = 1;
                korta::hmota(tm, 0.0, 0.0, jd);
                double expected = gmst(jd) + east * 2 * pi;
                EXPECT_NEAR(std::remainder(tm.hcas - expected, 2 * pi), 0.0, second) << year << " " << frac;
            }
        }
}

// An observatory at latitude phi and an object at hour angle ha, declination d.
struct Sky {
    double phi, ha, d;
};

TEST(Hmota, HardieAirMasses) {
    const double jd = 2457418.1234;
    struct Case {
        Sky sky;
        double air;
    };
    const double phi = 49.2042 * deg;
    const Case cases[] = {
        {{phi, 0.0, phi}, 1.0},                // in the zenith
        {{phi, 0.0, phi - 60 * deg}, 1.9945},  // sec z = 2 on the meridian
        {{0.0, 60 * deg, 0.0}, 1.9945},        // sec z = 2 at the equator, west
        {{0.0, -60 * deg, 0.0}, 1.9945},       // and east
        {{phi, 0.0, phi + std::acos(1.0 / 3)}, 2.9784002},  // sec z = 3, north of the zenith
    };
    for (const Case& c : cases) {
        time tm;
        tm.ss = std::sin(c.sky.phi);
        tm.cs = std::cos(c.sky.phi);
        tm.delka = 0.0460787;
        korta::hmota(tm, 0.0, 0.0, jd);
        double lst = tm.hcas;
        ASSERT_TRUE(korta::hmota(tm, lst - c.sky.ha, c.sky.d, jd));
        EXPECT_NEAR(tm.air, c.air, 1e-7);
        EXPECT_NEAR(tm.uhel, c.sky.ha, 1e-6);
    }
}

// The sidereal-time and hour-angle literals 6.2831853 and 6.283185, not 2 pi:
// at JD 2433763.5 the sidereal time is 0.5949241 revolutions, and an hour
// angle of 7 radians comes back less one revolution of 6.283185.
TEST(Hmota, RevolutionLiterals) {
    time tm;
    tm.cs = 1;
    korta::hmota(tm, 0.0, 0.0, 2433763.5);
    EXPECT_NEAR(tm.hcas, 3.73801835973573, 1e-13);  // 0.5949241 x 6.2831853
    korta::hmota(tm, tm.hcas - 7.0, 0.0, 2433763.5);
    EXPECT_NEAR(tm.uhel, 0.716815, 1e-13);
}

// One tropical year of 365.24219572 days after 1900.0 (dat = 1): the mean
// anomaly is 4.88692176 - (4.90822932 + 0.00030005263) = -0.02160761263,
// Kepler's equation with e = 0.016750622 gives E = -0.0219756894699 and the
// true anomaly -0.0223469006043 (worked out apart, by Newton's method).
TEST(Sun, ElementsOneTropicalYearAfter1900) {
    time tm;
    tm.geo = 2415385.5;
    tm.dat = 1.0;
    korta::sun(tm, 365.24219572 + 2415020.3135 - 2415385.5);
    EXPECT_NEAR(tm.dsun, 4.90852937263 - 0.0223469006043, 1e-9);
    EXPECT_NEAR(tm.hel, 0.00567879821306, 1e-13);
    EXPECT_DOUBLE_EQ(tm.se, std::sin(0.409319743 - 2.2711e-6));
    EXPECT_DOUBLE_EQ(tm.ce, std::cos(0.409319743 - 2.2711e-6));
}

// Whole revolutions of the mean anomaly leave the Sun where it was: from a
// time correction of some 6e13 minutes the mean anomaly is about 7e8 rad,
// where adjacent doubles lie farther apart than the tolerance of Kepler's
// equation.  Each such time ends; whole revolutions give the elements of
// the night itself.
TEST(Sun, MeanAnomalyOfManyRevolutions) {
    time tm;
    tm.geo = 2457275.5;  // 2015 September 10
    tm.dat = (tm.geo - 2415020.3135) / 365.24219;
    ASSERT_TRUE(korta::sun(tm, 0.9));
    const double dsun = tm.dsun, hel = tm.hel;
    const double revolution = 2 * pi / 0.01720197;  // days
    for (int j = 0; j < 300; ++j) {
        const double k = 1.1e8 + 977 * j;
        ASSERT_TRUE(korta::sun(tm, 0.9 + k * revolution)) << j;
        EXPECT_NEAR(std::remainder(tm.dsun - dsun, 2 * pi), 0.0, 1e-5) << j;
        EXPECT_NEAR(tm.hel, hel, 1e-9) << j;
    }
    // Times of the night shifted by the correction: a few of these left the
    // iteration cycling between two adjacent doubles for ever.
    const double ec = 0.01675104 - 4.18e-7 * tm.dat;
    for (int j = 0; j < 1000; ++j) {
        ASSERT_TRUE(korta::sun(tm, 0.9 + (6.186e13 + j * 1e5) / 1440)) << j;
        EXPECT_GE(tm.hel, 0.005775518379 * (1 - ec) - 1e-12) << j;  // between perihelion and aphelion
        EXPECT_LE(tm.hel, 0.005775518379 * (1 + ec) + 1e-12) << j;
    }
}

TEST(Sun, EccentricityOfOneOrMoreGivesUp) {
    // 2.5e7 years after 1900 the linear eccentricity is about -9.4.
    for (double dat : {2.5e7, -2.5e7, std::nan("")}) {
        time tm;
        tm.geo = 2415020.3135 + dat * 365.24219;
        tm.dat = dat;
        EXPECT_FALSE(korta::sun(tm, 0.5)) << dat;
    }
}

TEST(Hmota, HorizonGivesNoAirMass) {
    const double jd = 2457418.1234;
    const double elevations[] = {0.0, -0.5 * deg, -30 * deg, -90 * deg, 1.0 * deg};  // last: sec z above 36
    for (double h : elevations) {
        time tm;
        tm.ss = 0;
        tm.cs = 1;
        korta::hmota(tm, 0.0, 0.0, jd);
        double lst = tm.hcas;
        EXPECT_FALSE(korta::hmota(tm, lst - (90 * deg - h), 0.0, jd)) << h;
        EXPECT_EQ(tm.air, korta::noAir);
    }
    time tm;
    tm.ss = 0;
    tm.cs = 1;
    korta::hmota(tm, 0.0, 0.0, jd);
    double lst = tm.hcas;
    EXPECT_TRUE(korta::hmota(tm, lst - 87 * deg, 0.0, jd));  // sec z about 19: still a value
    EXPECT_GT(tm.air, 10.0);
}

}  // namespace
