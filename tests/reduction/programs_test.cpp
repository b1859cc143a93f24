// Comparison observations of a night: which comparison each observation takes
// and the differences object minus comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "programs.h"
#include "runner.h"

namespace {

using testrun::Dir;
using Lines = std::vector<std::string>;

// One observation: object, its type, times and magnitudes of three passbands.
struct Ob {
    int l, type;
    double t1, t2, t3;
    double v1, v2, v3;
};

class Comparisons : public ::testing::Test {
protected:
    Dir dir{"comparisons"};
    std::unique_ptr<korta::State> st = std::make_unique<korta::State>();
    std::unique_ptr<rec::Files> io = std::make_unique<rec::Files>();

    void SetUp() override { io->createNew(korta::unit::list, dir.file("list")); }

    // The night's observations in passband 1's order, three passbands.
    void night(const std::vector<Ob>& obs) {
        korta::data& dt = st->data;
        dt.nc = 3;
        st->ib = 2;
        int i = 0;
        for (const Ob& o : obs) {
            ++i;
            dt.nt(o.l) = static_cast<std::int16_t>(o.type);
            const double t[3] = {o.t1, o.t2, o.t3}, v[3] = {o.v1, o.v2, o.v3};
            for (int j = 1; j <= 3; ++j) {
                dt.s(i, j) = t[j - 1];
                dt.v(i, j) = v[j - 1];
                dt.nk(i, j) = o.l;
            }
        }
        dt.nm.fill(i);
    }
    void run() { korta::comparisons(*st, *io); }
    Lines listing() {
        io.reset();
        return dir.lines("list");
    }
    void expectDiff(int i, int comp, double d1, double d2, double d3) {
        SCOPED_TRACE("observation " + std::to_string(i));
        EXPECT_EQ(st->ncomp(i), comp);
        EXPECT_NEAR(st->vd(i, 1), d1, 2e-6);
        EXPECT_NEAR(st->vd(i, 2), d2, 2e-6);
        EXPECT_NEAR(st->vd(i, 3), d3, 2e-6);
    }
};

TEST_F(Comparisons, IndxFindsTheNextComparisonObservation) {
    night({{10, 1, 0, 0, 0, 0, 0, 0}, {11, 5, 0, 0, 0, 0, 0, 0}, {12, 3, 0, 0, 0, 0, 0, 0},
           {13, 8, 0, 0, 0, 0, 0, 0}, {14, 4, 0, 0, 0, 0, 0, 0}});
    struct Case {
        int from, ind, k;
    };
    for (const Case& c : {Case{1, 2, 11}, Case{2, 2, 11}, Case{3, 4, 13}, Case{5, -1, 0}, Case{6, -1, 0}}) {
        int ind = 0, k = 0;
        korta::indx(*st, c.from, ind, k);
        EXPECT_EQ(ind, c.ind) << "from " << c.from;
        if (ind > 0) {
            EXPECT_EQ(k, c.k);
        }
    }
}

// Two observations of the same comparison object: each passband interpolated
// in its own time.
TEST_F(Comparisons, SameComparisonIsInterpolatedPerPassband) {
    night({{1, 2, 0.10, 0.11, 0.12, 7.00, 7.50, 7.60},
           {2, 1, 0.20, 0.16, 0.22, 9.00, 9.80, 10.10},
           {1, 2, 0.30, 0.31, 0.32, 7.20, 7.30, 7.60}});
    run();
    // Passband 1 halfway (7.10); 2 a quarter of the way (7.45); 3 halfway (7.60).
    expectDiff(2, 1, 1.90, 2.35, 2.50);
    EXPECT_EQ(st->ncomp(1), 0);
    EXPECT_EQ(st->ncomp(3), 0);
}

// Different comparison objects: the nearer in passband 2's time; an equal
// distance goes to the earlier one.
TEST_F(Comparisons, DifferentComparisonsTakeTheNearerAndTiesTheEarlier) {
    night({{1, 2, 0.250, 0.250, 0.250, 7.0, 7.5, 7.6},
           {3, 1, 0.600, 0.375, 0.600, 9.0, 9.8, 10.1},   // nearer the earlier one
           {3, 1, 0.300, 0.500, 0.300, 9.1, 9.9, 10.2},   // midway: earlier
           {3, 1, 0.250, 0.625, 0.250, 9.2, 10.0, 10.3},  // nearer the later one
           {2, 5, 0.750, 0.750, 0.750, 8.0, 8.2, 8.3}});
    run();
    expectDiff(2, 1, 2.0, 2.3, 2.5);
    expectDiff(3, 1, 2.1, 2.4, 2.6);
    expectDiff(4, 2, 1.2, 1.8, 2.0);
}

TEST_F(Comparisons, ObservationsBeforeTheFirstAndAfterTheLastComparison) {
    night({{3, 1, 0.1, 0.1, 0.1, 9.0, 9.0, 9.0},
           {4, 1, 0.2, 0.2, 0.2, 9.5, 9.5, 9.5},
           {1, 2, 0.3, 0.3, 0.3, 7.0, 7.5, 7.6},
           {1, 2, 0.4, 0.4, 0.4, 7.1, 7.6, 7.7},  // two comparisons in a row
           {2, 8, 0.5, 0.5, 0.5, 8.0, 8.0, 8.0},
           {3, 1, 5.0, 5.0, 5.0, 9.0, 9.0, 9.0}});  // far away: still the last one
    run();
    expectDiff(1, 1, 2.0, 1.5, 1.4);
    expectDiff(2, 1, 2.5, 2.0, 1.9);
    expectDiff(6, 2, 1.0, 1.0, 1.0);
    EXPECT_EQ(st->ncomp(3), 0);
    EXPECT_EQ(st->ncomp(4), 0);
    EXPECT_EQ(st->ncomp(5), 0);
    EXPECT_TRUE(listing().empty());
}

// A comparison object observed between two observations of another one gets
// no comparison of its own.
TEST_F(Comparisons, ComparisonBetweenObservationsOfAnother) {
    night({{1, 2, 0.1, 0.1, 0.1, 7.0, 7.0, 7.0},
           {2, 5, 0.2, 0.2, 0.2, 8.0, 8.0, 8.0},
           {1, 2, 0.3, 0.3, 0.3, 7.2, 7.2, 7.2}});
    st->ncomp(2) = 99;
    run();
    EXPECT_EQ(st->ncomp(2), 0);
}

// Equal times of two observations of the same comparison: their mean.
TEST_F(Comparisons, EqualTimesOfTheSameComparisonTakeTheMean) {
    night({{1, 2, 0.2, 0.2, 0.1, 7.0, 7.5, 7.6},
           {2, 1, 0.2, 0.2, 0.2, 9.0, 9.0, 9.0},
           {1, 2, 0.2, 0.2, 0.3, 7.2, 7.7, 7.8}});
    run();
    expectDiff(2, 1, 1.9, 1.4, 1.3);
}

// A difference with a magnitude that was not measured (the mark, or a value
// that is not finite) is not measured either, in that passband only.
TEST_F(Comparisons, DifferencesOfUnmeasuredMagnitudesAreTheMark) {
    const double mark = 99.999;
    night({{1, 2, 0.1, 0.1, 0.1, 7.0, 7.5, mark},
           {3, 1, 0.2, 0.2, 0.2, 9.0, NAN, 10.0},  // between two of object 1
           {1, 2, 0.3, 0.3, 0.3, 7.2, 7.7, 7.8},
           {4, 1, 0.4, 0.4, 0.4, -99.999, 9.5, 9.6},  // nearer object 1 than object 2
           {2, 5, 0.9, 0.9, 0.9, 8.0, 8.0, 8.0},
           {4, 1, 1.0, 1.0, 1.0, 9.0, 9.0, 9.0}});  // after the last: object 2
    run();
    expectDiff(2, 1, 1.9, mark, mark);
    expectDiff(4, 1, mark, 1.8, 1.8);
    expectDiff(6, 2, 1.0, 1.0, 1.0);
}

TEST_F(Comparisons, NoComparisonObservedMakesAnAllSkyNight) {
    night({{3, 1, 0.1, 0.1, 0.1, 9.0, 9.0, 9.0}, {4, 7, 0.2, 0.2, 0.2, 9.5, 9.5, 9.5}});
    st->klice.k1k = 1;
    st->klice.k11k = 0;
    run();
    EXPECT_EQ(st->klice.k1k, 2);
    EXPECT_EQ(listing(), Lines{"     Error  3   No comparison-star observation available"});
}

TEST_F(Comparisons, AllSkyNightIsLeftAlone) {
    night({{1, 2, 0.1, 0.1, 0.1, 7.0, 7.0, 7.0}, {3, 1, 0.2, 0.2, 0.2, 9.0, 9.0, 9.0}});
    st->klice.k1k = 2;
    st->ncomp(2) = 7;
    run();
    EXPECT_EQ(st->ncomp(2), 7);
    EXPECT_TRUE(listing().empty());
}

}  // namespace
