// trevolin: rewrites an archive typed in free layout into fixed-column
// archive data records and copies the tail of a sorted archive as text.
#pragma once
#include "records.h"

namespace trevolin {

void program(rec::Files& io);

}  // namespace trevolin
