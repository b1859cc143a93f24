// xlimport: one raw file of the Xing-Long photometer (UBV) into one night of
// record layout 2; the title records and the date come from the raw file,
// the running numbers from a conversion table of 4-character names.
#pragma once
#include "records.h"

namespace xlimport {

void program(rec::Files& io);

}  // namespace xlimport
