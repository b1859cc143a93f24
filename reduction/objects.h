// Table of objects, its echo, precession to the night and type redefinitions.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// Table of objects (as key option 8 asks), the date in years and precession.
void objects(State& st, rec::Files& io);
// Type-redefinition records of the block.
void redefine(State& st, rec::Files& io);

}  // namespace korta
