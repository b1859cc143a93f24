// The records of the archive as the tasks read and write them, and the mark
// of a passband value that was not measured.
#pragma once

#include "records.h"
#include "sorted.h"

namespace nirvo {

// The grid of the reduced HJDs of the archive: the step of their F11.4 field.
inline constexpr double hjdStep = 0.0001;

// The archive data record of ncol (3 or 4) passbands.
using arch::dataRecord;

// The archive summary record with its text words (ncol + 2 of them are read
// and written).
extern const rec::Format summaryRecord;

// The star index record with its text words.
extern const rec::Format indexRecord;

}  // namespace nirvo
