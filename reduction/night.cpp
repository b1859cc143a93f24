#include "night.h"

#include "extinction.h"
#include "output.h"
#include "programs.h"

namespace korta {

namespace {

// Program objects and the night's output follow when an archive file is open,
// or at the full listing level outside the final pass; a silent pass ends a
// night with extinction-star observations after its standard stars.
bool objectsFollow(const State& st) {
    int l123 = st.dtc.l123;
    if (l123 > 0 && st.nex > 0) return false;
    return st.nfil != 0 || (st.klice.k11k >= 3 && l123 >= 0);
}

}  // namespace

void reduceNight(State& st, rec::Files& io) {
    if (!nightExtinction(st, io)) return;
    if (!objectsFollow(st)) return;
    programObjects(st, io);
    comparisons(st, io);
    nightOutput(st, io);
}
void endOfPassFit(State& st, rec::Files&) { st.dtc.l123 = -1; }

}  // namespace korta
