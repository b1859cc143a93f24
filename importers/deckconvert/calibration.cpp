#include "calibration.h"

#include <cmath>
#include <string>

namespace deckconvert {

namespace {

// Whether the clock readings of the unmarked points differ, so that a line
// can be fitted through them.
bool spread(const Calibration& cal) {
    bool first = true;
    double x0 = 0;
    for (int i = 1; i <= cal.n; ++i) {
        if (cal.mark(i) != 0) continue;
        if (first) x0 = cal.x(i), first = false;
        else if (cal.x(i) != x0) return true;
    }
    return false;
}

void fit(State& st, rec::Files& io, int seg, double& a, double& b) {
    Calibration& cal = st.cal;
    if (!spread(cal))
        refuse(io, "Calibration segment " + std::to_string(seg) +
                       ": the clock readings of its points are all equal, no line can be fitted");
    linfit(cal.x, cal.y, cal.mark, a, b, cal.n);
}

}  // namespace

void linfit(const tab::Vec<double, points>& x, const tab::Vec<double, points>& y,
            const tab::Vec<std::int16_t, points>& mark, double& a, double& b, int n) {
    int m = 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 1; i <= n; ++i) {
        if (mark(i) != 0) continue;
        ++m;
        sx += x(i);
        sy += y(i);
        sxx += x(i) * x(i);
        sxy += x(i) * y(i);
    }
    a = (m * sxy - sx * sy) / (m * sxx - sx * sx);
    b = (sy - a * sx) / m;
}

int readSegment(State& st, rec::Files& io) {
    static const rec::Format point("(F7.2,F4.0,F7.3,I2)");
    static const rec::Format echo("(5X,F7.2,F4.0,F7.3,I2)");
    Calibration& cal = st.cal;
    cal.n = 0;
    std::int16_t flag = 0;
    do {
        double clock = 0, hour = 0, minute = 0;
        io.read(deckFile, point, {clock, hour, minute, flag});
        io.write(screen, echo, {clock, hour, minute, flag});
        if (cal.n == points) refuse(io, "A calibration segment holds more than " + std::to_string(points) + " points");
        ++cal.n;
        if (hour < 12) hour += 24;  // after midnight
        cal.x(cal.n) = clock;
        cal.y(cal.n) = hour + minute / 60;
    } while (flag == 0);
    return flag;
}

void fitSegment(State& st, rec::Files& io, int seg) {
    static const rec::Format line("(' KOEF.',I3,' USEKU ',2F15.5)");
    static const rec::Format residual("(5X,3F10.4,I5)");
    Calibration& cal = st.cal;
    int n = cal.n;
    if (n < 2) refuse(io, "Calibration segment " + std::to_string(seg) + " has a single point, no line can be fitted");
    for (int i = 1; i <= n; ++i) cal.mark(i) = 0;
    double a = 0, b = 0;
    fit(st, io, seg, a, b);
    double s = 0;
    for (int i = 1; i <= n; ++i) s += std::pow(a * cal.x(i) - cal.y(i) + b, 2);
    double limit = 2 * std::sqrt(s / (n - 1));
    // Points 2 sigma or more off the line are marked while at least two
    // points are kept; when fewer would be left (kept falls below 2) the
    // first line stands, and so it does when no point is marked (kept is n).
    int kept = n;
    for (int i = 1; i <= n; ++i) {
        if (std::abs(a * cal.x(i) - cal.y(i) + b) < limit) continue;
        if (--kept < 2) break;
        cal.mark(i) = 1;
    }
    if (kept >= 2 && kept < n) fit(st, io, seg, a, b);
    cal.a(seg) = a;
    cal.b(seg) = b;
    cal.count = seg;
    io.write(screen, line, {seg, a, b});
    for (int i = 1; i <= n; ++i)
        io.write(screen, residual, {cal.x(i), cal.y(i), a * cal.x(i) - cal.y(i) + b, cal.mark(i)});
}

}  // namespace deckconvert
