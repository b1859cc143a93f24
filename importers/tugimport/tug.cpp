#include "tug.h"

#include <string_view>

#include "console.h"
#include "contable.h"
#include "importers/common/header.h"
#include "leftout.h"
#include "observations.h"
#include "prompts.h"
#include "table.h"
#include "timerate.h"

namespace tugimport {

namespace {

// The running-number field of the records holds -999 to 9999.
constexpr int smallestNumber = -999;
constexpr int largestNumber = 9999;

// "TUG.CON": entry c + 1 is the running number of the object of code c.
struct CodeTable {
    static constexpr int capacity = 40;
    tab::Vec<int, capacity> number;
};

// One measurement line of the raw file.
struct Line {
    rec::Text<1> c1, c2, c3;  // characters 1-3
    rec::Text<1> filter;
    int code = 0;
    tab::Vec<double, 3> counts;
    int h = 0;
    int m = 0;
    double s = 0.0;
};

struct Run {
    double t = 0.0;  // integration time of one count, seconds
    CodeTable table;
    Line l;
};

// The integration time; an answer of 0 or below is refused and asked again.
void integrationTime(rec::Files& io, double& t) {
    static const rec::Format refused("(' Error: the integration time must be above 0 seconds')");
    static constexpr std::string_view prompt = "Integration time in sec.?";
    for (t = con::askReal(io, prompt); !(t > 0.0); t = con::askReal(io, prompt))
        io.write(con::screen, refused, {});
}

void header(rec::Files& io, Run& r) {
    static const rec::Format title("('Night ',A6,' TUG 0.4-m UBV ',A8,1X)");
    static const rec::Format parameters("(F3.0,I3,I5,' 366')");
    static const rec::Format observatory("('2.02222222',23X,'36.',7X,'51.',19X,'0.0',2X,'Tubitak')");
    imp::Night night;
    imp::nightHeader(io,
                     {&title, false, imp::commentSquare, "Date of the beginning of night?", &parameters, nullptr,
                      [&r](rec::Files& f, imp::Night&) { integrationTime(f, r.t); }},
                     night);
    io.write(imp::nightFile, observatory, {});
}

// Reads "TUG.CON" in free layout; entries not given stay 0, more than its
// capacity ends the run, leaving no night.
void readCodes(rec::Files& io, CodeTable& t) {
    static const rec::Format full("(' Error: TUG.CON holds more than',I4,' numbers')");
    int beyond = 0;
    if (io.readFreeOrEnd(imp::tableFile, {rec::Item::range(t.number.data(), CodeTable::capacity), beyond})) {
        io.write(con::screen, full, {CodeTable::capacity});
        imp::stopWithoutNight(io);
    }
    io.close(imp::tableFile);
}

// A sky measurement: "S" in column 2 or 3.
bool sky(const Line& l) { return l.c2.c[0] == 'S' || l.c3.c[0] == 'S'; }

// The next measurement line, comment lines passed over; false at the end of the raw file.
bool next(rec::Files& io, Line& l) {
    static const rec::Format first("(3A1)");
    static const rec::Format skyLine("(3A1,1X,A1,3F5.0,2(1X,I2),1X,F2.0)");
    static const rec::Format starLine("(1X,I1,2X,A1,3F5.0,2(1X,I2),1X,F2.0)");
    do {
        if (!io.readOrEnd(imp::rawFile, first, {l.c1, l.c2, l.c3})) return false;
    } while (l.c1.c[0] == ':' || l.c1.c[0] == ' ');
    io.backspace(imp::rawFile);
    auto counts = rec::Item::range(l.counts.data(), 3);
    if (sky(l)) io.read(imp::rawFile, skyLine, {l.c1, l.c2, l.c3, l.filter, counts, l.h, l.m, l.s});
    else io.read(imp::rawFile, starLine, {l.code, l.filter, counts, l.h, l.m, l.s});
    imp::needColumns(io, imp::rawFile, 28);
    return true;
}

// The running number of a star's code; a code whose entry is 0 or does not
// fit the record's field is an object the night cannot name, which ends the run.
int runningNumber(rec::Files& io, const Run& r) {
    static const rec::Format missing("(' Error: Star code',I2,' is missing in TUG.CON')");
    int n = r.table.number(r.l.code + 1);
    bool fits = n >= smallestNumber && n <= largestNumber;
    return imp::runningNumber(io, fits ? n : 0, imp::Missing::nightAndScreen, missing, {r.l.code});
}

// The passband of a filter letter, upper case first; 0 for none.
int passband(char letter) {
    switch (letter) {
        case 'V': return 1;
        case 'B': return 2;
        case 'U': return 3;
        case 'y': return 1;
        case 'b': return 2;
        case 'u': return 3;
        case 'v': return 4;
        default: return 0;
    }
}

void convert(rec::Files& io, Run& r) {
    static const rec::Format unknown("(' Error 1: Unknown filter code',A2,' at time',2I3,F4.1)");
    static const imp::RateRecord record("(I1,I4,2I3,F9.4,F10.4)");
    const Line& l = r.l;
    int n = sky(l) ? -1 : runningNumber(io, r);
    int p = passband(l.filter.c[0]);
    if (p == 0) {
        io.write(imp::nightFile, unknown, {l.filter, l.h, l.m, l.s});
        return;
    }
    double rate = (l.counts(1) + l.counts(2) + l.counts(3)) * (1.0 / 3.0) / r.t;
    double hours = l.h + l.m / 60.0 + (l.s - 1.5 * r.t) / 3600.0;
    if (hours < 0.0) hours += 24.0;
    imp::Clock c;
    auto leftOut = [&](imp::Reason why) { imp::leftOut(io, imp::byPassbandAndTime(), why, p, n, c.h, c.m, c.s); };
    if (!imp::clockTime(hours, c)) leftOut(imp::Reason::time);
    else if (!record.write(io, imp::nightFile, p, n, c, rate)) leftOut(imp::Reason::rateTooLarge);
}

}  // namespace

void program(rec::Files& io) {
    Run r;
    con::ask(io, "Creating KORTA type B data  Rel. 2.0  November 10, 1998");
    imp::openFiles(io, "Input file of TUG data?", "TUG.CON");
    header(io, r);
    readCodes(io, r.table);
    while (next(io, r.l)) convert(io, r);
    imp::endNight(io);
    rec::stop(7);
}

}  // namespace tugimport
