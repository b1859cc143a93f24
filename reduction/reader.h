// Observation-record reader: the night's records into instrumental magnitudes.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

void databc(State& st, rec::Files& io);

}  // namespace korta
