// Dead-time correction and the Shell sort.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "deadtime.h"
#include "sort.h"

namespace {

// The observed rate that the true rate r gives: x = r exp(-t r).
double observed(double r, double t) { return r * std::exp(-t * r); }

TEST(Dead, TrueRateGivesTheObservedRate) {
    const struct {
        double x, t;
    } cases[] = {{100000, 5e-8}, {-100000, 5e-8}, {2.5e6, 1e-7}, {1e3, 1e-6}, {7.2e6, 5e-8}};
    for (const auto& c : cases) {
        double r = c.x;
        ASSERT_TRUE(dtime::dead(r, c.t)) << c.x;
        EXPECT_NEAR(observed(r, c.t), c.x, 1e-7 * std::fabs(c.x)) << c.x;
        EXPECT_LT(r * c.t, 1.0) << c.x;  // the root nearer the observed rate
    }
    double r = 100000;
    dtime::dead(r, 5e-8);
    EXPECT_NEAR(r, 100503.78, 0.005);
}

TEST(Dead, ZeroRateAndZeroDeadTimeStay) {
    double x = 0;
    EXPECT_TRUE(dtime::dead(x, 5e-8));
    EXPECT_EQ(x, 0.0);
    x = 12345.5;
    EXPECT_TRUE(dtime::dead(x, 0.0));
    EXPECT_EQ(x, 12345.5);
}

TEST(Dead, RateAtTheLimitEnds) {
    // x t = 1/e: the double root r = 1/t, reached slowly.
    double x = std::exp(-1.0) / 5e-8;
    ASSERT_TRUE(dtime::dead(x, 5e-8));
    EXPECT_NEAR(x, 2e7, 2e7 * 1e-3);
}

TEST(Dead, UnsolvableRateIsLeftAlone) {
    // x t above 1/e: x = r exp(-t r) has no solution.
    for (double x : {7.4e6, 1e7, 1e300}) {
        double r = x;
        EXPECT_FALSE(dtime::dead(r, 5e-8));
        EXPECT_EQ(r, x);
    }
}

TEST(Dead, RateWhoseIterationCyclesIsRefused) {
    // x t below -e: the iteration falls into a cycle of two values; near -e
    // it turns so slowly that no answer comes within the steps either.
    for (double xt : {-100.0, -5.0, -3.0, -2.71828}) {
        double x = xt / 3e-8, r = x;
        EXPECT_FALSE(dtime::dead(r, 3e-8)) << xt;
        EXPECT_EQ(r, x) << xt;
    }
    // A count of -1e8 with the dead-time coefficient 3e-7 per 10 s.
    double r = -1e8;
    EXPECT_FALSE(dtime::dead(r, 3e-8));
    // A negative coefficient does the same to a positive count.
    r = 192362;
    EXPECT_FALSE(dtime::dead(r, -3e-4));
}

// Records every call genshl makes on a table of keys (element n + 1 is the slot).
struct Recorder {
    std::vector<int> key;
    std::vector<std::string> tag;
    std::vector<std::string> calls;
    explicit Recorder(std::vector<int> keys) : key(keys), tag(keys.size()) {
        key.push_back(-999);
        tag.push_back("slot");
        for (std::size_t i = 0; i + 1 < key.size(); ++i) tag[i] = std::string(1, char('a' + i));
    }
    void sort() {
        int n = static_cast<int>(key.size()) - 1;
        srt::genshl(
            n,
            [&](int i, int j) {
                calls.push_back("order(" + std::to_string(i) + "," + std::to_string(j) + ")");
                return key.at(i - 1) <= key.at(j - 1);
            },
            [&](int i, int j) {
                calls.push_back("move(" + std::to_string(i) + "," + std::to_string(j) + ")");
                key.at(j - 1) = key.at(i - 1);
                tag.at(j - 1) = tag.at(i - 1);
            });
    }
    std::string tags() const {
        std::string s;
        for (std::size_t i = 0; i + 1 < tag.size(); ++i) s += tag[i];
        return s;
    }
};

using Calls = std::vector<std::string>;

TEST(Genshl, CallsForTwoElements) {
    Recorder inOrder({1, 2});
    inOrder.sort();
    EXPECT_EQ(inOrder.calls, (Calls{"move(2,3)", "order(3,1)", "move(3,2)"}));
    EXPECT_EQ(inOrder.tags(), "ab");
    Recorder reversed({2, 1});
    reversed.sort();
    EXPECT_EQ(reversed.calls, (Calls{"move(2,3)", "order(3,1)", "move(1,2)", "move(3,1)"}));
    EXPECT_EQ(reversed.tags(), "ba");
    Recorder equal({5, 5});
    equal.sort();
    EXPECT_EQ(equal.tags(), "ba");
}

TEST(Genshl, NoCallsForNoneOrOneElement) {
    for (auto keys : {std::vector<int>{}, std::vector<int>{3}}) {
        Recorder r(keys);
        r.sort();
        EXPECT_TRUE(r.calls.empty());
    }
}

TEST(Genshl, EqualKeysOfThreeComeOutReversed) {
    // With the gap 1 alone each inserted element passes over all equal ones.
    Recorder r({4, 4, 4});
    r.sort();
    EXPECT_EQ(r.tags(), "cba");
}

// A key and the place it had in the table before sorting.
template <typename K>
struct Tagged {
    K key;
    int tag;
};

// genshl and shellOrder on a copy each of table[1..n] (element 0 unused):
// the same elements in the same places, equal keys included.  byGenshl
// receives genshl's order.
template <typename K>
void expectSameOrder(const std::vector<Tagged<K>>& table, std::vector<Tagged<K>>& byGenshl) {
    using E = Tagged<K>;
    const int n = static_cast<int>(table.size()) - 1;
    byGenshl = table;
    byGenshl.resize(n + 2);  // element n + 1 is genshl's slot
    std::vector<E> bySweeps = table, c(n), w(n);
    std::vector<int> runs(n + 1);
    srt::genshl(
        n, [&](int i, int j) { return byGenshl[i].key <= byGenshl[j].key; },
        [&](int i, int j) { byGenshl[j] = byGenshl[i]; });
    srt::shellOrder(
        bySweeps.data() + 1, n, [](const E& x, const E& y) { return x.key < y.key; }, c.data(), w.data(), runs.data());
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(bySweeps[i].tag, byGenshl[i].tag) << "place " << i;
        ASSERT_EQ(bySweeps[i].key, byGenshl[i].key);
    }
}

// shellOrder against genshl on random tables full of ties, and
// shellOrderByRank on the same tables.
template <typename K>
void sameOrder(std::mt19937& gen, int n, int distinct) {
    using E = Tagged<K>;
    std::uniform_int_distribution<int> pick(0, distinct - 1);
    std::vector<E> table(n + 1), byGenshl, c(n), w(n);
    std::vector<int> runs(n + 1);
    for (int i = 1; i <= n; ++i) table[i] = {static_cast<K>(pick(gen)) / 2, i};
    ASSERT_NO_FATAL_FAILURE(expectSameOrder(table, byGenshl)) << "n " << n << ", keys " << distinct;
    std::vector<E> byRank = table;
    // Keys that are ranks: twice the key is a whole number below distinct.
    std::vector<int> count(distinct + 1);
    srt::shellOrderByRank(
        byRank.data() + 1, n, distinct, [](const E& x) { return static_cast<int>(2 * x.key); }, c.data(), w.data(),
        runs.data(), count.data());
    for (int i = 1; i <= n; ++i)
        ASSERT_EQ(byRank[i].tag, byGenshl[i].tag) << "by rank: n " << n << ", keys " << distinct << ", place " << i;
}

TEST(ShellOrder, SameOrderAsGenshlOnTablesFullOfTies) {
    std::mt19937 gen(20160421);
    for (int n = 0; n <= 70; ++n)
        for (int distinct : {1, 2, 3, 5, 40}) sameOrder<int>(gen, n, distinct);
    for (int n : {127, 128, 1000, 1023, 1024, 4097})
        for (int distinct : {1, 2, 7, 100, 100000}) {
            sameOrder<int>(gen, n, distinct);
            sameOrder<double>(gen, n, distinct);  // halves: ties of reals too
        }
}

TEST(ShellOrder, SortedAndReversedTables) {
    // Runs in order, runs falling, and blocks of equal keys in either order.
    for (int n : {2, 3, 15, 16, 300}) {
        for (int shape = 0; shape < 4; ++shape) {
            std::vector<Tagged<int>> table(n + 1), byGenshl;
            for (int i = 1; i <= n; ++i) {
                int k = shape == 0 ? i : shape == 1 ? n - i : shape == 2 ? i / 4 : (n - i) / 4;
                table[i] = {k, i};
            }
            ASSERT_NO_FATAL_FAILURE(expectSameOrder(table, byGenshl)) << n << " " << shape;
        }
    }
}

// The gaps in the order of the sweeps: each insertion begins with
// move(i + d, n + 1), and a sweep begins with i = 1.
std::vector<int> gaps(int n) {
    std::vector<int> out;
    int last = 1 << 30;
    srt::genshl(
        n, [](int, int) { return false; },
        [&](int i, int j) {
            if (j != n + 1) return;
            if (i < last) out.push_back(i - 1);
            last = i;
        });
    return out;
}

TEST(Genshl, Gaps) {
    EXPECT_EQ(gaps(1000), (std::vector<int>{511, 255, 127, 63, 31, 15, 7, 3, 1}));
    const struct {
        int lo, hi;
        std::vector<int> gaps;
    } cases[] = {{2, 3, {1}}, {4, 7, {3, 1}}, {8, 15, {7, 3, 1}}, {16, 16, {15, 7, 3, 1}}};
    for (const auto& c : cases)
        for (int n = c.lo; n <= c.hi; ++n) EXPECT_EQ(gaps(n), c.gaps) << n;
}

TEST(Genshl, SortsParallelTables) {
    const int n = 1000;
    std::vector<double> time(n + 1);
    std::vector<int> id(n + 1);
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> dist(0, 300);
    for (int i = 0; i < n; ++i) {
        time[i] = dist(gen) / 10.0;
        id[i] = static_cast<int>(time[i] * 10) + 1000;
    }
    srt::genshl(
        n, [&](int i, int j) { return time[i - 1] <= time[j - 1]; },
        [&](int i, int j) {
            time[j - 1] = time[i - 1];
            id[j - 1] = id[i - 1];
        });
    for (int i = 1; i < n; ++i) EXPECT_LE(time[i - 1], time[i]);
    for (int i = 0; i < n; ++i) EXPECT_EQ(id[i], static_cast<int>(time[i] * 10) + 1000);
}

}  // namespace
