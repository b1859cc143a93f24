// Observation-record reader: the night's records into instrumental magnitudes.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// Reads the observation records of the current night up to and including the
// end-of-night record, stores every accepted star measurement in the
// observation tables, writes the night's error block and sets stred; in
// averaging mode it ends by forming the normal points.
void databc(State& st, rec::Files& io);

}  // namespace korta
