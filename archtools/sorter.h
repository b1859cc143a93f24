// mirdalen: merges archive files of one kind into a sorted archive, sorted
// by HD number and within a star by reduced HJD, with its summary record and
// star index named from the table of objects.
#pragma once
#include "records.h"

namespace mirdalen {

void program(rec::Files& io);

}  // namespace mirdalen
