// One accepted archive data record of the star being listed, and what the
// listing of individual measurements and the fixed and floating means both
// use to form and write their lines.
#pragma once

#include "archive_records.h"
#include "state.h"

namespace nirvo {

// One accepted archive data record of the star being listed.
struct Measure {
    double hjd = 0;         // reduced HJD
    int triple = 0;         // observer triple
    Vec<Word4, 3> codes{};  // its observer codes, the last observer first
    int station = 0;        // observatory number of the night code
    float w = 0;            // weight by the quality digit
    Vec<double, 7> vm{};    // the star's values by channel, then the three colour indices
    float x = 0, dx = 0;    // air mass and air-mass difference
    int comp = 0;           // comparison HD, 0 in an all-sky archive
};

bool differential(const State& s);
// Phase of a reduced HJD on the task's ephemeris (not reduced to one
// cycle), 0 without a period.
double phase(const State& s, double hjd);
// The colour indices 5-7 of values by passband channel 1 to ncol, as the
// run's photometric system forms them (index 7 only with four passbands; with
// three it is left as it is).
void colourIndices(const State& s, Vec<double, 7>& v);
// One statement to the file first and then to the file second.
void both(rec::Files& io, int first, int second, const rec::Format& f, rec::Items items);

}  // namespace nirvo
