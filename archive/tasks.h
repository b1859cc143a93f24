// The tasks that the task loop hands a task record to; their arguments
// travel in the state.
#pragma once

#include "state.h"

namespace nirvo {

int copy(State& s, rec::Files& io);  // regime 2: archive copy
int cont(State& s, rec::Files& io);  // regime 3: content table
int list(State& s, rec::Files& io);  // regimes 4 to 6: listings

}  // namespace nirvo
