// The conversion table "TAB.CON": object names as the raw files write them
// and the running numbers of the objects in the table of objects.
#pragma once
#include <cstdint>

#include "records.h"
#include "table.h"
#include "text.h"

namespace imp {

struct ConTable {
    static constexpr int capacity = 200;
    tab::Vec<rec::Text<8>, capacity> name;
    tab::Vec<std::int16_t, capacity> number;
    int n = 0;
};

// Opens "TAB.CON" (it must exist) and reads it to its end.  A table longer
// than its capacity ends the run with a message and stop code 13.
void readConTable(rec::Files& io, ConTable& t);

// The running number of the first entry whose name equals the object's, or
// 0 when there is none or when its number is below 1 or above largest (the
// largest the record's field takes): an object the night cannot name.
int lookup(const ConTable& t, const rec::Text<8>& object, int largest);

}  // namespace imp
