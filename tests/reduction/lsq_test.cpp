// Packed normal equations, their solution by elimination, and cubic roots.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "lsq.h"
#include "reduction/state.h"
#include "runner.h"

namespace {

using korta::Vec;
using Lines = std::vector<std::string>;

template <int N>
std::vector<double> values(const Vec<double, N>& v, int n) {
    return std::vector<double>(v.data(), v.data() + n);
}

// Runs solve(io) with the listing open; returns the stop code (0 when the
// system was solved) and leaves the listing's lines in lines.
template <typename F>
int listed(Lines& lines, F solve) {
    testrun::Dir d("lsq");
    int code = 0;
    {
        rec::Files io;
        io.createNew(korta::unit::list, d.file("list"));
        try {
            solve(io);
        } catch (const rec::Stop& s) {
            code = s.code;
        }
    }
    lines = d.lines("list");
    return code;
}

template <int N, int M>
int solveListed(Vec<double, N>& q, Vec<double, M>& x, int n, Lines& lines) {
    return listed(lines, [&](rec::Files& io) { korta::dp1(io, q, x, n); });
}

// Two augmented rows, coefficients and right-hand side each.
Vec<double, 6> twoRows(std::initializer_list<double> values) {
    Vec<double, 6> q{};
    int i = 0;
    for (double v : values) q(++i) = v;
    return q;
}

const Lines singularity2 = {"", "     A SINGULARITY IN THE SOLUTION OF   2 LINEAR EQUATIONS IN SUBROUTINE DP1", ""};

}  // namespace

TEST(Lsq, NulClearsExactlyTheCountGiven) {
    Vec<double, 5> a;
    a.fill(7);
    korta::nul(3, a);
    EXPECT_EQ(values(a, 5), (std::vector<double>{0, 0, 0, 7, 7}));
    korta::nul(0, a);
    EXPECT_EQ(a(4), 7);
}

TEST(Lsq, SumaPacksRowsWithTheirRightHandSides) {
    Vec<double, 5> a{};
    Vec<double, 1> x{};
    x(1) = 2;
    korta::suma(1, 2, a, x, 3);
    EXPECT_EQ(values(a, 5), (std::vector<double>{4, 2, 6, 1, 3}));

    // No constant term: neither its column nor its row is accumulated.
    Vec<double, 5> b{};
    Vec<double, 2> x2{};
    x2(1) = 1;
    x2(2) = 2;
    korta::suma(2, 2, b, x2, 3);
    EXPECT_EQ(values(b, 5), (std::vector<double>{1, 2, 3, 4, 6}));
}

TEST(Lsq, StraightLineThroughTwoPoints) {
    Vec<double, 5> a{};
    Vec<double, 1> x{};
    x(1) = 1;
    korta::suma(1, 2, a, x, 1);
    x(1) = 2;
    korta::suma(1, 2, a, x, 3);
    EXPECT_EQ(values(a, 5), (std::vector<double>{5, 3, 7, 2, 4}));
    Vec<double, 77> b{};
    Vec<double, 7> w{};
    rec::Files io;
    korta::res(io, 2, a, b, w);
    EXPECT_NEAR(w(1), 2, 1e-14);
    EXPECT_NEAR(w(2), -1, 1e-14);
    EXPECT_EQ(values(a, 5), (std::vector<double>{5, 3, 7, 2, 4}));
}

// Seven coefficients as the extinction's largest model: air mass X and X
// times the powers 1..5 of the time from mid-night, and a constant.
TEST(Lsq, SevenCoefficientFitRecoversItsCoefficients) {
    const double c[7] = {0.21, 0.031, -0.12, 0.4, 0.9, -2.5, 3.456};
    Vec<double, 35> a{};
    Vec<double, 6> x{};
    for (int k = 0; k < 40; ++k) {
        double tau = -0.2 + 0.01 * k;
        double X = 1.05 + 0.9 * std::pow(std::sin(0.37 * k), 2);
        x(1) = X;
        for (int p = 2; p <= 6; ++p) x(p) = x(p - 1) * tau;
        double f = c[6];
        for (int p = 1; p <= 6; ++p) f += c[p - 1] * x(p);
        korta::suma(6, 7, a, x, f);
    }
    Vec<double, 77> b{};
    Vec<double, 7> w{};
    rec::Files io;
    korta::res(io, 7, a, b, w);
    const double tol[7] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-9};
    for (int p = 1; p <= 7; ++p) EXPECT_NEAR(w(p), c[p - 1], tol[p - 1]) << p;
}

TEST(Lsq, PivotsOffTheDiagonalNeedNoRowExchange) {
    Vec<double, 6> q = twoRows({0, 1, 2, 1, 0, 3});
    Vec<double, 2> x{};
    Lines l;
    EXPECT_EQ(solveListed(q, x, 2, l), 0);
    EXPECT_EQ(x(1), 3);
    EXPECT_EQ(x(2), 2);
    EXPECT_TRUE(l.empty());
}

TEST(Lsq, DependentRowsStopTheRunWithTheSingularityMessage) {
    Vec<double, 6> q = twoRows({1, 1, 1, 1, 1, 2});
    Vec<double, 2> x{};
    Lines l;
    EXPECT_EQ(solveListed(q, x, 2, l), 13);
    EXPECT_EQ(l, singularity2);
}

// Every observation at one air mass: the line's normal equations leave only
// rounding in the last pivot, which counts as singular.
TEST(Lsq, AllObservationsAtOneAirMassAreSingular) {
    for (int count : {1, 3, 10}) {
        SCOPED_TRACE(count);
        Vec<double, 77> a{};
        Vec<double, 1> x{};
        x(1) = 1.37;
        for (int k = 0; k < count; ++k) korta::suma(1, 2, a, x, 0.3 + 0.37 * 0.29 + 0.001 * k);
        Vec<double, 77> b{};
        Vec<double, 7> w{};
        Lines l;
        EXPECT_EQ(listed(l, [&](rec::Files& io) { korta::res(io, 2, a, b, w); }), 13);
        EXPECT_EQ(l, singularity2);
    }
}

TEST(Lsq, CubicRoots) {
    using Row4 = Vec<double, 4>;
    using Row3 = Vec<double, 3>;
    auto cubic = [](double a, double b, double c, double d) {
        Row4 w{};
        w(1) = a;
        w(2) = b;
        w(3) = c;
        w(4) = d;
        Row3 x{};
        x(2) = x(3) = 100.0;
        korta::kuba(w, x);
        return x;
    };
    Row3 three = cubic(1, -6, 11, -6);
    EXPECT_NEAR(three(1), 3, 1e-9);
    EXPECT_NEAR(three(2), 1, 1e-9);
    EXPECT_NEAR(three(3), 2, 1e-9);

    Row3 one = cubic(1, 0, 0, -1);
    EXPECT_NEAR(one(1), 1, 1e-12);
    EXPECT_EQ(one(2), 100.0);
    EXPECT_EQ(one(3), 100.0);

    // The cube root is taken with the exponent 0.333333333333333.
    EXPECT_EQ(cubic(2, 0, 0, -16)(1), 1.9999999999999984);
    // A negative single root: the sign goes with the cube root.
    EXPECT_NEAR(cubic(1, 0, 1, 10)(1), -2, 1e-12);
}
