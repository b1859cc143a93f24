// Standard stars of a night (their transformation, the standard-star table,
// the O-C plot points and the condition equations of the colour-coefficient
// fit) and the fit itself at the end of a pass.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// Standard-star section of a night whose extinction step is done; true when
// the night goes on to its program objects.
bool standardStars(State& st, rec::Files& io);

// Colour-coefficient fit and pass summary at an end-of-pass record outside
// the final pass; sets l123 to 1 (not converged) or -1 (converged).
void endOfPassFit(State& st, rec::Files& io);

}  // namespace korta
