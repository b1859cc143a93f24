// Dead-time correction of a pulse count rate.
#pragma once

namespace dtime {

// Steps of the iteration after which dead gives up: a rate at x t = 1/e,
// the slowest of those that have a true rate, takes about 14,000.
inline constexpr int maxSteps = 20000;

// Replaces the observed rate x by the true rate r of x = r exp(-t r), with
// the dead-time coefficient t.  A positive rate above 1/(e t) has no true
// rate, and a rate whose iteration has not converged within maxSteps has
// none found: x is then left as it is and the result is false.
bool dead(double& x, double t);

}  // namespace dtime
