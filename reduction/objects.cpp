#include "objects.h"

namespace korta {

void objects(State&, rec::Files&) {}
void redefine(State&, rec::Files&) {}

}  // namespace korta
