#include "deadtime.h"

#include <cmath>

namespace dtime {

bool dead(double& x, double t) {
    if (x == 0.0) return true;
    // Above x t = 1/e the fixed-point iteration grows without bound.
    if (x * t > std::exp(-1.0)) return false;
    double r = x;
    while (true) {
        double p = r;
        r = x * std::exp(t * r);
        double q = std::fabs((r - p) / r);
        if (q <= 1e-8 || std::isnan(q)) break;
    }
    x = r;
    return true;
}

}  // namespace dtime
