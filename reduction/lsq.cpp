#include "lsq.h"

#include <cmath>

#include "state.h"

namespace korta {

namespace {

// The work matrix of the reduction holds 77 values: at most 8 equations.
constexpr int maxEquations = 8;
// A pivot this small against the largest coefficient of its row as given
// is rounding left over from a dependent row: the system is singular.
constexpr double negligible = 1e-10;

[[noreturn]] void singular(rec::Files& io, int n) {
    static const rec::Format f(
        "(/5X,'A SINGULARITY IN THE SOLUTION OF',I4,                        ' LINEAR EQUATIONS IN SUBROUTINE DP1'/)");
    io.write(unit::list, f, {n});
    rec::stop(13);
}

// Place of element (r, c) of an augmented matrix of n equations.
int at(int r, int c, int n) { return (r - 1) * (n + 1) + c; }

// Column of the largest coefficient of row r; the first of equal maxima wins.
int pivot(Row q, int r, int n) {
    int p = 1;
    double big = std::abs(q(at(r, 1, n)));
    for (int c = 2; c <= n; ++c) {
        if (std::abs(q(at(r, c, n))) > big) {
            big = std::abs(q(at(r, c, n)));
            p = c;
        }
    }
    return p;
}

// Divides row r (right-hand side included) by its coefficient in column p.
void normalise(Row q, int r, int p, int n) {
    double f = 1.0 / q(at(r, p, n));
    for (int c = 1; c <= n + 1; ++c) q(at(r, c, n)) *= f;
}

}  // namespace

void nul(int n, Row a) {
    for (int i = 1; i <= n; ++i) a(i) = 0;
}

void suma(int n, int n1, Row a, ConstRow x, double f) {
    int m = 0;
    for (int j = 1; j <= n; ++j) {
        double q = x(j);
        for (int k = j; k <= n; ++k) a(++m) += x(k) * q;
        if (n1 > n) a(++m) += q;
        a(++m) += f * q;
    }
    if (n1 != n) {
        a(++m) += 1;
        a(++m) += f;
    }
}

void res(rec::Files& io, int n1, ConstRow a, Row b, Row w) {
    int n = n1;
    int m = 0;
    for (int r = 1; r <= n; ++r)
        for (int c = r; c <= n + 1; ++c) b(at(r, c, n)) = a(++m);
    for (int r = 2; r <= n; ++r)
        for (int c = 1; c < r; ++c) b(at(r, c, n)) = b(at(c, r, n));
    dp1(io, b, w, n);
}

void dp1(rec::Files& io, Row q, Row x, int k9) {
    int n = k9;
    tab::Vec<double, maxEquations> scale{};
    for (int r = 1; r <= n; ++r) scale(r) = std::abs(q(at(r, pivot(q, r, n), n)));
    for (int r = n; r >= 1; --r) {
        int p = pivot(q, r, n);
        if (std::abs(q(at(r, p, n))) <= negligible * scale(r)) singular(io, n);
        normalise(q, r, p, n);
        for (int i = 1; i < r; ++i) {
            double g = q(at(i, p, n));
            for (int c = 1; c <= n + 1; ++c) q(at(i, c, n)) -= g * q(at(r, c, n));
            q(at(i, p, n)) = 0;
        }
    }
    for (int r = 1; r <= n; ++r) {
        int p = pivot(q, r, n);
        if (q(at(r, p, n)) == 0) singular(io, n);
        normalise(q, r, p, n);
        x(p) = q(at(r, n + 1, n));
        for (int i = r + 1; i <= n; ++i) {
            q(at(i, n + 1, n)) -= q(at(i, p, n)) * x(p);
            q(at(i, p, n)) = 0;
        }
    }
}

void kuba(const tab::Vec<double, 4>& w, tab::Vec<double, 3>& x) {
    double a = w(2) / w(1), b = w(3) / w(1), c = w(4) / w(1);
    double r = a / 3;
    double p = b - r * a;
    double q = ((a + a) * a / 9 - b) * r + c;
    double t = q * 0.5;
    double s = p / 3;
    double d = t * t + s * s * s;
    if (d >= 0) {
        auto root3 = [](double y) {
            double m = std::pow(std::abs(y), 0.333333333333333);
            return y >= 0 ? m : -m;
        };
        double u = std::sqrt(d);
        double v = -u - t;
        u = u - t;
        x(1) = root3(u) + root3(v) - r;
        return;
    }
    double h = std::abs(s);
    double f = std::acos(-t / std::sqrt(h * h * h));
    double g = 2 * std::sqrt(h);
    x(1) = g * std::cos(f / 3) - r;
    x(2) = -g * std::cos(f / 3 - 1.047197551) - r;
    x(3) = -g * std::cos(f / 3 + 1.047197551) - r;
}

}  // namespace korta
