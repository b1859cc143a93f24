// The archive copy with a selection, and the passes over the sorted part
// (star by star) and over the unsorted part that it shares with the content
// table.
#pragma once

#include "datarecord.h"
#include "state.h"

namespace nirvo {

// Type word of the archive kind: "abs." all-sky, "dif." differential.
Word4 typeWord(int id);
// The lines that tell the task's selection, on file number u.
void selectionLines(const State& s, rec::Files& io, int u);
// The lines that tell that no record was accepted, on file number u.
void noDataLines(const State& s, rec::Files& io, int u);

// What a pass does with the accepted records besides counting
// them: the copy writes them to the output as it reads them; the content
// task adds their values to the star's sums and forms its result row.
enum class Mode { copy, content };

// Reads the sorted part star by star from the archive's first line and
// gathers each star's accepted records into s.pass; the records go to the
// stars by position, as the archive test found the index to divide the
// sorted part.  The archive is left at its summary record.
void starPass(State& s, rec::Files& io, Mode mode);
// Reads the unsorted part, from the summary record on when the archive has a
// sorted part (else from its first line), and counts its accepted records;
// the copy writes them to the output as it reads them.
int unsortedPass(State& s, rec::Files& io, Mode mode);

}  // namespace nirvo
