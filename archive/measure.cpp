#include "measure.h"

namespace nirvo {

bool differential(const State& s) { return s.c1.id != arch::allSky; }

double phase(const State& s, double hjd) { return s.per != 0 ? (hjd - s.t0) / s.per : 0; }

void colourIndices(const State& s, Vec<double, 7>& v) {
    const int ncol = s.ct.ncol;
    const int msys = s.syst.msys;
    v(5) = v(2) - v(1);
    v(6) = ncol == 3 && msys == 1 ? v(1) - v(3) : v(3) - v(2);
    if (ncol == 4) v(7) = v(msys) - v(4);
}

void both(rec::Files& io, int first, int second, const rec::Format& f, rec::Items items) {
    io.write(first, f, items);
    io.write(second, f, items);
}

}  // namespace nirvo
