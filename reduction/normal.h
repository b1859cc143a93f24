// Normal points: each object's observations averaged within the night's
// averaging constant, in place of the observation lists.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// Replaces the observation lists of passbands 1..nc by the normal points of
// the objects nsmin..nsmax, in the order of their passband-2 times.
void normalPoints(State& st, rec::Files& io, int nsmin, int nsmax);

}  // namespace korta
