/*
 * Forms the phase and colour indices that listing lines need, and writes one statement to two
 * files.
 */
#include "measure.h"

namespace nirvo {

bool differential(const State& s) { return s.c1.id != arch::allSky; }

// Times before t0 give a negative phase: with per 2 and t0 100, hjd 99 gives -0.5.
double phase(const State& s, double hjd) { return s.per != 0 ? (hjd - s.t0) / s.per : 0; }

void colourIndices(const State& s, Vec<double, 7>& v) {
    phot::Indices<double> c = phot::colourIndices<double>(photometricSystem(s), {{v(1), v(2), v(3), v(4)}});
    v(5) = c.first;
    v(6) = c.second;
    if (s.ct.ncol == 4) v(7) = c.third;
}

void both(rec::Files& io, int first, int second, const rec::Format& f, rec::Items items) {
    io.write(first, f, items);
    io.write(second, f, items);
}

}  // namespace nirvo
