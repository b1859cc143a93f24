#include "timerate.h"

#include <cmath>

namespace imp {

namespace {
// Half a second in days.
constexpr double halfSecond = 5.787037e-6;
// The hours field of an observation record holds -99 to 999.
bool fits(double hours) { return hours > -100.0 && hours < 1000.0; }
}  // namespace

bool clockTime(double hours, Clock& c) {
    if (!fits(hours)) return false;
    c.h = static_cast<int>(hours);
    double r = (hours - c.h) * 60.0;
    c.m = static_cast<int>(r);
    c.s = (r - c.m) * 60.0;
    return true;
}

bool dayFractionTime(double f, double t, Clock& c) {
    double hours = (f - t * halfSecond) * 24.0;
    if (!fits(hours + 8.0) || !clockTime(hours, c)) return false;
    c.h += 8;
    return true;
}

bool countRate(double counts, double t, double& rate) {
    if (!(t > 0.0)) return false;
    rate = counts / t;
    return true;
}

}  // namespace imp
