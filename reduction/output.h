// The night's output: the night code, the per-object blocks of the reduction
// listing and the archive data records of the all-sky and differential
// archives.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// Night code of the current night from key option 9 as read.
int nightCode(const State& st);

// Replaces k9k by the night code, then writes every observed object's
// listing block and archive data records.
void nightOutput(State& st, rec::Files& io);

}  // namespace korta
