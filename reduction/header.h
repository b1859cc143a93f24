// Night header of the night data file and the built-in observatory table.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// Title records and night parameter record (a block with a new night header).
void header1(State& st, rec::Files& io);
// Observatory, date, time corrections, geometry and the night heading.
void header2(State& st, rec::Files& io);

}  // namespace korta
