/*
 * Reduces the nights of a control file in repeated passes that share one State, which keeps its
 * coefficients from pass to pass. After openFiles and startValues have run once, each pass starts
 * with passStart, then keyOptions decodes one key-option record at a time and block reads and
 * reduces what follows it, until a record ends the pass. endOfPass then fits, rewinds the input
 * and lets the next pass begin. The loop in passes has no exit of its own: a run finishes through
 * endRun, at the pass limit or on an error stop.
 */
#include "control.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "archive_records.h"
#include "header.h"
#include "mag.h"
#include "messages.h"
#include "night.h"
#include "objects.h"
#include "passbands.h"
#include "reader.h"

namespace korta {

namespace {

using rec::Format;
using rec::Item;

const Format fA("(A)");
const Format fFlags("(3I2)");
// Twelve options of five columns each, so the twelfth can carry the five separate digits that
// decodeFields takes apart.
const Format fKey("(12I5,3I3,1X,5A2)");
const Format fCoef("(8F10.5)");
const Format fHeadSkip("(5A8,2X)");

// Control-file head: flags, then the names of the files, each opened at once.
void openFiles(State& st, rec::Files& io) {
    io.writeFree(unit::console, {"Vstupni soubor ridicich udaju?"});
    io.writeFree(unit::console, {"Input file with control records?"});
    io.read(5, fA, {st.in1});
    io.openExisting(unit::ctl, st.in1.trimmed());
    io.read(unit::ctl, fFlags, {st.nfil1, st.nfil2, st.nfil3});
    io.read(unit::ctl, fA, {st.in2});
    io.openExisting(unit::night, st.in2.trimmed());
    io.read(unit::ctl, fA, {st.in3});
    io.openExisting(unit::table, st.in3.trimmed());
    io.read(unit::ctl, fA, {st.out});
    io.createNew(unit::list, st.out.trimmed());
    // The listing stays however the run ends and tells why it stopped; a run
    // that stops on an error leaves no archive or extinction file.
    io.report(unit::list);
    // Each optional name stands in the control file only when its flag is not 0; skipHead counts
    // the same records after a rewind, so the two must agree.
    if (st.nfil1 != 0) {
        io.read(unit::ctl, fA, {st.out1});
        io.createNew(unit::diff, st.out1.trimmed());
    }
    if (st.nfil2 != 0) {
        io.read(unit::ctl, fA, {st.out2});
        io.createNew(unit::sky, st.out2.trimmed());
    }
    if (st.nfil3 != 0) {
        io.read(unit::ctl, fA, {st.out3});
        io.createNew(unit::extf, st.out3.trimmed());
    }
    // The extinction file is not counted: asking for it alone does not make the final pass reduce
    // nights outside the fit (see block).
    st.nfil = st.nfil1 + st.nfil2;
}

// The gain factors of gains 1 to n from their magnitudes.
void gainFactors(data& dt, int n) {
    // A gain of 2.5 magnitudes gives the factor 0.1, 10 magnitudes give 0.0001 and 0 gives 1.
    for (int k = 1; k <= n; ++k) dt.ui(k) = std::pow(10.0, -0.4 * dt.u(k));
}

// Runs once, before the first pass. What is set here is not restored between passes, so a later
// pass starts from the values the earlier one left.
void startValues(State& st) {
    st.data.ns = 0;
    st.data.nc = 4;
    st.nzah = 0;
    st.nzam = 0;
    st.data.nkal = 32;
    st.klice.k11k = 3;
    st.klice.k12k = 0;
    st.hh.fill(1.0);
    st.h.fill(0.0);
    st.dtc.dtc = 0;
    const double g1[4] = {0.25, 0.40, 0.70, 0.50};
    // g(5) to g(8) are the first-order extinction coefficients; a block with key option 3 reads
    // its own values over them.
    for (int j = 1; j <= 4; ++j) st.data.g(4 + j) = g1[j - 1];
    st.data.u(1) = 10.0;
    // The gain factors of the gains that the listing shows before any gain
    // record: 10 magnitudes for gain 1 and 0 for the others.
    gainFactors(st.data, maxGain);
    st.dtc.l123 = pass::normal;
    st.iter = 0;
    st.rm.fill(0.0);
}

// The control and night files are rewound by endOfPass, but the table is closed and opened again
// here. The first pass omits this because openFiles has just opened it.
void passStart(State& st, rec::Files& io, bool first) {
    if (!first) {
        io.close(unit::table);
        io.openExisting(unit::table, st.in3.trimmed());
    }
    st.acv.fill(0);
    st.acb.fill(0);
    st.acu.fill(0);
    if (st.data.nc > 3) st.acw.fill(0);
    for (int j = 1; j <= st.data.nc; ++j) st.rms(j) = 0;
    mag(st, io, 1, 0, 0, 0, 0, 0, st.h);
    st.nuc = 0;
    st.ktab = 0;
}

// The flags guard the end marks, since openFiles creates these two files only when their flags are
// set.
[[noreturn]] void endRun(State& st, rec::Files& io) {
    if (st.nfil1 != 0) io.endFile(unit::diff);
    if (st.nfil2 != 0) io.endFile(unit::sky);
    rec::stop(7);
}

// A decoded digit that indexes a table must have a meaning.
int definedDigit(rec::Files& io, int value, int lo, int hi, int fallback, const char* what) {
    static const Format f(
        "(5X,'Error  7',3X,'Undefined ',A,I6,' in the key-option record;',I2,' is used')");
    if (value >= lo && value <= hi) return value;
    io.write(unit::list, f, {what, value, fallback});
    return fallback;
}

// Eleventh and twelfth fields: plot digit, listing level, colour-term digits.
void decodeFields(State& st, rec::Files& io) {
    klice& k = st.klice;
    // Blocks further digits from later records until one with a positive key option 2 sets nzam
    // back to 0.
    st.nzam = 1;
    // A field of 23 gives plot digit 2 and listing level 3, and kl11 keeps only the 3.
    st.key11 = st.kl11 / 10;
    k.k11k = st.kl11 % 10;
    st.kl11 = k.k11k;
    // The digits are, from the left, W, U, B, V and k12k. For 12103, k12k is 3 and r starts at
    // 12100; then k12w = 1, k12u = 2, k12b = 1 and k12v = 0.
    k.k12k = st.kl12 % 10;
    int r = st.kl12 - k.k12k;
    st.k12w = r / 10000;
    r -= 10000 * st.k12w;
    st.k12u = r / 1000;
    r -= 1000 * st.k12u;
    st.k12b = r / 100;
    r -= 100 * st.k12b;
    st.k12v = r / 10;
    st.k12w = definedDigit(io, st.k12w, 0, 2, 0, "colour-term digit");
    st.k12u = definedDigit(io, st.k12u, 0, 2, 0, "colour-term digit");
    st.k12b = definedDigit(io, st.k12b, 0, 2, 0, "colour-term digit");
    st.k12v = definedDigit(io, st.k12v, 0, 2, 0, "colour-term digit");
    // Set only when the V, B and U digits are all nonzero. It follows the checks, so an undefined
    // digit, replaced by 0, also clears it.
    k.k22k = (st.k12v != 0 && st.k12b != 0 && st.k12u != 0) ? 1 : 0;
}

void banner(rec::Files& io) {
    static const Format f(
        "(//15X,24(2H* ),1H*/15X,1H*,47X,1H*/15X,1H*,3X,A11,8X,A23,2X,1H*/"
        "15X,1H*,47X,1H*/15X,1H*,3X,'R e l e a s e   18           21 April 2016',2X,1H*/"
        "15X,1H*,47X,1H*/15X,24(2H* ),1H*//)");
    io.write(unit::list, f, {"K O R T A", "IBM PC 486"});
}

void errorOne(rec::Files& io, int requested) {
    static const Format q("(57(2H ?))");
    static const Format f(
        "(5X,'Error  1',3X,I4,' gains are requested, which is',            ' more than the allowed maximum 32')");
    io.write(unit::list, q, {});
    io.write(unit::list, f, {requested});
    io.write(unit::list, q, {});
}

// Colour-coefficient records: rows V, B, third and (with four passbands) fourth.
void colourRecords(State& st, rec::Files& io) {
    // When this pass does not take the colours, the records are still read, into a scratch row, so
    // that the control file stays in step and st.h keeps its values. The dead-time coefficient is
    // taken in both cases.
    bool take = st.dtc.takesColours();
    Vec<double, 24> row{};
    Vec<double, 24>& h = take ? st.h : row;
    static const Format f10("(5X,'Error 10',3X,'Dead-time coefficient DTK',1PD11.3,' is negative')");
    // Rows of h start six apart, at 1, 7, 13 and 19, but only five values are read for each; the
    // sixth field of this first record is DTK.
    io.read(unit::ctl, fCoef, {Item::range(h.at(1), 5), st.dtk});
    // Written as a negated test so that a NaN is refused as well as a negative value.
    if (!(st.dtk >= 0)) refuse(io, unit::ctl, f10, {st.dtk}, "negative dead-time coefficient");
    io.read(unit::ctl, fCoef, {Item::range(h.at(7), 5)});
    io.read(unit::ctl, fCoef, {Item::range(h.at(13), 5)});
    if (st.data.nc == 4) io.read(unit::ctl, fCoef, {Item::range(h.at(19), 5)});
    if (take) mag(st, io, 1, 0, 0, 0, 0, 0, st.h);
}

// Gain records: every record the block asks for is read; the first 32 gains are kept.
void gainRecords(State& st, rec::Files& io, int requested) {
    data& dt = st.data;
    double spill[8];
    // Eight gains to a record. With 35 requested, the records starting at 1, 9, 17 and 25 fill the
    // table, and the one starting at 33 is read into spill and dropped, which leaves the file at
    // the next record.
    for (int first = 1; first <= requested; first += 8) {
        int n = std::min(8, requested - first + 1);
        if (first + n - 1 <= maxGain) io.read(unit::ctl, fCoef, {Item::range(dt.u.at(first), n)});
        else if (first > maxGain) io.read(unit::ctl, fCoef, {Item::range(spill, n)});
        else {
            io.read(unit::ctl, fCoef, {Item::range(spill, n)});
            for (int k = 0; first + k <= maxGain; ++k) dt.u(first + k) = spill[k];
        }
    }
    gainFactors(dt, dt.nkal);
}

void countingMode(State& st, rec::Files& io) {
    static const Format many(
        "(5X,'Error  9',3X,'A reading with',I4,' digits below its gain code is not possible; 9 are used')");
    data& dt = st.data;
    if (st.mdig > 9) {
        io.write(unit::list, many, {st.mdig});
        st.mdig = 9;
    }
    // A nonzero dead-time coefficient overrides the digit count of the block. With 9 digits dig is
    // 1e-9 and ndig 1000000000; with 2 they are 0.01 and 100.
    if (st.dtk != 0) st.mdig = 9;
    dt.dig = std::pow(10.0, -st.mdig);
    dt.ndig = 1;
    for (int i = 0; i < st.mdig; ++i) dt.ndig *= 10;
    st.dtc.dtc = st.dtk;
    if (st.tint != 0) st.dtc.dtc = st.dtk / st.tint;
}

void colourTable(State& st, rec::Files& io) {
    static const Format ub(
        "(5X,'The colour coefficients H'/                                   14X,3HB-V,7X,3HU-B,5X,'(B-V)^2',3X,'(B-V)^3',5X,                  4H  X /6X,2HV:,6F10.5/                                            6X,2HB:,6F10.5/6X,2HU:,6F10.5/6X,2HW:,6F10.5/)");
    static const Format vr(
        "(5X,'The colour coefficients H'/                                   14X,3HB-V,7X,3HV-R,5X,'(B-V)^2',3X,'(B-V)^3',5X,                  4H  X /6X,2HV:,6F10.5/                                            6X,2HB:,6F10.5/6X,2HU:,6F10.5/6X,2HW:,6F10.5/)");
    // The formats differ only in the second colour heading, U-B or V-R. A null entry means that
    // the system has no table, and nothing is printed.
    const Format* f = phot::bySystem<const Format*>(phot::system(st.data.nc, st.msys), {&ub, &vr, &ub, &ub, nullptr});
    if (f != nullptr) io.write(unit::list, *f, {Item::range(st.h.at(1), 24)});
}

void deadTimeOrGains(State& st, rec::Files& io) {
    static const Format dead(
        "(5X,'Dead-time information:'//                               5X,'DTK = ',1PD10.3,5X,'DTC = ',1PD10.3,5X,'TINT = ',0PF4.0//     5X,'DTK... dead-time coeffient specified on input,'/              5X,'DTC... dead-time coeficient used in calculations'//           5X,'If integration time TINT is not specified (TINT=0), DTC=DTK'/ 5X,'(given in units of integration time used) is applied'/)");
    static const Format gains("(5X,'Gains in magnitudes:')");
    static const Format volts(
        "(80(1H-)/5X,'High voltage',I6,2H V,5X,                             'Non-linearity coefficient',F11.8/80(1H-)/)");
    // The gains are listed only when there is no dead-time coefficient.
    if (st.dtk != 0) {
        io.write(unit::list, dead, {st.dtk, st.dtc.dtc, st.tint});
        return;
    }
    io.write(unit::list, gains, {});
    io.write(unit::list, fCoef, {Item::range(st.data.u.at(1), st.data.nkal)});
    io.write(unit::list, volts, {tab::whole<int>(st.vn, "high voltage"), st.dtc.hnl});
}

// Listing of the block's coefficients.
void coefficientListing(State& st, rec::Files& io) {
    if (st.klice.k11k <= 1) return;
    if (st.dtc.normal()) colourTable(st, io);
    if (st.dtc.lists(st.klice)) deadTimeOrGains(st, io);
}

// After a rewind: the flags record and the names that follow it.
void skipHead(rec::Files& io) {
    int f1 = 0, f2 = 0, f3 = 0;
    io.read(unit::ctl, fFlags, {f1, f2, f3});
    // Three names are always there: night, table and listing. Flags 1, 0, 1 make it five records
    // to pass over, after which the first key-option record is next.
    int n = 3 + (f1 != 0) + (f2 != 0) + (f3 != 0);
    for (int i = 0; i < n; ++i) io.read(unit::ctl, fHeadSkip, {});
}

// End of a pass; returns normally when the next pass is to begin.
void endOfPass(State& st, rec::Files& io, int& passes, int passLimit) {
    static const Format rmsLine("(4X,4Hrms:,4F10.4/)");
    static const Format limit(
        "(5X,'Error  8',3X,'The colour coefficients have not converged in',I4,' passes')");
    // Tested before the fit, because the fit can itself call for the final pass, which must still
    // be run before the run ends.
    if (st.dtc.finalPass()) endRun(st, io);
    endOfPassFit(st, io);
    io.rewind(unit::ctl);
    io.rewind(unit::night);
    io.write(unit::console, rmsLine, {Item::range(st.rms.at(1), 4)});
    if (st.klice.k11k > 0) io.write(unit::list, rmsLine, {Item::range(st.rms.at(1), 4)});
    // A fit that settles on the last permitted pass is not an error: the final pass then follows
    // even though the limit is reached.
    if (++passes >= passLimit && !st.dtc.finalPass()) {
        io.write(unit::list, limit, {passes});
        io.write(unit::console, limit, {passes});
        rec::stop(13);
    }
    skipHead(io);
}

}  // namespace

bool keyOptions(State& st, rec::Files& io) {
    klice& k = st.klice;
    if (!io.readOrEnd(unit::ctl, fKey,
                      {k.k1k, k.k2k, k.k3k, k.k4k, k.k5k, k.k6k, k.k7k, k.k8k, k.k9k, k.k10k, st.kl11, st.kl12,
                       Item::range(st.kobs3.at(1), 3), Item::range(st.kte.at(1), 5)}))
        endRun(st, io);
    st.kobs = arch::observerTriple({st.kobs3(1), st.kobs3(2), st.kobs3(3)});
    if (k.k1k < 0) endRun(st, io);
    st.msys = 3;
    // Keeps the whole field, as decodeFields cuts kl11 down to its last digit.
    st.k11t = st.kl11;
    // A positive key option 2 allows the digits to be decoded anew; if both fields are 0, the
    // earlier settings stay in force.
    if (k.k2k > 0) st.nzam = 0;
    if (st.nzam == 0 && (st.kl11 != 0 || st.kl12 != 0)) decodeFields(st, io);
    st.klicek1 = k.k1k;
    // Hundreds, tens and units are separate keys: 123 gives msys 1, kl1 2 and k1k 3. For 215 the
    // system digit 2 is reported and 3 is used.
    if (k.k1k > 98) {
        st.msys = k.k1k / 100;
        k.k1k %= 100;
        if (st.msys != 1) st.msys = definedDigit(io, st.msys, 3, 3, 3, "colour-system digit");
    }
    st.kl1 = k.k1k / 10;
    k.k1k %= 10;
    if (st.kl1 == 0) st.mdig = 2;
    // Not limited to maxGain yet, because block needs the full number to read past all the gain
    // records.
    if (k.k4k != 0) st.data.nkal = std::abs(k.k4k);
    // Only the units digit counts here, so 5, 15 and 305 all end the pass.
    if (k.k1k == 5) return false;
    // Key option 7 switches only between normal and requested; a value of 0 or more, or any other
    // pass state, changes nothing.
    if (k.k7k == -1 && st.dtc.l123 == pass::normal) st.dtc.l123 = pass::requested;
    else if (k.k7k < -1 && st.dtc.l123 == pass::requested) st.dtc.l123 = pass::normal;
    return true;
}

namespace {

// The rest of a block after its key-option record: the night header, the
// table of objects, the coefficient, gain and type-redefinition records and
// the night's observation records are read, and the night is reduced unless
// this pass skips it.
void block(State& st, rec::Files& io) {
    klice& k = st.klice;
    if (st.kl1 == 0) header1(st, io);
    if (st.nzah == 0) {
        // Set even when the listing level is 0, so the banner can appear only at the first block
        // of the run.
        st.nzah = 1;
        if (k.k11k > 0) banner(io);
    }
    st.ib = st.data.nc == 1 ? 1 : 2;
    // Saved before the cut to maxGain, so that gainRecords reads every record present.
    int requested = st.data.nkal;
    if (st.data.nkal > maxGain) {
        errorOne(io, st.data.nkal);
        st.data.nkal = maxGain;
    }
    header2(st, io);
    objects(st, io);
    // These calls follow the order of the records in the control file, and each optional group is
    // read only when its key is nonzero.
    if (k.k2k != 0) colourRecords(st, io);
    if (k.k3k != 0) io.read(unit::ctl, fCoef, {Item::range(st.data.g.at(5), 4)});
    if (k.k4k != 0) gainRecords(st, io, requested);
    // Needs the DTK that colourRecords may just have read, and must precede the listing, which
    // prints the DTC worked out here.
    countingMode(st, io);
    coefficientListing(st, io);
    if (k.k10k != 0) redefine(st, io);
    databc(st, io);
    // A night whose passbands cannot be paired is not reduced (the reader says so).
    bool skip = st.dtc.skips(k) || (st.dtc.finalPass() && !k.inFit() && st.nfil == 0) || st.unpaired;
    // Skipping comes only after all reading, so the files stand at the next block either way. In
    // the final pass a night outside the fit is reduced only if one of the first two optional
    // files was requested.
    if (!skip) reduceNight(st, io);
}

}  // namespace

void program(rec::Files& io) { passes(io, maxPasses); }

void passes(rec::Files& io, int passLimit) {
    auto owned = std::make_unique<State>();
    State& st = *owned;
    openFiles(st, io);
    startValues(st);
    int done = 0;
    bool first = true;
    while (true) {
        passStart(st, io, first);
        first = false;
        while (keyOptions(st, io)) block(st, io);
        endOfPass(st, io, done, passLimit);
    }
}

}  // namespace korta
