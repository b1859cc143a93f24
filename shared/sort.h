// Shell sort with the gaps 2^k - 1 through a caller's ordering test and
// element move; element n + 1 is the insertion slot.  Beside it, the same
// order for a table of plain elements, in O(n log n) per sweep.
#pragma once
#include <algorithm>

namespace srt {

// The gaps: 2^k - 1 with 2^k the largest power of two not above n, then
// (d - 1) / 2 down to 1; none for n of 1 or less.
inline int firstGap(int n) {
    int i = 1;
    while (i <= n / 2) i *= 2;  // no overflow for any n
    return i - 1;
}

// order(i, j): element i may stand before element j (key i <= key j).
// move(i, j): copies element i onto element j.  Equal keys change places.
template <typename Order, typename Move>
void genshl(int n, Order&& order, Move&& move) {
    const int s = n + 1;
    for (int d = firstGap(n); d > 0; d = (d - 1) / 2) {
        int i = 1;
        do {
            int j = i;
            move(i + d, s);
            while (order(s, j)) {
                move(j, j + d);
                j -= d;
                if (j <= 0) break;
            }
            move(s, j + d);
            ++i;
        } while (i + d <= n);
    }
}

namespace detail {

inline constexpr int minRun = 16;

// Turns the falling run b[i..j) round, keeping the order of equal elements.
template <typename T, typename Less>
void turnRound(T* b, int i, int j, Less& less) {
    std::reverse(b + i, b + j);
    for (int s = i; s < j;) {
        int e = s + 1;
        while (e < j && !less(b[s], b[e])) ++e;
        std::reverse(b + s, b + e);
        s = e;
    }
}

// Stable sort of b[0..m) by less, with the work table w[0..m) and the run
// table runs[0..m]: natural runs, rising or falling (a falling one turned
// round) and lengthened to minRun, merged pairwise; two runs already in order
// cost one test.
template <typename T, typename Less>
void stableSort(T* b, int m, Less& less, T* w, int* runs) {
    int nr = 0;
    for (int i = 0; i < m;) {
        int j = i + 1;
        while (j < m && !less(b[j], b[i]) && !less(b[i], b[j])) ++j;
        if (j < m && less(b[j], b[j - 1])) {
            while (j < m && !less(b[j - 1], b[j])) ++j;
            turnRound(b, i, j, less);
        } else {
            while (j < m && !less(b[j], b[j - 1])) ++j;
        }
        // A short run is lengthened to minRun elements by stable insertion.
        for (const int end = std::min(m, i + minRun); j < end; ++j) {
            T x = b[j];
            int k = j;
            for (; k > i && less(x, b[k - 1]); --k) b[k] = b[k - 1];
            b[k] = x;
        }
        runs[nr++] = i;
        i = j;
    }
    runs[nr] = m;
    while (nr > 1) {
        int q = 0;
        for (int p = 0; p < nr; p += 2) {
            runs[q++] = runs[p];
            if (p + 1 == nr) break;
            const int lo = runs[p], mid = runs[p + 1], hi = runs[p + 2];
            if (!less(b[mid], b[mid - 1])) continue;
            std::copy(b + lo, b + mid, w);
            int x = 0, y = mid, k = lo;
            const int nx = mid - lo;
            while (x < nx && y < hi) b[k++] = less(b[y], w[x]) ? b[y++] : w[x++];
            while (x < nx) b[k++] = w[x++];
        }
        runs[q] = m;
        nr = q;
    }
}

// The sweeps of genshl on elements 1 to n, held in a[0..n).  A sweep with gap
// d sorts each class r, r + d, r + 2d, ... by insertion, an inserted element
// passing over every equal key: the class comes out by key and, among equal
// keys, in reverse order of their places before the sweep.  So each class is
// taken into c in reverse order and handed to sortClass(m, r, d), which puts
// its m elements back, sorted stably.
template <typename T, typename SortClass>
void sweeps(T* a, int n, T* c, SortClass&& sortClass) {
    for (int d = firstGap(n); d > 0; d = (d - 1) / 2) {
        for (int r = 1; r <= d && r + d <= n; ++r) {
            const int m = (n - r) / d + 1;
            for (int k = 0; k < m; ++k) c[k] = a[r - 1 + (m - 1 - k) * d];
            sortClass(m, r, d);
        }
    }
}

}  // namespace detail

// Puts elements 1 to n, held in a[0..n), in the order that genshl gives them
// with order(i, j) = !less(element j, element i), equal keys included, in
// O(n log n) per sweep.  c, w: work tables of n elements; runs: n + 1.
template <typename T, typename Less>
void shellOrder(T* a, int n, Less less, T* c, T* w, int* runs) {
    detail::sweeps(a, n, c, [&](int m, int r, int d) {
        detail::stableSort(c, m, less, w, runs);
        for (int k = 0; k < m; ++k) a[r - 1 + k * d] = c[k];
    });
}

// The same for keys that are ranks 0 to ranks - 1 given by rank(element):
// a class of at least base = ceil(sqrt(ranks)) elements is sorted by
// counting, in one pass when it holds at least ranks elements and else in
// two, by the low and then the high digit of the rank in that base; O(n) per
// sweep for the classes so sorted.  count: ranks + 1 ints.
template <typename T, typename Rank>
void shellOrderByRank(T* a, int n, int ranks, Rank rank, T* c, T* w, int* runs, int* count) {
    auto less = [&](const T& x, const T& y) { return rank(x) < rank(y); };
    int base = 1;
    while (base * base < ranks) ++base;
    // Counting sort of from[0..m) by digit(element) < buckets into to(k).
    auto counting = [&](const T* from, int m, int buckets, auto digit, auto to) {
        std::fill(count, count + buckets + 1, 0);
        for (int k = 0; k < m; ++k) ++count[digit(from[k]) + 1];
        for (int q = 1; q < buckets; ++q) count[q] += count[q - 1];
        for (int k = 0; k < m; ++k) to(count[digit(from[k])]++) = from[k];
    };
    detail::sweeps(a, n, c, [&](int m, int r, int d) {
        auto back = [&](int k) -> T& { return a[r - 1 + k * d]; };
        if (m >= ranks) {
            counting(c, m, ranks, rank, back);
        } else if (m >= base) {
            counting(c, m, base, [&](const T& x) { return rank(x) % base; }, [&](int k) -> T& { return w[k]; });
            counting(w, m, base, [&](const T& x) { return rank(x) / base; }, back);
        } else {
            detail::stableSort(c, m, less, w, runs);
            for (int k = 0; k < m; ++k) back(k) = c[k];
        }
    });
}

}  // namespace srt
