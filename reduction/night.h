// The night's reduction after its observations are read, and the fit of the
// colour coefficients at the end of a pass.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// Extinction, standard stars, program objects and archive records of a night.
void reduceNight(State& st, rec::Files& io);
// Colour-coefficient fit and pass summary; sets l123 to 1 or -1.
void endOfPassFit(State& st, rec::Files& io);

}  // namespace korta
