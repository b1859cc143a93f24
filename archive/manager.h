// The main program of the archive manager: the console question, the first
// control record and the task loop over the task records.
#pragma once

#include "records.h"

namespace nirvo {

void program(rec::Files& io);

}  // namespace nirvo
