/*
 * Gathers extinction-star values point by point and prints them as character plots, one grid for
 * each channel. All of it goes through graf and st.plot: key 0 resets the plot, key 1 adds a point
 * and widens the limits, and any other key draws. The calls must come in that order, because draw
 * takes its scales from the limits that add has collected.
 */
#include "graf.h"

#include <cmath>
#include <string>
#include <string_view>

#include "passbands.h"

namespace korta {

namespace {

using rec::Format;

void clear(plot& p) { p.grid.fill(rec::Text<1>(" ")); }

void start(plot& p, int nc) {
    p.n = 0;
    p.lost = 0;
    // Inverted limits let the first point set both ends. With no points the range stays negative,
    // so draw prints its message instead of a plot.
    p.xmin = 1e50;
    p.xmax = -1e50;
    for (int j = 1; j <= nc; ++j) {
        p.ymin(j) = 1e50;
        p.ymax(j) = -1e50;
    }
    clear(p);
}

void add(plot& p, int nc, double a, const Vec<double, 4>& v) {
    // Points beyond the capacity are only counted; they do not widen the limits either.
    if (p.n == maxPoints) {
        ++p.lost;
        return;
    }
    ++p.n;
    if (a < p.xmin) p.xmin = a;
    if (a > p.xmax) p.xmax = a;
    for (int j = 1; j <= nc; ++j) {
        if (v(j) < p.ymin(j)) p.ymin(j) = v(j);
        if (v(j) > p.ymax(j)) p.ymax(j) = v(j);
        p.y(p.n, j) = v(j);
    }
    p.x(p.n) = a;
}

// Symbol of channel j; nights of one or two passbands have none.
std::string_view symbols(int nc, int msys) {
    // Without a symbol draw marks no cells, so such nights get headers over blank grids.
    if (nc < 3) return "";
    return phot::bySystem<std::string_view>(phot::system(nc, msys), {"VBU", "VBR", "ybuv", "VBUR", ""});
}

constexpr std::string_view headerText =
    "(80(1H-)/'1.magnitude O-C:',5X,' X range: ',2F7.4,                 5X,' Y range: ',2F6.3/80(1H-)/)";

std::string headerOf(char channel) {
    std::string s(headerText);
    s[s.find("1.magnitude")] = channel;
    return s;
}

// Plot header of channel j: the channel digit stands before ".magnitude".
const Format& header(int j) {
    static const Format f[4] = {Format(headerText), Format(headerOf('2')), Format(headerOf('3')),
                                Format(headerOf('4'))};
    return f[tab::checked(j, 4, "channel")];
}

// Cell of value q in 2 + scale (q - lo), when it lies on the grid.
bool cell(double q, double lo, double scale, int last, int& at) {
    // The lowest value falls in cell 2. For x from 0 to 0.5 the scale is 152, so 0.25 lands in
    // column 40 and 0.5 in column 78.
    double c = (q - lo) * scale + 2;
    // The negated test also rejects a NaN, which must not reach the conversion to int.
    if (!(c >= 1 && c < last + 1)) return false;
    at = static_cast<int>(c);
    return true;
}

void draw(plot& p, rec::Files& io, int nc, int msys) {
    static const Format same("(/' All extinction-star data at the same time: No plot')");
    static const Format lost(
        "(5X,'Error 43',3X,I7,' extinction-star observations beyond the first',I6,' are not plotted')");
    static const Format line("(80A1)");
    if (!(p.xmax - p.xmin > 0)) {
        io.write(unit::list, same, {});
        return;
    }
    if (p.lost > 0) io.write(unit::list, lost, {p.lost, maxPoints});
    p.qx = 76 / (p.xmax - p.xmin);
    // All values of a channel equal: no vertical scale, every point in row 2.
    for (int j = 1; j <= nc; ++j) p.qy(j) = p.ymax(j) > p.ymin(j) ? 20 / (p.ymax(j) - p.ymin(j)) : 0;
    std::string_view sym = symbols(nc, msys);
    for (int j = 1; j <= nc; ++j) {
        // One grid serves all channels in turn; start has already cleared it for the first.
        if (j > 1) clear(p);
        if (static_cast<int>(sym.size()) >= j) {
            rec::Text<1> mark(sym.substr(j - 1, 1));
            for (int k = 1; k <= p.n; ++k) {
                int col = 0, row = 0;
                if (cell(p.x(k), p.xmin, p.qx, 80, col) && cell(p.y(k, j), p.ymin(j), p.qy(j), 24, row))
                    p.grid(col, row) = mark;
            }
        }
        io.write(unit::list, header(j), {p.xmin, p.xmax, p.ymin(j), p.ymax(j)});
        // Printed from row 22 down, so that larger values stand higher on the page.
        for (int row = 22; row >= 1; --row) io.write(unit::list, line, {rec::Item::range(p.grid.at(1, row), 80)});
    }
}

}  // namespace

void graf(State& st, rec::Files& io, int key, int nc, int msys, double a, const Vec<double, 4>& v) {
    plot& p = st.plot;
    if (key == 0) start(p, nc);
    else if (key == 1) add(p, nc, a, v);
    else draw(p, io, nc, msys);
}

}  // namespace korta
