// The content table of an archive (regime 3): per star the weighted means,
// rms errors and sums of weights of its accepted records, and with "CHAN" a
// new table of objects holding the means, which becomes the table in use.
#pragma once

#include "state.h"

namespace nirvo {

// Writes the content table of the task's archive to its output file (and
// the new table of a task with "CHAN"); everything the task needs travels
// in the state.
void cont(State& s, rec::Files& io);

}  // namespace nirvo
