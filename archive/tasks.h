// The tasks that the task loop hands a task record to; their arguments
// travel in the state.
#pragma once

#include "state.h"

namespace nirvo {

void copy(State& s, rec::Files& io);  // regime 2: archive copy
void cont(State& s, rec::Files& io);  // regime 3: content table
void list(State& s, rec::Files& io);  // regimes 4 to 6: listings

}  // namespace nirvo
