#include "reformat.h"

#include <algorithm>

#include "dialogue.h"
#include "sorted.h"
#include "table.h"

namespace reformat {

namespace {

namespace unit {
constexpr int input = 1;
constexpr int output = 2;
}  // namespace unit

// Tail lines are copied up to this many columns.
constexpr int tailCapacity = 1024;
// The width to which shorter tail lines are filled with blanks.
constexpr std::size_t tailWidth = 59;

struct Record {
    int jhd = 0;
    double hjd = 0;
    int jobs = 0;
    int jklic = 0;
    tab::Vec<double, 4> v;
    double x = 0;
    double dx = 0;
    int jhdc = 0;
};

void copyRecord(rec::Files& io, int nc, const rec::Text<12>& in) {
    static const rec::Format three("(I7,F11.4,I10,I8,3F7.3,F6.3,F7.3,I7)");
    static const rec::Format four("(I7,F11.4,I10,I8,4F7.3,F6.3,F7.3,I7)");
    static const rec::Format cut("(' The file ',A12,' ends inside an archive data record; it is not written')");
    Record r;
    if (!io.readFreeOrEnd(unit::input, {r.jhd, r.hjd, r.jobs, r.jklic, rec::Item::range(r.v.at(1), nc), r.x,
                                        r.dx, r.jhdc})) {
        io.write(arch::screen, cut, {in});
        rec::stop(13);
    }
    io.write(unit::output, nc == 3 ? three : four,
             {r.jhd, r.hjd, r.jobs, r.jklic, rec::Item::range(r.v.at(1), nc), r.x, r.dx, r.jhdc});
}

// Copies every line from the summary record on as text, each filled with
// blanks to at least 59 columns.
void copyTail(rec::Files& io) {
    static const rec::Format wholeLine("(A)");
    static const rec::Format tooLong("(' A line of the tail is longer than',I5,' columns')");
    rec::Text<tailCapacity> line;
    while (io.readOrEnd(unit::input, wholeLine, {line})) {
        std::size_t used = io.lastLength(unit::input);
        if (used > tailCapacity) {
            io.write(arch::screen, tooLong, {tailCapacity});
            rec::stop(13);
        }
        io.write(unit::output, wholeLine, {line.view().substr(0, std::max(used, tailWidth))});
    }
}

}  // namespace

void program(rec::Files& io) {
    rec::Text<12> in = arch::askName(io, "Input file ");
    io.openExisting(unit::input, in.view());
    rec::Text<12> out = arch::askName(io, "Output file?");
    io.createNew(unit::output, out.view());
    int nc = arch::askPassbands(io, "Numbers of passbands in the archive (3 or 4)?");
    arch::Next next;
    while ((next = arch::nextByValue(io, unit::input)) == arch::Next::data) copyRecord(io, nc, in);
    if (next == arch::Next::summary) copyTail(io);
    rec::stop(7);
}

}  // namespace reformat
