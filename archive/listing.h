// The listing task of regimes 4 to 6: the measurements of one star, or of
// every star of a sorted archive, with observers, comparison stars and
// phases; the individual lines of regime 4 are written here, the means of
// regimes 5 and 6 by the windows of means.h.
#pragma once

#include "state.h"

namespace nirvo {

// Lists the star of the task (jhd, or every star with "ALL") from the
// task's archive to its output file; everything the task needs travels in
// the state.
void list(State& s, rec::Files& io);

}  // namespace nirvo
