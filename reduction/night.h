// The night's reduction after its observations are read; the fit of the
// colour coefficients at the end of a pass is in standards.h.
#pragma once
#include "records.h"
#include "standards.h"
#include "state.h"

namespace korta {

// Extinction, standard stars, program objects and archive records of a night.
void reduceNight(State& st, rec::Files& io);

}  // namespace korta
