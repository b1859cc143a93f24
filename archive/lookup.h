// Lookup of stars in the table of objects in use: by HD number or by name,
// giving the star's standard values (catalogue magnitudes in every passband
// channel and the three colour indices).
#pragma once

#include "state.h"

namespace nirvo {

// Makes the table on file number inin the one in use, from its first line.
void tab2(State& s, rec::Files& io, int inin);
// The first line with HD number k: its name into jm, its values into v;
// 0 found, 1 not found (message on the screen).
int tab(State& s, rec::Files& io, int notab, int k, Name12& jm, Values& v);
// The first line whose name is jm exactly: its HD number into k, its values
// into v; 0 found, 1 not found (message on the screen).
int tab1(State& s, rec::Files& io, int notab, int& k, const Name12& jm, Values& v);

}  // namespace nirvo
