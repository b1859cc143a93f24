// Least squares and cubic roots: normal equations packed by rows, their
// solution by elimination, and the real roots of a cubic.  The routines own
// no storage; every table belongs to the caller.
#pragma once
#include <type_traits>

#include "records.h"
#include "table.h"

namespace korta {

// A caller's table of reals seen through its 1-based indices; an index
// beyond the table's capacity is refused.
template <typename T>
class Cells {
public:
    using Elem = std::remove_const_t<T>;
    template <int N>
    Cells(tab::Vec<Elem, N>& t) : p_(t.data()), n_(N) {}  // NOLINT: a view of any table
    template <int N>
        requires std::is_const_v<T>
    Cells(const tab::Vec<Elem, N>& t) : p_(t.data()), n_(N) {}  // NOLINT
    T& operator()(long i) const { return p_[tab::checked(i, n_, "table")]; }

private:
    T* p_;
    int n_;
};
using Row = Cells<double>;
using ConstRow = Cells<const double>;

// Packed normal equations of k coefficients take k (k + 3) / 2 values.
constexpr int packedSize(int k) { return k * (k + 3) / 2; }

// a(1..n) = 0.
void nul(int n, Row a);
// Adds the condition equation f = sum of c(k) x(k) over the n regressors, plus
// the constant c(n1) when n1 > n, to the packed normal equations a.
void suma(int n, int n1, Row a, ConstRow x, double f);
// Solves the packed normal equations a of n1 coefficients into w, using b as
// the n1 x (n1 + 1) work matrix; a is left unchanged.
void res(rec::Files& io, int n1, ConstRow a, Row b, Row w);
// Solves the k9 equations of the augmented matrix q (row after row, k9 + 1
// values each) into x; q is destroyed.  A singular system ends the run.
void dp1(rec::Files& io, Row q, Row x, int k9);
// Real roots of w(1) X^3 + w(2) X^2 + w(3) X + w(4) = 0: one root in x(1),
// or three in x(1..3); with one root x(2) and x(3) are left as they were.
void kuba(const tab::Vec<double, 4>& w, tab::Vec<double, 3>& x);

}  // namespace korta
