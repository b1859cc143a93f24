// The archive structure test, run before a task on an archive not tested
// last, and the selection of one archive data record by date and night code.
#pragma once

#include "state.h"

namespace nirvo {

// Tests the open archive on file number in and loads its index into c1;
// 0 the archive can be used, 1 its number of data disagrees.  konec: the
// unsorted lines (result 0), or the lines before the summary record.  The
// archive is left at its first line.
int test(State& s, rec::Files& io, int in, int& konec);
// Whether the record with night code k and reduced HJD hjd is taken: 0 yes,
// 1 before the lower limit or refused by the selection, 2 after the upper
// limit.  Sets the decoded digits of cc.
int k9k(State& s, int k, double hjd);
// Positions the archive before the first record of index star j.
void seekStar(State& s, rec::Files& io, int j);

}  // namespace nirvo
