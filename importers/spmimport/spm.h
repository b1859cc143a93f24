// spmimport: the raw files of the San Pedro Martir 0.84-m photometer, one
// dead-time corrected record a measurement line.  Release 3 (spmimport) and
// the earlier release 1.1 (spmimport1) differ only in what Release holds.
#pragma once
#include <string_view>

#include "records.h"

namespace spmimport {

struct Release {
    std::string_view banner;
    double deadTime;        // dead-time coefficient at the start of the run
    char comment;           // first character of a comment line
    bool chosenByColumn38;  // two measurement layouts, told apart by column 38
};

void program(rec::Files& io, const Release& release);
void release3(rec::Files& io);
void release1(rec::Files& io);

}  // namespace spmimport
