#include "night.h"

#include "extinction.h"

namespace korta {

void reduceNight(State& st, rec::Files& io) {
    if (!nightExtinction(st, io)) return;
}
void endOfPassFit(State& st, rec::Files&) { st.dtc.l123 = -1; }

}  // namespace korta
