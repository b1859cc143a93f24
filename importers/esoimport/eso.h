// esoimport: the raw files of the ESO 0.5-m photometer, in the data-sequence
// mode (groups of four star and four sky measurements, sky subtracted and
// dead-time corrected) or one record a measurement.
#pragma once
#include "records.h"

namespace esoimport {

void program(rec::Files& io);

}  // namespace esoimport
