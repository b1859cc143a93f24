#include "mag.h"

namespace korta {

void mag(State&, rec::Files&, int, int, double, double, double, double, const Vec<double, 24>&) {}

}  // namespace korta
