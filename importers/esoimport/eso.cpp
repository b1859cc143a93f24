#include "eso.h"

#include <cstdint>

#include "console.h"
#include "contable.h"
#include "deadtime.h"
#include "importers/common/header.h"
#include "leftout.h"
#include "observations.h"
#include "prompts.h"
#include "table.h"
#include "timerate.h"

namespace esoimport {

namespace {

constexpr double rateLimit = 500000.0;
// The running-number field of the records holds at most four digits.
constexpr int largestNumber = 9999;

// One measurement of the raw file, its two lines.
struct Measurement {
    double f = 0.0;  // day fraction ("GJD")
    int t = 0;       // integration time, whole seconds
    rec::Text<8> name;
    rec::Text<1> flag;
    rec::Text<1> filter;
    double counts = 0.0;
};

// Per passband of a data sequence: its star measurement and the sky rate.
struct Group {
    tab::Vec<int, 4> n;
    tab::Vec<imp::Clock, 4> clock;
    tab::Vec<double, 4> star;
    tab::Vec<double, 4> sky;
    tab::Vec<bool, 4> seen;
    bool bad = false;  // a measurement that gives no record: the group is left out
};

struct Run {
    double dtc = 0.0;       // dead-time coefficient of the photomultiplier
    std::int16_t mode = 0;  // 0 data sequences, 1 single measurements
    imp::ConTable table;
    Measurement m;
    Group g;
};

const imp::RateRecord& record() {
    static const imp::RateRecord r("(I1,I4,2I3,F9.4,F10.1)");
    return r;
}

// A fatal error at the day fraction f of a measurement, f shown whatever
// the raw file gave.
[[noreturn]] void fatalAt(rec::Files& io, const imp::ErrorLine& message, double f) {
    message.write(io, imp::nightFile, f, {f});
    message.write(io, con::screen, f, {f});
    imp::stopAtErrorLine(io);
}

enum class Read { measurement, end, cut };

// Reads the next measurement: the end of the raw file at its first line, or
// a measurement cut short after its first line.
Read next(rec::Files& io, Measurement& m) {
    static const rec::Format first("(11X,F6.5,23X,I3,2X,A8,1X,A1)");
    static const rec::Format second("(4X,A1,5X,F8.0)");
    if (!io.readOrEnd(imp::rawFile, first, {m.f, m.t, m.name, m.flag})) return Read::end;
    if (!io.readOrEnd(imp::rawFile, second, {m.filter, m.counts})) return Read::cut;
    return Read::measurement;
}

// The line that names a measurement left out by its day fraction, and what
// of the raw file is left out with it.
const rec::Format& atGjd() {
    static const rec::Format line("(1X,A,' at GJD = ',F8.5,A)");
    return line;
}
const char* const groupLeftOut = ", its data sequence left out";
const char* const singleLeftOut = ", left out";

int passband(rec::Files& io, const Measurement& m) {
    static const imp::ErrorLine undefined("(' Error: Undifined filter at GJD= ',F8.5)");
    switch (m.filter.c[0]) {
        case 'y': return 1;
        case 'b': return 2;
        case 'u': return 3;
        case 'v': return 4;
        default: fatalAt(io, undefined, m.f);
    }
}

int starNumber(rec::Files& io, const Run& r) {
    return imp::runningNumber(io, imp::lookup(r.table, r.m.name, largestNumber), imp::Missing::nightAndScreen,
                              imp::missingStar(), {r.m.name});
}

[[noreturn]] void sequenceError(rec::Files& io, const Measurement& m) {
    static const imp::ErrorLine sequence("(' Error in data sequence at GJD = ',F8.5)");
    fatalAt(io, sequence, m.f);
}

// The count rate of a measurement; false (reported) when it has none.
bool rateOf(rec::Files& io, const Measurement& m, double& rate, const char* what) {
    if (imp::countRate(m.counts, m.t, rate)) return true;
    imp::leftOut(io, atGjd(), imp::Reason::integrationTime, m.f, what);
    return false;
}

void warnAboveLimit(rec::Files& io, const Measurement& m, double rate) {
    static const rec::Format star("(' Warning: Star:',A8,'GJD= ',F8.5,A1,'-filter:')");
    static const rec::Format limit("('  !!!  Counts above the accepted limit  !!!')");
    if (rate <= rateLimit) return;
    io.write(con::screen, star, {m.name, m.f, m.filter});
    io.write(con::screen, limit, {});
}

// Reads one measurement of a group; false when the raw file has ended.
bool groupMember(rec::Files& io, Run& r, bool& started) {
    static const rec::Format cut("(' Warning: the raw file ends inside a data sequence at GJD = ',F8.5,"
                                 "', its measurements left out')");
    Read k = next(io, r.m);
    if (k == Read::measurement) {
        started = true;
        return true;
    }
    if (started || k == Read::cut) io.write(con::screen, cut, {r.m.f});
    return false;
}

// The passband of a group member, each of the four once.
int groupPassband(rec::Files& io, Run& r) {
    int p = passband(io, r.m);
    if (r.g.seen(p)) sequenceError(io, r.m);
    r.g.seen(p) = true;
    return p;
}

// One data sequence of four star and four sky measurements; false at the
// end of the raw file.
bool sequence(rec::Files& io, Run& r) {
    Group& g = r.g;
    g = Group{};
    bool started = false;
    for (int k = 1; k <= 4; ++k) {
        if (!groupMember(io, r, started)) return false;
        if (r.m.flag.c[0] != '*') sequenceError(io, r.m);
        int p = groupPassband(io, r);
        g.n(p) = starNumber(io, r);
        if (!imp::dayFractionTime(r.m.f, r.m.t, g.clock(p))) {
            imp::leftOut(io, atGjd(), imp::Reason::time, r.m.f, groupLeftOut);
            g.bad = true;
        }
        if (!rateOf(io, r.m, g.star(p), groupLeftOut)) g.bad = true;
        else warnAboveLimit(io, r.m, g.star(p));
    }
    if (g.n(1) != g.n(2) || g.n(2) != g.n(3) || g.n(3) != g.n(4)) sequenceError(io, r.m);
    g.seen.fill(false);
    for (int k = 1; k <= 4; ++k) {
        if (!groupMember(io, r, started)) return false;
        if (r.m.flag.c[0] != 'B') sequenceError(io, r.m);
        int p = groupPassband(io, r);
        if (!rateOf(io, r.m, g.sky(p), groupLeftOut)) g.bad = true;
    }
    return true;
}

// Writes the four records of a data sequence, passbands 1 to 4.
void writeSequence(rec::Files& io, Run& r) {
    Group& g = r.g;
    if (g.bad) return;
    for (int p = 1; p <= 4; ++p) {
        if (!dtime::dead(g.star(p), r.dtc) || !dtime::dead(g.sky(p), r.dtc)) {
            imp::leftOut(io, atGjd(), imp::Reason::deadTime, r.m.f, groupLeftOut);
            return;
        }
    }
    // A corrected rate is at most 1/dtc, which its field holds.
    for (int p = 1; p <= 4; ++p) record().write(io, imp::nightFile, p, g.n(1), g.clock(p), g.star(p) - g.sky(p));
}

void single(rec::Files& io, Run& r) {
    static const imp::ErrorLine flag("(' ERROR: undifined star/sky parameter at GJD:',F8.5)");
    const Measurement& m = r.m;
    int p = passband(io, m);
    int n = -1;
    if (m.flag.c[0] == '*') n = starNumber(io, r);
    else if (m.flag.c[0] != 'B') fatalAt(io, flag, m.f);
    imp::Clock c;
    if (!imp::dayFractionTime(m.f, m.t, c)) {
        imp::leftOut(io, atGjd(), imp::Reason::time, m.f, singleLeftOut);
        return;
    }
    double rate = 0.0;
    if (!rateOf(io, m, rate, singleLeftOut)) return;
    warnAboveLimit(io, m, rate);
    if (!record().write(io, imp::nightFile, p, n, c, rate))
        imp::leftOut(io, atGjd(), imp::Reason::rateTooLarge, m.f, singleLeftOut);
}

void tube(rec::Files& io, Run& r) {
    static const rec::Format wrong("(' Error:',I2,'-unvalid tube choice (must be 1/2)')");
    while (true) {
        int answer = con::askInteger(io, " The photomultiplier used (1 - EMI, 2 - HAMA):");
        if (answer == 1 || answer == 2) {
            r.dtc = answer == 1 ? 5.8e-8 : 7.7e-8;
            return;
        }
        io.write(con::screen, wrong, {answer});
    }
}

void night(rec::Files& io, Run& r) {
    static const rec::Format title("('Night ',A6,' ESO 0.5-m uvby ',A8,1X)");
    static const rec::Format parameters("(F3.0,I3,I5,' 412')");
    static const rec::Format badMode("(' Error:',I2,'-unvalid mode choice (must be 0/1)')");
    // A mode of more than two columns, shown whole.
    static const rec::Format badModeWide("(' Error:',I6,'-unvalid mode choice (must be 0/1)')");
    imp::openFiles(io, " Input file of ESO 0.5-m data?");
    imp::showFirstLine(io);
    imp::Night answers;
    imp::nightHeader(io, {&title, false, imp::commentRound, "Date of the beginning of the night (day, month, year)?",
                          &parameters, {}, {}},
                     answers);
    if (r.mode != 0 && r.mode != 1) imp::fatal(io, rec::fitsInteger(r.mode, 2) ? badMode : badModeWide, {r.mode});
    if (r.mode == 0) {
        while (sequence(io, r)) writeSequence(io, r);
    } else {
        static const rec::Format cut("(' Warning: the raw file ends inside a measurement at GJD = ',F8.5,"
                                     "', left out')");
        Read k;
        while ((k = next(io, r.m)) == Read::measurement) single(io, r);
        if (k == Read::cut) io.write(con::screen, cut, {r.m.f});
    }
    imp::endNight(io);
    io.close(imp::rawFile);
    io.close(imp::nightFile);
}

}  // namespace

void program(rec::Files& io) {
    static const rec::Format firstCharacter("(A1)");
    Run r;
    tube(io, r);
    con::ask(io, " Mode of the transformation? (0 or 1):");
    io.readFree(con::keyboard, {r.mode});
    imp::readConTable(io, r.table);
    rec::Text<1> more;
    do {
        night(io, r);
        con::ask(io, "Next file to be transformed? (y/n)");
        io.read(con::keyboard, firstCharacter, {more});
    } while (more.c[0] == 'y' || more.c[0] == 'Y');
    rec::stop(7);
}

}  // namespace esoimport
