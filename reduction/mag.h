// Transformation of extinction-corrected instrumental magnitudes to the
// standard system through the colour coefficients.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// init nonzero: derive the constants of wecka from h; else transform observation m.
void mag(State& st, rec::Files& io, int init, int m, double ai1, double ai2, double ai3, double ai4,
         const Vec<double, 24>& h);

}  // namespace korta
