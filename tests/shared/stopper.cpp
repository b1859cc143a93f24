// A small program run by the tests of program ends: its first argument says
// how it ends.  It has begun three outputs: "kept" marked to stay, "report"
// marked as its report, and "begun".
#include <string>

#include "records.h"
#include "table.h"

namespace {

// Set by main before rec::run, because body is handed nothing but the Files object.
std::string how;
int code = 0;

void body(rec::Files& io) {
    static const rec::Format line("(A)");
    static const rec::Format number("(I5)");
    io.openEither(3, "kept");
    io.write(3, line, {"kept"});
    io.keep(3);
    io.openEither(7, "report");
    io.write(7, line, {"report"});
    io.report(7);
    io.openEither(4, "begun");
    io.write(4, line, {"begun"});
    io.write(6, line, {"started"});
    if (how == "code") rec::stop(code);
    if (how == "plain") rec::stop();
    if (how == "refuse") rec::refuse();
    if (how == "missing") io.openExisting(1, "nothere");
    if (how == "field") {
        io.openExisting(1, "bad");
        int k;
        io.read(1, number, {k});
        io.read(1, number, {k});
    }
    if (how == "fault") {
        tab::Vec<int, 3> v;
        v(4) = 1;
    }
    if (how == "format") {
        static const rec::Format wrong("(I5");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) how = argv[1];
    if (argc > 2) code = std::stoi(argv[2]);
    return rec::run("stopper", body, 0, nullptr);
}
