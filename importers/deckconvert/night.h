// The nights of a deck, one after another: echo listing, control block,
// night header, calibration segments and observations of each.
#pragma once
#include "deck.h"

namespace deckconvert {

// The program: converts every night of the deck, then stops with code 7.
void program(rec::Files& io);

}  // namespace deckconvert
