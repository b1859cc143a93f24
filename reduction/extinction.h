// Nightly extinction solution: condition equations of the extinction stars,
// the models of key option 6, zero points from the standard stars, the
// listing of the coefficients and the extinction record.
#pragma once
#include "records.h"
#include "state.h"

namespace korta {

using Row6 = Vec<double, 6>;

// Condition rows x, y, z, w of channels 1..4 and right-hand sides fc of
// observation j of object i at (q1, q2).  False when the object is at or
// below the horizon at one of the channels' times (the rows are then of no use).
bool xyzf(State& st, int i, int j, int kl5, double q1, double q2, const Vec<double, 24>& h, Row6& x, Row6& y,
          Row6& z, Row6& w, Vec<double, 4>& fc);

// The night's extinction step: heliocentric dates, the solution into g,
// its listing and the extinction record.  False when the night has no
// observation in channel 1 and ends here.
bool nightExtinction(State& st, rec::Files& io);

}  // namespace korta
