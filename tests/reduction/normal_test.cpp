// Normal points: the passband lists are filled by hand, averaged, and the
// normal points compared with means worked out from the observations.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

#include "normal.h"
#include "runner.h"
#include "sort.h"
#include "stops.h"

namespace {

using testrun::Dir;
using Lines = std::vector<std::string>;

struct Obs {
    int n;
    double t, v;
};

// A test fills the passbands with list(), runs average() and reads the normal points from the same
// arrays, where they replace the observations. dt refers into *st, so st must stay declared before
// it.
class Normal : public ::testing::Test {
protected:
    Dir dir{"normal"};
    std::unique_ptr<korta::State> st = std::make_unique<korta::State>();
    std::unique_ptr<rec::Files> io = std::make_unique<rec::Files>();
    korta::data& dt = st->data;

    void SetUp() override {
        io->createNew(korta::unit::list, dir.file("list"));
        dt.ns = 20;
        dt.ave = 600;  // 0.0069444 d
    }
    // The list of passband p, with the observation counts it implies.
    void list(int p, const std::vector<Obs>& obs) {
        dt.nm(p) = static_cast<int>(obs.size());
        for (int i = 1; i <= dt.nm(p); ++i) {
            const Obs& o = obs[i - 1];
            dt.nk(i, p) = o.n;
            dt.s(i, p) = o.t;
            dt.v(i, p) = o.v;
            // Adds to the count instead of setting it: a second list() for the same passband would
            // leave nh too high while nm is overwritten.
            dt.nh(o.n, p) += 1;
        }
    }
    void average(int nsmin = 1, int nsmax = 20) { korta::normalPoints(*st, *io, nsmin, nsmax); }
    int stopped() {
        return stops::code([&] { average(); });
    }
    Lines listing() {
        // Destroys the file object so that the listing is closed before it is read. average()
        // dereferences io and must not be called afterwards.
        io.reset();
        return dir.lines("list");
    }
};

constexpr double minute = 1.0 / 1440;

TEST_F(Normal, ThreeObservationsWithinTheConstantMakeOnePoint) {
    dt.nc = 3;
    list(1, {{5, 0.9, 10.0}, {5, 0.9 + minute, 10.3}, {5, 0.9 + 2 * minute, 10.6}});
    list(2, {{5, 0.9 + minute, 11.0}, {5, 0.9 + 3 * minute, 11.1}, {5, 0.9 + 5 * minute, 11.5}});
    list(3, {{5, 0.9 + 2 * minute, 12.0}, {5, 0.9 + 4 * minute, 12.0}, {5, 0.9 + 9 * minute, 12.3}});
    average();
    // Minutes after 0.9 by passband: (0 + 1 + 2) / 3 = 1, (1 + 3 + 5) / 3 = 3 and (2 + 4 + 9) / 3
    // = 5. The whole spread of nine minutes stays within the ten allowed.
    const double times[3] = {0.9 + minute, 0.9 + 3 * minute, 0.9 + 5 * minute};
    const double mags[3] = {10.3, 11.2, 12.1};
    for (int p = 1; p <= 3; ++p) {
        ASSERT_EQ(dt.nm(p), 1);
        EXPECT_EQ(dt.nk(1, p), 5);
        EXPECT_NEAR(dt.s(1, p), times[p - 1], 1e-12);
        EXPECT_NEAR(dt.v(1, p), mags[p - 1], 1e-12);
    }
    EXPECT_EQ(dt.nh(5, 1), 3);  // counts stay as read
    EXPECT_TRUE(listing().empty());
}

TEST_F(Normal, InterleavedObjectsOrderedByPassbandTwoTime) {
    dt.nc = 2;
    // Object 2's passband-2 observations come before object 1's.
    list(1, {{1, 0.90, 10.0}, {2, 0.90 + minute, 8.0}, {1, 0.90 + 2 * minute, 10.2}});
    list(2, {{2, 0.90 + 2 * minute, 9.0}, {1, 0.90 + 3 * minute, 11.0}, {2, 0.90 + 3 * minute, 9.4}});
    average();
    ASSERT_EQ(dt.nm(1), 2);
    ASSERT_EQ(dt.nm(2), 2);
    // In passband 2 the mean of object 2 lies at 2.5 minutes and that of object 1 at 3, so object
    // 2 comes first in both passbands. In passband 1 both means fall at one minute and could not
    // decide.
    EXPECT_EQ(dt.nk(1, 1), 2);
    EXPECT_EQ(dt.nk(1, 2), 2);
    EXPECT_NEAR(dt.v(1, 1), 8.0, 1e-12);
    EXPECT_NEAR(dt.v(1, 2), 9.2, 1e-12);
    EXPECT_NEAR(dt.s(1, 2), 0.90 + 2.5 * minute, 1e-12);
    EXPECT_EQ(dt.nk(2, 1), 1);
    EXPECT_NEAR(dt.v(2, 1), 10.1, 1e-12);
    EXPECT_NEAR(dt.s(2, 1), 0.90 + minute, 1e-12);
    EXPECT_NEAR(dt.v(2, 2), 11.0, 1e-12);
}

TEST_F(Normal, LongRunGivesSeveralPoints) {
    dt.nc = 2;
    // Four pairs 4 minutes apart: windows of 10 minutes take three, then one.
    std::vector<Obs> a, b;
    for (int k = 0; k < 4; ++k) {
        a.push_back({3, 0.9 + 4 * k * minute, 10.0 + k});
        b.push_back({3, 0.9 + (4 * k + 1) * minute, 11.0 + k});
    }
    list(1, a);
    list(2, b);
    average();
    ASSERT_EQ(dt.nm(1), 2);
    // The window opened at minute 0 reaches the pair at 8 and 9, giving (10 + 11 + 12) / 3 = 11.
    // The pair at 12 and 13 makes the second point.
    EXPECT_NEAR(dt.v(1, 1), 11.0, 1e-12);
    EXPECT_NEAR(dt.v(2, 1), 13.0, 1e-12);
    EXPECT_NEAR(dt.s(1, 2), 0.9 + 5 * minute, 1e-12);
    EXPECT_NEAR(dt.s(2, 2), 0.9 + 13 * minute, 1e-12);
}

TEST_F(Normal, ObjectWithoutPassbandOneDisappears) {
    dt.nc = 3;
    list(1, {{1, 0.9, 10.0}});
    list(2, {{1, 0.9, 11.0}, {7, 0.91, 11.0}});
    list(3, {{1, 0.9, 12.0}, {7, 0.91, 12.0}});
    average();
    // Object 7 has no passband 1, so its observations in 2 and 3 vanish without a stop.
    for (int p = 1; p <= 3; ++p) {
        ASSERT_EQ(dt.nm(p), 1);
        EXPECT_EQ(dt.nk(1, p), 1);
    }
}

// Both arguments come already padded, to 4 and 10 columns. The constant is fixed text, so these
// lines fit only a night with ave = 600.
const Lines spacingLines(const std::string& star, const std::string& start) {
    return {"       Spacing of observations of star" + star,
            "        starting at" + start + " in different passbands",
            "       is larger than the averaging constant   0.0069444d =  600.0s",
            "       specified for this night.",
            "",
            "       Please, increase this constant in the respective record",
            "       of the input data and run the program once more"};
}

TEST_F(Normal, LastGroupWithoutPassbandThreeStopsTheRun) {
    dt.nc = 3;
    // The second group begins 72 minutes after the first and lacks passband 3. Unlike a missing
    // passband 1 this stops the run, and the message names the start of that group.
    list(1, {{5, 0.9, 10.0}, {5, 0.95, 10.0}});
    list(2, {{5, 0.9, 11.0}, {5, 0.95, 11.0}});
    list(3, {{5, 0.9, 12.0}});
    EXPECT_EQ(stopped(), 13);
    EXPECT_EQ(listing(), spacingLines("   5", "   0.95000"));
}

TEST_F(Normal, FirstObservationsSpreadBeyondTheConstant) {
    dt.nc = 2;
    list(1, {{12, 0.9, 10.0}});
    list(2, {{12, 0.9 + 11 * minute, 11.0}});
    EXPECT_EQ(stopped(), 13);
    EXPECT_EQ(listing(), spacingLines("  12", "   0.90000"));
}

TEST_F(Normal, SpreadEqualToTheConstantIsAccepted) {
    dt.nc = 2;
    // The limit becomes 0.25 d, exactly 0.75 - 0.5, so no rounding blurs the comparison and the
    // limit itself must still pass.
    dt.ave = 86400 * 0.25;  // exact in binary
    list(1, {{12, 0.5, 10.0}});
    list(2, {{12, 0.75, 11.0}});
    average();
    EXPECT_EQ(dt.nm(1), 1);
}

TEST_F(Normal, MorePointsThanTheSortCanHold) {
    dt.nc = 2;
    // With a zero constant no two distinct times can share a point, so each i makes its own. The
    // two passbands have equal times, and a spread of 0 is still within the limit.
    dt.ave = 0;
    for (int p = 1; p <= 2; ++p) {
        dt.nm(p) = korta::maxObs;
        for (int i = 1; i <= korta::maxObs; ++i) {
            dt.nk(i, p) = 1;
            dt.s(i, p) = i * 1e-5;
        }
    }
    dt.nh(1, 1) = korta::maxObs;
    EXPECT_EQ(stopped(), 13);
    EXPECT_EQ(listing(), Lines{"     Error 32   More than  99999 normal points in one night"});
}

TEST_F(Normal, AnEntryBeyondTheWindowEndsItInAListOutOfTimeOrder) {
    dt.nc = 2;
    // Object 1's entry at 0.901 lies within its first window (up to
    // 0.9069444), but object 2's entry at 0.95 comes before it in the lists:
    // the window ends there, and the entry starts object 1's second point.
    list(1, {{1, 0.900, 10.0}, {2, 0.95, 8.0}, {1, 0.901, 10.4}, {2, 0.96, 8.2}});
    list(2, {{1, 0.900, 11.0}, {2, 0.95, 9.0}, {1, 0.901, 11.4}, {2, 0.96, 9.2}});
    average();
    const struct {
        int n;
        double t, v1, v2;
    } points[] = {{1, 0.900, 10.0, 11.0}, {1, 0.901, 10.4, 11.4}, {2, 0.95, 8.0, 9.0}, {2, 0.96, 8.2, 9.2}};
    ASSERT_EQ(dt.nm(1), 4);
    ASSERT_EQ(dt.nm(2), 4);
    for (int k = 1; k <= 4; ++k) {
        const auto& q = points[k - 1];
        for (int p = 1; p <= 2; ++p) {
            EXPECT_EQ(dt.nk(k, p), q.n) << k;
            EXPECT_EQ(dt.s(k, p), q.t) << k;
        }
        EXPECT_EQ(dt.v(k, 1), q.v1) << k;
        EXPECT_EQ(dt.v(k, 2), q.v2) << k;
    }
}

TEST_F(Normal, OneListOutOfTimeOrderAndOneInIt) {
    dt.nc = 2;
    // Passband 1 as above; in passband 2, in time order, object 1's window
    // takes both its entries, so that its second cycle finds it in passband
    // 1 alone.
    list(1, {{1, 0.900, 10.0}, {2, 0.95, 8.0}, {1, 0.901, 10.4}, {2, 0.96, 8.2}});
    list(2, {{1, 0.900, 11.0}, {1, 0.901, 11.4}, {2, 0.95, 9.0}, {2, 0.96, 9.2}});
    EXPECT_EQ(stopped(), 13);
    EXPECT_EQ(listing(), spacingLines("   1", "   0.90100"));
}

// Nights whose normal points share their passband-2 times: every
// observation makes a point of its own (an object's observations lie 10 s
// apart, the averaging constant is 1 s), so the points before their sort are
// the observations object by object, and the lists must come out in the
// order that genshl gives those points by passband-2 time, equal times
// included.
class SharedTimes : public Normal {
protected:
    struct Point {
        double t2;
        int n;
        double s[3], v[3];
    };
    std::vector<std::vector<Obs>> lists{3};
    int slot = 0;

    void clear() {
        lists.assign(3, {});
        slot = 0;
        dt.nh.fill(0);
    }

    // One slot of the night: the objects given, in that order, observed at
    // the same moments, 0.2 s from one passband to the next.
    void observe(const std::vector<int>& objects) {
        const double second = 1.0 / 86400, t = 0.8 + 10 * second * slot++;
        for (int n : objects)
            for (int p = 1; p <= 3; ++p)
                lists[p - 1].push_back({n, t + 0.2 * second * (p - 1), n + 0.001 * slot + 0.1 * p});
    }
    void expectGenshlOrder() {
        dt.nc = 3;
        dt.ns = korta::maxObj;
        dt.ave = 1;
        for (int p = 1; p <= 3; ++p) list(p, lists[p - 1]);
        std::vector<Point> points(1);  // numbered from 1
        for (int n = 1; n <= dt.ns; ++n)
            for (std::size_t k = 0; k < lists[0].size(); ++k) {
                if (lists[0][k].n != n) continue;
                Point q{lists[1][k].t, n, {}, {}};
                for (int p = 0; p < 3; ++p) {
                    q.s[p] = lists[p][k].t;
                    q.v[p] = lists[p][k].v;
                }
                points.push_back(q);
            }
        const int count = static_cast<int>(points.size()) - 1;
        points.emplace_back();  // genshl's insertion slot
        srt::genshl(
            count, [&](int i, int j) { return points[i].t2 <= points[j].t2; },
            [&](int i, int j) { points[j] = points[i]; });
        average(1, dt.ns);
        for (int p = 1; p <= 3; ++p) {
            ASSERT_EQ(dt.nm(p), count);
            for (int k = 1; k <= count; ++k) {
                ASSERT_EQ(dt.nk(k, p), points[k].n) << "point " << k << ", passband " << p;
                ASSERT_EQ(dt.s(k, p), points[k].s[p - 1]) << "point " << k << ", passband " << p;
                ASSERT_EQ(dt.v(k, p), points[k].v[p - 1]) << "point " << k << ", passband " << p;
            }
        }
    }
};

TEST_F(SharedTimes, GroupsOfObjectsObservedAtOneMoment) {
    // Observation i of object i mod m + 1, in groups of k sharing a moment;
    // then groups whose objects are listed in falling order.
    const struct {
        int observations, objects, group;
        bool falling;
    } nights[] = {{600, 200, 1, false},  {600, 200, 7, false},      {600, 200, 50, false}, {600, 200, 200, false},
                  {30, 3, 3, false},     {1000, 1000, 1000, false}, {600, 200, 50, true},  {600, 40, 40, true}};
    for (const auto& night : nights) {
        SCOPED_TRACE(testing::Message() << night.objects << " objects in groups of " << night.group
                                        << (night.falling ? ", falling" : ""));
        clear();
        for (int i = 0; i < night.observations; i += night.group) {
            std::vector<int> objects;
            for (int j = i; j < std::min(i + night.group, night.observations); ++j)
                objects.push_back(j % night.objects + 1);
            if (night.falling) std::reverse(objects.begin(), objects.end());
            observe(objects);
        }
        expectGenshlOrder();
    }
}

TEST_F(SharedTimes, RandomNights) {
    // Moments shared by a random number of objects, drawn in random order.
    std::mt19937 gen(1108);
    for (int objects : {2, 5, 60, 400}) {
        for (int night = 0; night < 4; ++night) {
            SCOPED_TRACE(testing::Message() << objects << " objects, night " << night);
            clear();
            std::vector<int> all(objects);
            std::iota(all.begin(), all.end(), 1);
            std::uniform_int_distribution<int> size(1, objects);
            for (int observed = 0; observed < 1500;) {
                std::shuffle(all.begin(), all.end(), gen);
                const int k = size(gen);
                observe(std::vector<int>(all.begin(), all.begin() + k));
                observed += k;
            }
            expectGenshlOrder();
        }
    }
}

}  // namespace
