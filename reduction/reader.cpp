#include "reader.h"

namespace korta {

void databc(State&, rec::Files&) {}

}  // namespace korta
