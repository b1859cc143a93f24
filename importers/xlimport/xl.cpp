#include "xl.h"

#include "console.h"
#include "contable.h"
#include "importers/common/header.h"
#include "leftout.h"
#include "observations.h"
#include "prompts.h"
#include "table.h"
#include "timerate.h"

namespace xlimport {

namespace {

// The conversion table of objects: 4-character names and running numbers.
using ConTable = imp::NameTable<4, 100>;

// One measurement line of the raw file.
struct Measurement {
    rec::Text<4> name;
    rec::Text<1> filter;
    int t = 0;           // integration time, whole seconds
    double time = 0.0;   // decimal hours
    double counts = 0.0;
};

struct Run {
    ConTable table;
    Measurement m;
};

void openFiles(rec::Files& io) {
    rec::Text<12> table = con::askName(io, "Input file of the conversion table of objects?");
    imp::openFiles(io, "Input file of Xing-Long data?", table.view());
}

// The two title records from the first raw line, the night parameter record
// from the date on the second; a date line of fewer than three values, or
// with a date that the record cannot hold, ends the run without a night.
void header(rec::Files& io) {
    static const rec::Format first("(10A8)");
    static const rec::Format titles("(5A8)");
    static const rec::Format parameters("(F3.0,I3,I5,' 308')");
    static const rec::Format noDate("(' Error: line',I3,' of the raw file holds',I2,"
                                    "' of the three values of the date (day, month, year)')");
    rec::Text<8> words[10];
    io.read(imp::rawFile, first, {rec::Item::range(words, 10)});
    io.write(imp::nightFile, titles, {rec::Item::range(static_cast<const rec::Text<8>*>(words), 10)});
    double day = 0.0;
    int month = 0, year = 0;
    int given = io.readFreeLine(imp::rawFile, {day, month, year});
    if (given < 3) {
        io.write(con::screen, noDate, {io.line(imp::rawFile), given});
        imp::stopWithoutNight(io);
    }
    if (imp::badDate(io, day, month, year)) imp::stopWithoutNight(io);
    io.write(imp::nightFile, parameters, {day, month, year});
}

void readTable(rec::Files& io, ConTable& t) {
    static const rec::Format entry("(A4,I3)");
    imp::readNames(io, entry, "the conversion table", t);
}

// The next measurement line; false at the end of the raw file.
bool next(rec::Files& io, Measurement& m) {
    static const rec::Format line("(6X,A4,2X,A1,I4,2F9.4)");
    if (!io.readOrEnd(imp::rawFile, line, {m.name, m.filter, m.t, m.time, m.counts})) return false;
    imp::needColumns(io, imp::rawFile, 27);
    return true;
}

// The running number of the first entry of the name (negative for the sky);
// a name without one, or whose number is 0, is fatal.  Its message goes to
// the screen alone, so the night begun is not kept.
int runningNumber(rec::Files& io, const Run& r) {
    static const rec::Format missing("(' Error: Star ',A5,' is missing in conversion table')");
    int i = imp::entryOf(r.table, r.m.name);
    return imp::runningNumber(io, i > 0 ? r.table.number(i) : 0, imp::Missing::screen, missing, {r.m.name});
}

int passband(rec::Files& io, const Measurement& m) {
    static const imp::ErrorLine incorrect("(' Error: Incorrect filter coded at time',F8.4)");
    switch (m.filter.c[0]) {
        case 'V': return 1;
        case 'B': return 2;
        case 'U': return 3;
        default:
            incorrect.write(io, imp::nightFile, m.time, {m.time});
            imp::stopAtErrorLine(io);
    }
}

// The line that names a measurement left out by its object and decimal time.
const rec::Format& byNameAndTime() {
    static const rec::Format line("(1X,A,' - measurement of ',A4,' at time',F9.4,' left out')");
    return line;
}

void convert(rec::Files& io, Run& r) {
    static const imp::RateRecord record("(I1,1X,I3,2I3,F9.5,F10.5)");
    const Measurement& m = r.m;
    int n = runningNumber(io, r);
    int p = passband(io, m);
    imp::Clock c;
    double rate = 0.0;
    auto leftOut = [&](imp::Reason why) { imp::leftOut(io, byNameAndTime(), why, m.name, m.time); };
    if (!imp::clockTime(m.time, c)) leftOut(imp::Reason::time);
    else if (!imp::countRate(m.counts, m.t, rate)) leftOut(imp::Reason::integrationTime);
    else if (!record.write(io, imp::nightFile, p, n, c, rate)) leftOut(imp::Reason::rateTooLarge);
}

}  // namespace

void program(rec::Files& io) {
    Run r;
    con::ask(io, "Creating KORTA type B data  Rel. 1  November 11, 1994");
    openFiles(io);
    header(io);
    readTable(io, r.table);
    while (next(io, r.m)) convert(io, r);
    imp::endNight(io);
    rec::stop(7);
}

}  // namespace xlimport
