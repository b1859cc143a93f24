// The records of the archive as the tasks read and write them, and the mark
// of a passband value that was not measured.
#pragma once

#include "records.h"
#include "sorted.h"

namespace nirvo {

// A passband value whose absolute value is 99.999 or more was not measured.
// The listings compare their double-precision values with the mark; the
// copy and content tasks hold it in single precision, as their sums and
// means are compared with it.
inline constexpr double limit = 99.999;
inline constexpr float singleLimit = static_cast<float>(limit);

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
