#include "deadtime.h"

#include <cmath>

namespace dtime {

bool dead(double& x, double t) {
    if (x == 0.0) return true;
    // Above x t = 1/e the fixed-point iteration grows without bound.
    if (x * t > std::exp(-1.0)) return false;
    // Far below x t = -1/e it settles into a cycle of two values instead of
    // converging: a rate that gives no answer within the steps is refused too.
    double r = x;
    for (int step = 1; step <= maxSteps; ++step) {
        double p = r;
        r = x * std::exp(t * r);
        double q = std::fabs((r - p) / r);
        if (q <= 1e-8 || std::isnan(q)) {
            x = r;
            return true;
        }
    }
    return false;
}

}  // namespace dtime
