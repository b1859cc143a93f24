/*
 * Turns raw photometer files into night files, a measurement line giving at most one record. For
 * each night, night opens the files, hands voltage to the header routine as a callback, then
 * passes every line that next reads to convert. convert works out passband, time and count rate,
 * and corrects the rate. One Run serves all nights, so a dead-time coefficient entered for one
 * night stays in force for the next ones.
 */
#include "spm.h"

#include "console.h"
#include "deadtime.h"
#include "importers/common/header.h"
#include "leftout.h"
#include "observations.h"
#include "prompts.h"
#include "table.h"
#include "timerate.h"

namespace spmimport {

namespace {

// One measurement line.
struct Line {
    int h = 0, m = 0, s = 0;
    int n = 0;  // running number, negative for the sky
    rec::Text<1> flag;
    int filter = 0;
    int t = 0;  // integration time, whole seconds
    double counts = 0.0;
    double unused = 0.0;
};

struct Run {
    const Release* release = nullptr;
    double dtc = 0.0;  // dead-time coefficient, counts per second
    Line l;
};

// Factors of sky-flagged measurements, by passband.
const tab::Vec<double, 3> skyFactor{{0.06984, 0.06862, 0.06422}};

// The high voltage, and a new dead-time coefficient when it is negative.
void voltage(rec::Files& io, Run& r, imp::Night& night) {
    static const rec::Format tooLong("(' The high voltage has at most 4 digits')");
    int vn = con::askInteger(io, "High voltage in volts? (integer up to 4 digits)");
    // Both ends are tested because the sign is only a signal: -950 asks for a new coefficient and
    // is stored as 950, which fits the I4 field of the title. Zero leaves the coefficient as it
    // is.
    while (vn > 9999 || vn < -9999) {
        io.write(con::screen, tooLong, {});
        vn = con::askInteger(io, "High voltage in volts? (integer up to 4 digits)");
    }
    if (vn < 0) {
        r.dtc = con::askReal(io, "Enter a new value of dead-time coef. for 1 sec.");
        vn = -vn;
    }
    night.voltage = vn;
}

// Reads the next line that is not a comment; false at the end of the raw file.
bool next(rec::Files& io, Run& r) {
    static const rec::Format marks("(A1,36X,A1)");
    static const rec::Format dash("(8X,3I2,6X,I4,4X,A1,21X,I2,4X,I3,F10.0,F7.2)");
    static const rec::Format other("(8X,3I2,6X,I4,4X,A1,20X,I2,4X,I3,F10.0,F7.2)");
    static const rec::Format single("(8X,3I2,5X,I4,3X,A1,17X,I2,4X,I3,F10.0,F7.2)");
    rec::Text<1> first, column38;
    do {
        if (!io.readOrEnd(imp::rawFile, marks, {first, column38})) return false;
    } while (first.c[0] == r.release->comment);
    // Reading the marks has used up the line, so it is stepped back over and read again in full.
    io.backspace(imp::rawFile);
    // The filter number is in columns 51-52 with a dash in column 38, in 50-51 without one, and in
    // 45-46 when the release has a single layout.
    const rec::Format& layout = !r.release->chosenByColumn38 ? single : column38.c[0] == '-' ? dash : other;
    Line& l = r.l;
    io.read(imp::rawFile, layout, {l.h, l.m, l.s, l.n, l.flag, l.filter, l.t, l.counts, l.unused});
    return true;
}

void convert(rec::Files& io, Run& r) {
    static const imp::RateRecord record("(I1,I4,2I3,F9.4,F10.3)");
    static const imp::ErrorLine unexpected("(' Unexpected filter No.',I3,' at time ',3I2,'and deflection ',F10.4)");
    const Line& l = r.l;
    // Tested first, since p, 3 to 1 for filters 1 to 3, is the index into the three entries of
    // skyFactor. The message goes into the night file and conversion goes on with the next line.
    if (l.filter < 1 || l.filter > 3) {
        unexpected.write(io, imp::nightFile, l.counts, {l.filter, l.h, l.m, l.s, l.counts});
        return;
    }
    int p = 4 - l.filter;
    // The time is that of mid-integration. Seconds are not carried into minutes here: a start at
    // 50 s with 30 s of integration gives 65.0.
    imp::Clock c{l.h, l.m, l.s + 0.5 * l.t};
    auto leftOut = [&](imp::Reason why) { imp::leftOut(io, imp::byPassbandAndTime(), why, p, l.n, c.h, c.m, c.s); };
    double rate = 0.0;
    if (l.n == 0) return leftOut(imp::Reason::runningNumberZero);
    if (!imp::countRate(l.counts, l.t, rate)) return leftOut(imp::Reason::integrationTime);
    if (!dtime::dead(rate, r.dtc)) return leftOut(imp::Reason::deadTime);
    // Scaled after the dead-time correction, which works on the rate as counted: with filter 3,
    // passband 1, a corrected rate of 1000 becomes 69.84.
    if (l.flag.c[0] == 'B') rate *= skyFactor(p);
    if (!record.write(io, imp::nightFile, p, l.n, c, rate)) leftOut(imp::Reason::rateTooLarge);
}

void night(rec::Files& io, Run& r) {
    static const rec::Format title("('Night ',A6,' SPM 0.84-m UBV ',A8,1X,'VN ',I4,'V',1X)");
    static const rec::Format parameters(
        "(F3.0,I3,I5,' 330',8X,' -420.',/,'-7.6975556',21X,'31.',7X,'2.6',18X,'7.0',5X,'SanPedro')");
    con::ask(io, r.release->banner);
    imp::openFiles(io, "Input file of San Pedro Martir data?");
    imp::Night answers;
    imp::nightHeader(io,
                     {&title, true, imp::commentSquare, "Date of the beginning of night (day-month-year)?",
                      &parameters, [&r](rec::Files& f, imp::Night& n) { voltage(f, r, n); }, {}},
                     answers);
    while (next(io, r)) convert(io, r);
    imp::endNight(io);
    io.close(imp::rawFile);
    io.close(imp::nightFile);
}

}  // namespace

void program(rec::Files& io, const Release& release) {
    Run r;
    r.release = &release;
    r.dtc = release.deadTime;
    do night(io, r);
    while (con::askInteger(io, "Another night? Write 1;  Stop? Write 0") != 0);
    rec::stop(7);
}

void release3(rec::Files& io) {
    static const Release r{"Creating KORTA type B data  Rel. 3  June 8, 2002", 1.0e-55, 'c', true};
    program(io, r);
}

void release1(rec::Files& io) {
    static const Release r{"Creating KORTA type B data  Rel. 1.1 May 8, 2002", 5.0e-8, 'C', false};
    program(io, r);
}

}  // namespace spmimport
