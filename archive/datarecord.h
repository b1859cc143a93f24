// The archive data record as the tasks read and write it, and the mark of a
// passband value that was not measured.
#pragma once

#include "records.h"

namespace nirvo {

// A passband value whose absolute value is 99.999 or more was not measured.
// The listings compare their double-precision values with the mark; the
// copy and content tasks hold it in single precision, as their sums and
// means are compared with it.
inline constexpr double limit = 99.999;
inline constexpr float singleLimit = static_cast<float>(limit);

// The archive data record of ncol (3 or 4) passbands.
const rec::Format& dataRecord(int ncol);

// The star index record with its text words.
extern const rec::Format indexRecord;

}  // namespace nirvo
