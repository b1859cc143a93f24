// Tasks not yet written: they do nothing.
#include "tasks.h"

namespace nirvo {

int copy(State&, rec::Files&) { return 0; }
int cont(State&, rec::Files&) { return 0; }

}  // namespace nirvo
