#include "manager.h"

#include <memory>

#include "content.h"
#include "copy.h"
#include "listing.h"
#include "lookup.h"
#include "refusal.h"
#include "structure.h"

namespace nirvo {

namespace {

const rec::Format firstRecord("(I1,I4,I5,A12)");
const rec::Format taskRecord("(4I5,3A4,F8.0,4F10.0)");
const rec::Format typeFlags("(30X,10I1)");
const rec::Format selectionDigits("(15X,I3,2I1)");
const rec::Format hdStar("(20X,A2,I10,F8.0,4F10.0)");
const rec::Format namedStar("(20X,3A4,F8.0,4F10.0)");
const rec::Format nameLine("(A12)");
const rec::Format banner("(/' NIRVO rel. 9.2     April 26, 2016')");
const rec::Format sorting("(' Regime',I2,' (sorting the archives) is no',' longer provided.'/' Use the program MIRDALEN')");
const rec::Format toAscii("(' Regime',I2,' (bin to ASCII transfer) is no longer',' available.'/"
                          "' All archives are now stored in ASCII files')");
const rec::Format toBin("(' Regime',I2,' (ASCII to bin transfer) is no longer',' available.'/"
                        "' All archives are now stored in ASCII files')");
const rec::Format nonExisting("(' Non-existing regime',I2,' asked for, terminating!')");
const rec::Format badColours("(' Number of colours',I5,' cannot be processed (only 3 or 4), terminating!')");
const rec::Format badSystem("(' Colour-system variant',I5,' cannot be processed (only 1 or 3), terminating!')");
const rec::Format sameFile("(/5X,'Output file ',A12,' is the archive of the task - task refused'/)");
const rec::Format inputFile("(/5X,'Output file ',A12,' is an input file of the run - task refused'/)");

constexpr float noUpperLimit = 99999.9f;

// What the main program keeps from task to task.
struct Run {
    bool named = false;  // an archive has been named since the start
    Name12 inp0;         // the archive tested last
    Name12 ctl;          // the control-record file
};

[[noreturn]] void endOfRun(rec::Files& io, const State& s) {
    io.write(con::screen, nonExisting, {s.cc.klic});
    rec::stop();
}

void startUp(State& s, rec::Files& io, Run& run) {
    run.ctl = con::askName(io, "Input file of control records?");
    io.writeFree(con::screen, {run.ctl});
    io.openExisting(unit::ctl, run.ctl.view());

    Name12 table;
    io.read(unit::ctl, firstRecord, {s.cc.notab, s.ct.ncol, s.syst.msys, table});
    if (s.ct.ncol == 0) s.ct.ncol = 3;
    if (s.syst.msys == 0) s.syst.msys = 3;
    if (s.ct.ncol != 3 && s.ct.ncol != 4) {
        io.write(con::screen, badColours, {s.ct.ncol});
        rec::refuse();
    }
    if (s.syst.msys != 1 && s.syst.msys != 3) {
        io.write(con::screen, badSystem, {s.syst.msys});
        rec::refuse();
    }
    io.writeFree(con::screen, {"Number of colours processed :", s.ct.ncol});
    if (table == Name12()) table = Name12(s.ct.ncol == 3 ? "ubv.tab" : "uvby.TAB");
    io.openExisting(unit::table, table.view());
    io.writeFree(con::screen, {"Input table of objects (standard values) :", table});
    tab2(s, io, unit::table);
}

// The selection digits of the task record, read again.
void selection(State& s, rec::Files& io) {
    cc& c = s.cc;
    int d = 0;
    io.backspace(unit::ctl);
    io.read(unit::ctl, selectionDigits, {c.kobs, c.kq, d});
    c.kap = d % 2;
    c.kcs = d > 1 ? 1 : 0;
}

bool startsWith(const cc& c, std::string_view word) { return joined(c.jmeno).view().substr(0, word.size()) == word; }

// The star of a listing task, looked up in the table; false when not found.
bool listedStar(State& s, rec::Files& io) {
    cc& c = s.cc;
    s.jhd = 0;
    io.backspace(unit::ctl);
    if (startsWith(c, "HD  ")) {
        rec::Text<2> hd;
        io.read(unit::ctl, hdStar, {hd, s.jhd, s.p, c.od, c.do_, s.per, s.t0});
        Name12 name;
        if (tab(s, io, c.notab, s.jhd, name, s.v) != 0) return false;
        setStarName(c, name);
        return true;
    }
    io.read(unit::ctl, namedStar, {rec::Item::range(c.jmeno.at(1), 3), s.p, c.od, c.do_, s.per, s.t0});
    if (startsWith(c, "ALL ")) return true;
    return tab1(s, io, c.notab, s.jhd, joined(c.jmeno), s.v) == 0;
}

// Whether writing the task's output would destroy a file that the run reads:
// the message that refuses the task, or none.
const rec::Format* destroys(const State& s, const rec::Files& io, const Run& run) {
    std::string out = s.ct.outp.trimmed();
    if (rec::sameFile(out, s.ct.inp.trimmed())) return &sameFile;
    if (rec::sameFile(out, run.ctl.trimmed()) || rec::sameFile(out, io.name(s.tabst.intab)) ||
        rec::sameFile(out, unit::observerFile))
        return &inputFile;
    return nullptr;
}

// Opens the output file of the task: the one open stays while its name does.
void openOutput(State& s, rec::Files& io) {
    if (!io.isOpen(unit::output) || io.name(unit::output) != s.ct.outp.trimmed()) {
        io.close(unit::output);
        io.openEither(unit::output, s.ct.outp.view());
    }
    s.cc.out = unit::output;
}

// One task record with its name lines; false at the end of the run.
bool task(State& s, rec::Files& io, Run& run) {
    cc& c = s.cc;
    if (!io.readOrEnd(unit::ctl, taskRecord,
                      {c.klic, c.in, c.out, c.in2, rec::Item::range(c.jmeno.at(1), 3), s.p, c.od, c.do_, s.per, s.t0}))
        return false;
    bool chan = false;
    switch (c.klic) {
        case regime::end: rec::stop(777);
        case regime::sorting: io.write(con::screen, sorting, {c.klic}); rec::stop(1);
        case regime::toAscii: io.write(con::screen, toAscii, {c.klic}); rec::stop(7);
        case regime::toBin: io.write(con::screen, toBin, {c.klic}); rec::stop(8);
        case regime::copy: selection(s, io); break;
        case regime::content:
            s.izt.fill(0);
            chan = startsWith(c, "CHAN");
            if (chan) {
                io.backspace(unit::ctl);
                io.read(unit::ctl, typeFlags, {rec::Item::range(s.izt.at(1), 10)});
                s.izt(10) = 1;
            }
            selection(s, io);
            break;
        case regime::individual:
        case regime::fixedMeans:
        case regime::floatingMeans:
            if (!listedStar(s, io)) return false;
            selection(s, io);
            break;
        default: return false;  // above 8, or negative
    }

    if (c.in != 0) {
        io.read(unit::ctl, nameLine, {s.ct.inp});
    } else if (!run.named) {
        io.writeFree(con::screen, {"No input archive file defined !!"});
        return false;
    }
    // An archive that an earlier task wrote as its output is complete before
    // it is read.
    if (io.isOpen(unit::output) && io.name(unit::output) == s.ct.inp.trimmed()) io.close(unit::output);
    io.openExisting(unit::archive, s.ct.inp.view());
    c.in = unit::archive;
    run.named = true;

    Name12 previous = s.ct.outp;
    if (c.out != 0) io.read(unit::ctl, nameLine, {s.ct.outp});
    if (const rec::Format* refusal = destroys(s, io, run)) {
        if (chan) io.read(unit::ctl, nameLine, {s.ct.inp1});
        io.write(con::screen, *refusal, {s.ct.outp});
        s.ct.outp = previous;
        io.close(unit::archive);
        return true;
    }
    openOutput(s, io);
    // A run that fails keeps the lines a listing has written, but no copy
    // that it has begun.
    io.keep(unit::output, !c.copies());
    io.write(c.out, banner, {});
    if (c.copies()) io.rewind(c.out);
    if (chan) io.read(unit::ctl, nameLine, {s.ct.inp1});

    if (c.do_ == 0) c.do_ = noUpperLimit;
    if (s.ct.inp != run.inp0) {
        if (test(s, io, c.in, c.konec) != 0) {
            // The next task tests its archive again, whatever its name.
            run.inp0 = Name12();
            io.close(unit::archive);
            return true;
        }
        run.inp0 = s.ct.inp;
    }
    switch (c.klic) {
        case regime::copy:
            run.inp0 = Name12();
            copy(s, io);
            io.keep(unit::output);  // the copy is complete
            break;
        case regime::content: cont(s, io); break;
        default: list(s, io); break;
    }
    io.close(unit::archive);
    return true;
}

}  // namespace

void program(rec::Files& io) {
    auto s = std::make_unique<State>();
    Run run;
    startUp(*s, io, run);
    while (task(*s, io, run)) {
    }
    endOfRun(io, *s);
}

}  // namespace nirvo
