// The passes of the copy and content tasks over an archive: through the
// sorted part star by star, counting each star's accepted records and
// finding the reduced HJD of its first and last one, and through the
// unsorted part; and the lines both tasks write about a pass: the selection
// it applies, the archive kind, and that it accepted nothing.
#pragma once

#include "archive_records.h"
#include "state.h"

namespace nirvo {

// One archive data record as the copy and content tasks read it: its values
// in single precision.
using Record = arch::DataFields<float>;

// What a pass does with the accepted records besides counting them: the
// copy writes them to the output as it reads them; the content task adds
// their values to the star's sums and forms its result row.  This one only
// counts.
struct Taker {
    virtual ~Taker() = default;
    // Before the first record of a star of the sorted part.
    virtual void startStar() {}
    // Each accepted record, as it is read.
    virtual void take(const Record&) {}
    // After a star whose records were accepted, which became star k of the pass.
    virtual void endStar(int) {}
};

// Type word of the archive kind: "abs." all-sky, "dif." differential.
Word4 typeWord(int id);
// The lines that tell the task's selection, on file number u.
void selectionLines(const State& s, rec::Files& io, int u);
// The lines that tell that no record was accepted, on file number u.
void noDataLines(const State& s, rec::Files& io, int u);

// Reads the sorted part star by star from the archive's first line and
// gathers each star's accepted records into s.pass, handing them to t; the
// records go to the stars by position, as the archive test found the index
// to divide the sorted part.  The archive is left at its summary record.
void starPass(State& s, rec::Files& io, Taker& t);
// Reads the unsorted part, from the summary record on when the archive has a
// sorted part (else from its first line), and counts its accepted records,
// handing them to t.
int unsortedPass(State& s, rec::Files& io, Taker& t);

}  // namespace nirvo
