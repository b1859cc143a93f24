// Character plots of a night's magnitude O-C of the extinction stars against
// time, one per passband channel, drawn into the reduction listing.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// key 0 starts a night's plots, 1 adds the point (a, v(1..nc)), any other
// value draws them.
void graf(State& st, rec::Files& io, int key, int nc, int msys, double a, const Vec<double, 4>& v);

}  // namespace korta
