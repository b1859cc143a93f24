// The content table of an archive: per star the weighted means, rms errors
// and sums of weights of its accepted records, and with "CHAN" a new table
// of objects holding the means, which becomes the table in use.
#pragma once

#include "state.h"

namespace nirvo {

// Forms the result row of star k of the pass from the star's sums.
void resultRow(State& s, int k);

}  // namespace nirvo
