// The archive copy with a selection (regime 2): the accepted records of a
// sorted archive, in their order, into a new sorted archive with its own
// summary record and star index, followed by the accepted records of the
// unsorted part.
#pragma once

#include "state.h"

namespace nirvo {

// Copies the task's archive to its output file; everything the task needs
// travels in the state.
void copy(State& s, rec::Files& io);

}  // namespace nirvo
