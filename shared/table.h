// Fixed-capacity tables indexed from 1, first index fastest.
#pragma once
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <type_traits>
#include <stdexcept>
#include <string>

namespace tab {

// A fault of the program itself (an index outside a table's capacity).
struct IndexFault : std::logic_error {
    using std::logic_error::logic_error;
};

[[noreturn]] void refuse(long index, long capacity, const char* what);

inline int checked(long i, long n, const char* what) {
    if (i < 1 || i > n) refuse(i, n, what);
    return static_cast<int>(i - 1);
}

// The whole part of a real (cut toward zero) as a signed integer of type I.
// Inputs are refused where they are read before their values can reach such
// a conversion, so a value beyond I (or not a number) is a fault of the
// program, told by what.
template <typename I>
I whole(double x, const char* what) {
    static_assert(std::numeric_limits<I>::is_signed);
    const double top = -static_cast<double>(std::numeric_limits<I>::min());  // a power of two, exact
    const double t = std::trunc(x);
    if (!(t >= -top && t < top)) throw IndexFault(std::string(what) + " " + std::to_string(x) + " beyond an integer");
    return static_cast<I>(t);
}

// One-index table t(1..N).
template <typename T, int N>
struct Vec {
    std::array<T, N> a{};
    static constexpr int size = N;
    T& operator()(long i) { return a[checked(i, N, "table")]; }
    const T& operator()(long i) const { return a[checked(i, N, "table")]; }
    T* data() { return a.data(); }
    const T* data() const { return a.data(); }
    // Address of element i, for a counted range of items starting there.
    T* at(long i) { return &(*this)(i); }
    const T* at(long i) const { return &(*this)(i); }
    void fill(const T& v) { a.fill(v); }
};

// Two-index table t(1..N1, 1..N2), first index fastest.
template <typename T, int N1, int N2>
struct Mat {
    std::array<T, static_cast<std::size_t>(N1) * N2> a{};
    static int flat(long i, long j) {
        return checked(i, N1, "table row") + N1 * checked(j, N2, "table column");
    }
    T& operator()(long i, long j) { return a[flat(i, j)]; }
    const T& operator()(long i, long j) const { return a[flat(i, j)]; }
    T* at(long i, long j) { return &(*this)(i, j); }
    const T* at(long i, long j) const { return &(*this)(i, j); }
    T* data() { return a.data(); }
    void fill(const T& v) { a.fill(v); }
};

// A one-index table s(1..N) of plain elements that starts out as zero bytes,
// for tables too large to be filled before their first use: its storage is
// taken once, when it is made, and only the parts used are ever touched.
template <typename T, int N>
class Store {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    static constexpr int size = N;
    Store() : p_(static_cast<T*>(std::calloc(N, sizeof(T)))) {
        if (p_ == nullptr) throw std::bad_alloc();
    }
    ~Store() { std::free(p_); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    T& operator()(long i) { return p_[checked(i, N, "table")]; }
    const T& operator()(long i) const { return p_[checked(i, N, "table")]; }
    T* data() { return p_; }
    const T* data() const { return p_; }
    T* at(long i) { return &(*this)(i); }
    const T* at(long i) const { return &(*this)(i); }

private:
    T* p_;
};

}  // namespace tab
