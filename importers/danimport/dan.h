// danimport: one raw file of the Danish 0.5-m photometer at La Silla (uvby,
// four passbands at once) into one night of record layout 1, star and sky
// count rates of the four passbands in one record an observation.
#pragma once
#include "records.h"

namespace danimport {

void program(rec::Files& io);

}  // namespace danimport
