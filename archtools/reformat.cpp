#include "reformat.h"

#include <algorithm>

#include "archive_records.h"
#include "dialogue.h"
#include "prompts.h"
#include "table.h"

namespace trevolin {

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

// Rewrites archive data record number k of the input in fixed columns; a
// value that its field cannot hold would come out as asterisks, which no
// reader of archives takes: it ends the run, naming the record.
void copyRecord(rec::Files& io, int nc, const rec::Text<12>& in, int k) {
    static const rec::Format cut("(' The file ',A12,' ends inside an archive data record; it is not written')");
    Record r;
    if (!io.readFreeOrEnd(unit::input, {r.jhd, r.hjd, r.jobs, r.jklic, rec::Item::range(r.v.at(1), nc), r.x,
                                        r.dx, r.jhdc})) {
        io.write(con::screen, cut, {in});
        rec::stop(13);
    }
    static const rec::Format wide("(' Data record',I8,' of ',A12,' (HD',I11,'): the ',A,' does not fit its field')");
    arch::DataFields<double> f{r.jhd, r.hjd, r.jobs, r.jklic, {r.v(1), r.v(2), r.v(3), r.v(4)}, r.x, r.dx, r.jhdc};
    if (const char* field = arch::recordMisfit(f, nc)) {
        io.write(con::screen, wide, {k, in, r.jhd, field});
        rec::stop(13);
    }
    io.write(unit::output, arch::dataRecord(nc),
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
            io.write(con::screen, tooLong, {tailCapacity});
            rec::stop(13);
        }
        io.write(unit::output, wholeLine, {line.view().substr(0, std::max(used, tailWidth))});
    }
}

}  // namespace

void program(rec::Files& io) {
    rec::Text<12> in = con::askName(io, "Input file ");
    io.openExisting(unit::input, in.view());
    rec::Text<12> out = con::askName(io, "Output file?");
    io.createNew(unit::output, out.view());
    int nc = arch::askPassbands(io, "Numbers of passbands in the archive (3 or 4)?");
    arch::Next next;
    int k = 0;
    while ((next = arch::nextByValue(io, unit::input)) == arch::Next::data) copyRecord(io, nc, in, ++k);
    if (next == arch::Next::summary) copyTail(io);
    rec::stop(7);
}

}  // namespace trevolin
