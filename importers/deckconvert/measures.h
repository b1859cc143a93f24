// The deck's observations of a night as observation records of the night
// data file: record layout 1 from deck observation records, record layout 2
// from deck observation groups.
#pragma once
#include "deck.h"

namespace deckconvert {

// Converts the observations up to the record or group with the end flag.
void observations(State& st, rec::Files& io);

}  // namespace deckconvert
