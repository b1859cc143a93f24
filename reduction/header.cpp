#include "header.h"

namespace korta {

void header1(State&, rec::Files&) {}
void header2(State&, rec::Files&) {}

}  // namespace korta
