#include "night.h"

namespace korta {

void reduceNight(State&, rec::Files&) {}
void endOfPassFit(State& st, rec::Files&) { st.dtc.l123 = -1; }

}  // namespace korta
