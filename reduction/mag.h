// Transformation of extinction-corrected instrumental magnitudes to the
// standard system through the colour coefficients.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

// init nonzero: derive the constants of wecka from h; else transform observation m.
void mag(State& st, rec::Files& io, int init, int m, double ai1, double ai2, double ai3, double ai4,
         const Vec<double, 24>& h);

// Observation m without standard magnitudes (its object has no air mass at
// its time): the not-measured mark in the night's channels, and in those the
// night lacks the fixed values that a transformation leaves there.
void unmeasured(State& st, int m);

}  // namespace korta
