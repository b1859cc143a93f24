#include "dan.h"

#include "console.h"
#include "contable.h"
#include "importers/common/header.h"
#include "leftout.h"
#include "observations.h"
#include "prompts.h"
#include "table.h"
#include "timerate.h"

namespace danimport {

namespace {

// The reduction program reads the running number from columns 2-5.
constexpr int largestNumber = 9999;

// The raw order of the counts, u, v, b, y, as passbands.
constexpr int rawPassband[4] = {3, 4, 2, 1};

// One observation of the raw file, its four lines.
struct Observation {
    double f = 0.0;  // day fraction
    int t = 0;       // integration time, whole seconds
    rec::Text<8> name;
    tab::Vec<double, 4> starCounts;  // raw order u, v, b, y
    tab::Vec<double, 4> skyCounts;
};

struct Run {
    imp::ConTable table;
    Observation o;
    tab::Vec<double, 4> star;  // count rates by passband
    tab::Vec<double, 4> sky;
};

void header(rec::Files& io) {
    static const rec::Format title("('Night ',A6,' LaSilla 0.5-m uvby ',A8)");
    static const rec::Format parameters("(F3.0,I3,I5,' 412')");
    imp::Night night;
    imp::nightHeader(io, {&title, false, imp::commentRound, "Date of the beginning of night (day, month, year)?",
                          &parameters, nullptr, nullptr},
                     night);
}

// The first line of an observation; false at the end of the raw file.
bool firstLine(rec::Files& io, Observation& o) {
    static const rec::Format first("(11X,F6.5,22X,I4,2X,A8)");
    if (!io.readOrEnd(imp::rawFile, first, {o.f, o.t, o.name})) return false;
    imp::needColumns(io, imp::rawFile, 46);
    return true;
}

void counts(rec::Files& io, tab::Vec<double, 4>& c) {
    static const rec::Format line("(1X,F9.0,3(10X,F9.0))");
    io.read(imp::rawFile, line, {rec::Item::range(c.data(), 4)});
    imp::needColumns(io, imp::rawFile, 59);
}

// The line that names an observation left out by its object and day fraction.
const rec::Format& byNameAndDay() {
    static const rec::Format line("(1X,A,' - observation of ',A8,' at day fraction',F8.5,' left out')");
    return line;
}

// The rates of the observation by passband; false (reported) when it has none.
bool rates(rec::Files& io, Run& r) {
    for (int k = 1; k <= 4; ++k) {
        int p = rawPassband[k - 1];
        if (!imp::countRate(r.o.starCounts(k), r.o.t, r.star(p)) || !imp::countRate(r.o.skyCounts(k), r.o.t, r.sky(p))) {
            imp::leftOut(io, byNameAndDay(), imp::Reason::integrationTime, r.o.name, r.o.f);
            return false;
        }
    }
    return true;
}

void convert(rec::Files& io, Run& r) {
    static const rec::Format unused("(1X)");
    static const imp::StarSkyRecord record("(I5,2I3,F9.5,4F10.1,4F5.1)");
    int n = imp::runningNumber(io, imp::lookup(r.table, r.o.name, largestNumber), imp::Missing::night,
                               imp::missingStar(), {r.o.name});
    counts(io, r.o.starCounts);
    io.read(imp::rawFile, unused, {});
    counts(io, r.o.skyCounts);
    imp::Clock c;
    if (!imp::dayFractionTime(r.o.f, r.o.t, c)) {
        imp::leftOut(io, byNameAndDay(), imp::Reason::time, r.o.name, r.o.f);
        return;
    }
    if (!rates(io, r)) return;
    if (!record.write(io, imp::nightFile, n, c, r.star, r.sky))
        imp::leftOut(io, byNameAndDay(), imp::Reason::rateTooLarge, r.o.name, r.o.f);
}

}  // namespace

void program(rec::Files& io) {
    Run r;
    con::ask(io, "Creating KORTA type A data  Rel. 4  March 27, 1995");
    imp::openFiles(io, "Input file of Danish 0.5-m data?", imp::conTable);
    imp::showFirstLine(io);
    header(io);
    imp::readConTable(io, r.table);
    while (firstLine(io, r.o)) convert(io, r);
    imp::endNight(io);
    rec::stop(7);
}

}  // namespace danimport
