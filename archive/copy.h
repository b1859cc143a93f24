// The archive copy with a selection, and the per-star pass over the sorted
// part that it shares with the content table.
#pragma once

#include "datarecord.h"
#include "state.h"

namespace nirvo {

// One archive data record as the copy and content tasks read it.
struct Record {
    int hd = 0;
    double hjd = 0;             // reduced HJD
    int obs = 0;                // observer triple
    int code = 0;               // night code
    float v[4] = {0, 0, 0, 0};  // passband channels 1 to ncol
    float x = 0, dx = 0;        // air mass, air-mass difference
    int comp = 0;               // HD number of the comparison object
};

void readRecord(const State& s, rec::Files& io, Record& r);
// Type word of the archive kind: "abs." all-sky, "dif." differential.
Word4 typeWord(int id);
// The lines that tell the task's selection, on file number u.
void selectionLines(const State& s, rec::Files& io, int u);
// The lines that tell that no record was accepted, on file number u.
void noDataLines(const State& s, rec::Files& io, int u);
// Reads past the summary record and the star index records.
void skipIndex(const State& s, rec::Files& io);

// What the per-star pass does with the accepted records besides counting
// them: the copy writes them to the output as it reads them; the content
// task adds their values to the star's sums and forms its result row.
enum class Mode { copy, content };

// Reads the sorted part star by star from the archive's first line and
// gathers each star's accepted records into s.pass; the records go to the
// stars by position, as the archive test found the index to divide the
// sorted part.  The archive is left at its summary record.
void starPass(State& s, rec::Files& io, Mode mode);

}  // namespace nirvo
