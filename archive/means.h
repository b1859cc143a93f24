// Fixed and floating means (regimes 5 and 6): weighted means of a star's
// accepted records over windows of days, one line a window, in place of the
// individual lines of the listing.
#pragma once

#include "measure.h"

namespace nirvo {

// Fixed means need windows that move: a window length of 0 or less, or one
// too small to move a window end within the task's JD limits, refuses the
// task with a message (false).  True for every other task.
bool windowsMove(State& s, rec::Files& io);
// At the start of a star's records: heading and standard values; no window is open.
void meansStart(State& s, rec::Files& io);
// One accepted record.
void meansAdd(State& s, rec::Files& io, const Measure& m);
// At the end of a star: the last window.
void meansEnd(State& s, rec::Files& io);
// The warning on records left out of the means for a missing passband.
void meansWarning(State& s, rec::Files& io);

}  // namespace nirvo
