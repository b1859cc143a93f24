// O-C plots: the grid, its scales, the symbols of each passband system, the
// header line, and the nights that give no plot or too many points.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "graf.h"
#include "runner.h"

namespace {

using Lines = std::vector<std::string>;
using korta::Vec;

const std::string hyphens(80, '-');

struct Point {
    double x;
    double v[4];
};

// Runs graf through a night's calls into a fresh listing and reads it back.
Lines plot(int nc, int msys, const std::vector<Point>& points) {
    testrun::Dir dir("graf");
    auto st = std::make_unique<korta::State>();
    {
        rec::Files io;
        io.createNew(korta::unit::list, dir.file("list"));
        Vec<double, 4> none{};
        korta::graf(*st, io, 0, nc, msys, 0, none);
        for (const Point& p : points) {
            Vec<double, 4> v{{p.v[0], p.v[1], p.v[2], p.v[3]}};
            korta::graf(*st, io, 1, nc, msys, p.x, v);
        }
        korta::graf(*st, io, 2, nc, msys, 0, none);
    }
    return dir.lines("list");
}

// The 22 printed rows (22 down to 1) with the given cells marked.
struct Cell {
    int col, row;
    char mark;
};
Lines grid(const std::vector<Cell>& cells) {
    Lines rows(22, std::string(80, ' '));
    for (const Cell& c : cells) rows[22 - c.row][c.col - 1] = c.mark;
    return rows;
}

Lines header(char channel, const std::string& ranges) {
    return {hyphens, std::string(1, channel) + ".magnitude O-C:      X range: " + ranges, hyphens, ""};
}

Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Earliest point in column 2, latest in 78, smallest O-C in row 2, largest
// in row 22; a point in an occupied cell shows once; a channel whose values
// are all equal puts every point in row 2.
TEST(Graf, ScalesGridAndHeaders) {
    std::vector<Point> points = {
        {0.25, {-0.25, 0.125, 0.5, 0}},
        {0.50, {0.0, 0.125, 0.5, 0}},
        {0.75, {0.25, 0.125, 1.0, 0}},
        {0.25, {-0.25, 0.125, 0.5, 0}},
    };
    Lines want = header('1', " 0.2500 0.7500      Y range: -0.250 0.250") +
                 grid({{2, 2, 'V'}, {40, 12, 'V'}, {78, 22, 'V'}}) +
                 header('2', " 0.2500 0.7500      Y range:  0.125 0.125") +
                 grid({{2, 2, 'B'}, {40, 2, 'B'}, {78, 2, 'B'}}) +
                 header('3', " 0.2500 0.7500      Y range:  0.500 1.000") +
                 grid({{2, 2, 'U'}, {40, 2, 'U'}, {78, 22, 'U'}});
    EXPECT_EQ(plot(3, 3, points), want);
}

// Each passband system marks its channels with its own letters; nights of
// one or two passbands get headers and empty grids.
TEST(Graf, SymbolsOfEachSystem) {
    struct Case {
        int nc, msys;
        std::string marks;
    };
    const Case cases[] = {{3, 3, "VBU"}, {3, 1, "VBR"}, {4, 3, "ybuv"}, {4, 1, "VBUR"}, {2, 3, "  "}, {1, 3, " "}};
    std::vector<Point> points = {{1.0, {0.0, 0.0, 0.0, 0.0}}, {1.5, {0.5, 0.5, 0.5, 0.5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marks);
        Lines want;
        for (int j = 1; j <= c.nc; ++j) {
            char m = c.marks[j - 1];
            want = want + header(char('0' + j), " 1.0000 1.5000      Y range:  0.000 0.500") +
                   (m == ' ' ? grid({}) : grid({{2, 2, m}, {78, 22, m}}));
        }
        EXPECT_EQ(plot(c.nc, c.msys, points), want);
    }
}

TEST(Graf, AllPointsAtOneTimeGiveNoPlot) {
    std::vector<Point> points = {{0.3, {0.1, 0.2, 0.3, 0}}, {0.3, {0.4, 0.5, 0.6, 0}}};
    EXPECT_EQ(plot(3, 3, points), (Lines{"", " All extinction-star data at the same time: No plot"}));
}

// Points beyond the tables are not stored: one line says so before the
// plots, which show the stored points only.
TEST(Graf, PointsBeyondTheTablesAreNotStored) {
    std::vector<Point> points;
    for (int k = 0; k < 10000; ++k) points.push_back({k % 2 == 0 ? 1.0 : 2.0, {k % 2 == 0 ? 0.0 : 1.0, 0, 0, 0}});
    points.push_back({9.0, {-5.0, 0, 0, 0}});
    points.push_back({9.5, {-6.0, 0, 0, 0}});
    Lines l = plot(1, 3, points);
    Lines want = Lines{"     Error 43         2 extinction-star observations beyond the first 10000 are not plotted"} +
                 header('1', " 1.0000 2.0000      Y range:  0.000 1.000") + grid({});
    EXPECT_EQ(l, want);
}

// A value that is no number has no place on the grid and is left out.
TEST(Graf, ValuesOffTheGridAreLeftOut) {
    double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Point> points = {{0.0, {0.0, nan, 0, 0}}, {1.0, {1.0, nan, 0, 0}}};
    Lines l = plot(3, 3, points);
    ASSERT_EQ(l.size(), 3u * 26);
    EXPECT_EQ(Lines(l.begin() + 30, l.begin() + 52), grid({}));
}
