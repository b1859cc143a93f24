/*
 * Runs the steps of one night in order, stopping when extinction or the standard stars return
 * false.
 */
#include "night.h"

#include "extinction.h"
#include "output.h"
#include "programs.h"
#include "standards.h"

namespace korta {

void reduceNight(State& st, rec::Files& io) {
    if (!nightExtinction(st, io)) return;
    if (!standardStars(st, io)) return;
    programObjects(st, io);
    comparisons(st, io);
    nightOutput(st, io);
}

}  // namespace korta
