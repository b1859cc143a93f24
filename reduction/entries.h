// Each object's entries in a passband list, linked in list order, so that a
// routine that goes through the night object by object follows an object's
// own entries instead of passing over the whole list for each object.
#pragma once
#include "state.h"

namespace korta {

// Links the entries of passband p's list as it stands: firstEntry(l, p) the
// first entry of object l, nextEntry(i, p) the next entry after entry i of
// the same object; 0 where there is none.
void linkEntries(State& st, int p);

}  // namespace korta
