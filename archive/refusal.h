// The refusal of a record that another program reads back (a copy of an
// archive, a new table of objects) when one of its values is too wide for
// its field: the notation would write asterisks, which no reader takes.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "records.h"

namespace nirvo {

// A value to be written and its field, Iw when d < 0, else Fw.d; `holds`
// says what the field holds, as the message names it.
struct Field {
    const char* holds;
    double value;
    int w;
    int d = -1;
};

// The first field that cannot hold its value, named with its descriptor
// ("passband value (F7.3)"); empty when every field can.
std::string misfit(std::initializer_list<Field> fields);

// Refuses the run on record n of the file named, the record of star hd
// whose field (as misfit names it) cannot hold its value: the screen line
// " Data record       1 of a.srt        (HD     172167): the passband value
// (F7.3) does not fit its field", with `record` the kind of record.  The
// run ends refused (rec::refuse): the copy or new table of objects being
// written is removed, as after a failure midway, and it stops without code.
[[noreturn]] void refuseMisfit(rec::Files& io, std::string_view record, long n, std::string_view file, int hd,
                               const std::string& field);

}  // namespace nirvo
