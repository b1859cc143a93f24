// tugimport: one raw file of the TUG 0.4-m photometer (UBV) into one night of
// record layout 2, each line of three counts of one filter becoming one
// record of their mean count rate.
#pragma once
#include "records.h"

namespace tugimport {

void program(rec::Files& io);

}  // namespace tugimport
