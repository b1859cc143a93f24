// Program objects of a night and their comparison-object differences.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// First observation from l on (in passband 1's list) of a comparison object
// (type 2, 5 or 8): ind its place and k its running number; ind -1 when none.
void indx(const State& st, int l, int& ind, int& k);

// Transforms every observation of an object of type 3 or less to the
// standard system.
void programObjects(State& st, rec::Files& io);

// Assigns every observation a comparison observation and forms the
// differences vd and the comparison numbers ncomp; a night without any
// comparison observation becomes a night of all-sky photometry (k1k 2).
void comparisons(State& st, rec::Files& io);

}  // namespace korta
