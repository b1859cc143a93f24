// The spine of the reduction program: start-up dialogue, control-file head,
// block loop with the decoding of the key options, and the passes.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// Passes after which a fit that still moves stops the run.
inline constexpr int maxPasses = 100;

// The main routine of korta; the pass limit is open to tests.
void program(rec::Files& io);
void passes(rec::Files& io, int passLimit);

// Reads and decodes the next key-option record; false at an end-of-pass
// record; the end of the control-record file or a negative key option 1 ends the run.
bool keyOptions(State& st, rec::Files& io);

}  // namespace korta
