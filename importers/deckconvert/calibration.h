// Clock-calibration segments: the deck's points turned into clock readings
// and local times, a straight line fitted to each segment, fitted again
// without the points 2 sigma or more off the first line.
#pragma once
#include "deck.h"

namespace deckconvert {

// Straight-line least-squares fit y = a x + b over the points 1..n whose
// mark is 0.
void linfit(const tab::Vec<double, points>& x, const tab::Vec<double, points>& y,
            const tab::Vec<std::int16_t, points>& mark, double& a, double& b, int n);

// Reads and echoes the points of the next segment up to the one whose flag is
// not 0; returns that flag (negative: another segment follows).
int readSegment(State& st, rec::Files& io);

// Fits the segment just read as segment number seg and echoes the line with
// the residual and mark of every point.
void fitSegment(State& st, rec::Files& io, int seg);

}  // namespace deckconvert
