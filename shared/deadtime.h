// Dead-time correction of a pulse count rate.
#pragma once

namespace dtime {

// Replaces the observed rate x by the true rate r of x = r exp(-t r), with
// the dead-time coefficient t.  A positive rate above 1/(e t) has no true
// rate: x is then left as it is and the result is false.
bool dead(double& x, double t);

}  // namespace dtime
