#include "listing.h"

#include "archive_records.h"
#include "lookup.h"
#include "means.h"
#include "measure.h"
#include "structure.h"
#include "weights.h"

namespace nirvo {

namespace {

const rec::Format notSorted("(//5X,'Error - archive ',A12,' not sorted')");
const rec::Format headingLine("(A1)");
const rec::Format observerLine("(I3,A4,A70)");
const rec::Format starMissing("(/5X,'Error - star ',3A4,', not found in the table !!'/)");
const rec::Format noData("(/5X,'Archive contains no data with required properties'/)");
const rec::Format producing("(' Producing ....')");
const rec::Format starHeading(
    "(/5X,'List of measurements for star ',3A4,' (HD',I7,         ')'/10X,'from ',A4,' archive ',A12)");
const rec::Format individual("(10X,'Individual measurements')");
const rec::Format fixedBy("(10X,'Fixed means by',F9.3,' day(s)')");
const rec::Format floatingBy("(10X,'Floating means by',F9.3,' day(s)')");
const rec::Format forJd("(10X,' for JD',F9.1,' -',F9.1)");
const rec::Format allColours("(10X,'all colours'/)");
const rec::Format onlyStation("(10X,'used only data from station N.',I4)");
const rec::Format onlyAbsolute("(10X,'used only data from nights for absolute photometry')");
const rec::Format onlySystem("(10X,'used only data from nights defining colour system')");
const rec::Format onlyQuality("(10X,'used only data with quality >=',I3)");
const rec::Format ephemeris("(/10X,'Ephemeris used : PER =',G15.8,'  T =',F12.4/)");
const rec::Format disagreement("(/5X ,'Error in archive - disagreement of HD',2I10/)");
const rec::Format standardValues("(/'   standard values',9X,7F7.3)");
const rec::Format twoEmpty("(/)");

// Column headings of the individual listing by passbands (3, 4), archive
// (all-sky, differential) and colour-system variant (3, 1).
const rec::Format columns[2][2][2] = {
    {{rec::Format("(//8X,' HJD',4X,'phase   w      V',6X,'B',6X,'U',                  4X,' B-V    U-B',"
                  "5X,'X  ',' sta observers')"),
      rec::Format("(//8X,' HJD',4X,'phase   w      V',6X,'B',6X,'R',                  4X,' B-V    V-R',"
                  "5X,'X  ',' sta observers')")},
     {rec::Format("(//8X,' HJD',4X,'phase   w      V',6X,'B',6X,'U',               4X,' B-V    U-B',5X,"
                  "'X  ','   dX   HDcomp',' sta observers')"),
      rec::Format("(//8X,' HJD',4X,'phase   w      V',6X,'B',6X,'R',               4X,' B-V    V-R',5X,"
                  "'X  ','   dX   HDcomp',' sta observers')")}},
    {{rec::Format("(//8X,' HJD',4X,'phase   w      y',6X,'b',6X,'u',6X,'v',           5X,'b-y    u-b    u-v',"
                  "5X,'X  ',' sta observers')"),
      rec::Format("(//8X,' HJD',4X,'phase   w      V',6X,'B',6X,'U',6X,'R',           5X,'B-V    U-B    V-R',"
                  "5X,'X  ',' sta observers')")},
     {rec::Format("(//8X,' HJD',4X,'phase   w      y',6X,'b',6X,'u',6X,'v',        5X,'b-y    u-b    u-v',"
                  "5X,'X  ',                                  '   dX   HDcomp',' sta observers')"),
      rec::Format("(//8X,' HJD',4X,'phase   w      V',6X,'B',6X,'U',6X,'R',        5X,'B-V    U-B',4X,'V-R',"
                  "5X,'X  ',                                '   dX   HDcomp',' sta observers')")}},
};

// Individual lines by passbands and archive.
const rec::Format lines[2][2] = {
    {rec::Format("(F12.4,F9.3,F6.2,6(1X,F6.3),I4,1X,3A4)"),
     rec::Format("(F12.4,F9.3,F6.2,6(1X,F6.3),F7.3,I7,I4,1X,3A4)")},
    {rec::Format("(F12.4,F9.3,F6.2,8(1X,F6.3),I4,1X,3A4)"),
     rec::Format("(F12.4,F9.3,F6.2,8(1X,F6.3),F7.3,I7,I4,1X,3A4)")},
};

// Headings of the comparison-stars table: 3 passbands, 4 with variant 1, 4
// with variant 3.
const rec::Format comparison3(
    "(/5X,'Comparison stars used :'//9X,'HD',9X,' star',4X,             'V',6X,'B-V',4X,'U-B'/)");
const rec::Format comparison41(
    "(/5X,'Comparison stars used :'//9X,'HD',9X,' star',5X,             'V',5X,'B-V',4X,'U-B',4X,'V-R'/)");
const rec::Format comparison43(
    "(/5X,'Comparison stars used :'//9X,'HD',9X,' star',5X,             'y',5X,'b-y',4X,'u-b',4X,'u-v'/)");
const rec::Format comparisonRow("(I12,2X,3A4,4F7.3)");
const rec::Format comparisonsBeyond("(/5X,'Only the first',I4,' comparison stars are listed'/)");
const rec::Format leftOut("(/5X,I6,' records left out: comparison star not in the table'/)");

constexpr int screen = con::screen;

// The observer table from the file "observer": three heading lines, then one
// line per observer; numbers outside the table's range are passed over.
void loadObservers(State& s, rec::Files& io) {
    const int u = unit::observer;
    io.openExisting(u, unit::observerFile);
    rec::Text<1> skip;
    bool more = true;
    for (int i = 1; i <= 3 && more; ++i) more = io.readOrEnd(u, headingLine, {skip});
    int no = 0;
    Word4 code;
    rec::Text<70> comment;
    while (more && io.readOrEnd(u, observerLine, {no, code, comment})) {
        s.co.nor = no;
        if (no >= 1 && no <= maxObservers) s.co.obsr(no) = code;
    }
    io.close(u);
}

Word4 observer(const State& s, int o) { return o >= 1 && o <= maxObservers ? s.co.obsr(o) : Word4(); }

// The codes of an observer triple, the last observer of the triple first.
void observers(const State& s, int t, Vec<Word4, 3>& codes) {
    arch::Observers o = arch::observersOf(t);
    codes(1) = observer(s, o.o3);
    codes(2) = observer(s, o.o2);
    codes(3) = observer(s, o.o1);
}

rec::Item jmeno(State& s) { return rec::Item::range(s.cc.jmeno.at(1), 3); }

// The selection lines of the star heading, to one file.
void selection(State& s, rec::Files& io, int u) {
    io.write(u, allColours, {});
    if (s.cc.kobs != 0) io.write(u, onlyStation, {s.cc.kobs});
    if (s.c1.id == arch::allSky && s.cc.kap > 0) io.write(u, onlyAbsolute, {});
    if (s.cc.kcs != 0) io.write(u, onlySystem, {});
    if (s.cc.kq > 0) io.write(u, onlyQuality, {s.cc.kq});
    if (s.per != 0) io.write(u, ephemeris, {s.per, s.t0});
}

void starHead(State& s, rec::Files& io) {
    const int out = s.cc.out;
    io.write(screen, producing, {});
    Word4 kind(s.c1.id == arch::allSky ? "abs." : "dif.");
    both(io, screen, out, starHeading, {jmeno(s), s.jhd, kind, s.ct.inp});
    if (s.cc.individual()) both(io, screen, out, individual, {});
    if (s.cc.fixedMeans()) both(io, screen, out, fixedBy, {s.p});
    if (s.cc.floatingMeans()) both(io, screen, out, floatingBy, {s.p});
    if (s.cc.od > 1 || s.cc.do_ < 99999) both(io, screen, out, forJd, {s.cc.od, s.cc.do_});
    selection(s, io, screen);
    selection(s, io, out);
}

// The index entry of the star jhd, 0 when the index lacks it.
int indexOf(const State& s, int jhd) {
    for (int j = 1; j <= s.c1.nhv; ++j)
        if (s.c1.hd(j) == jhd) return j;
    return 0;
}

void individualHead(State& s, rec::Files& io) {
    const int out = s.cc.out;
    int msys = s.syst.msys;
    if (msys == 1 || msys == 3) io.write(out, columns[s.ct.ncol == 4][differential(s)][msys == 1], {});
    const Values& v = s.v;
    io.write(out, standardValues, {rec::Item::range(v.at(1), s.ct.ncol), rec::Item::range(v.at(5), 3)});
    io.write(out, twoEmpty, {});
}

void individualLine(State& s, rec::Files& io, Measure& m) {
    ++s.listing.lines;
    for (int j = 1; j <= 7; ++j) m.vm(j) = arch::clipped(m.vm(j));
    const int ncol = s.ct.ncol;
    const rec::Format& f = lines[ncol == 4][differential(s)];
    rec::Item values = rec::Item::range(m.vm.at(1), ncol);
    rec::Item indices = rec::Item::range(m.vm.at(5), ncol == 4 ? 3 : 2);
    rec::Item codes = rec::Item::range(m.codes.at(1), 3);
    double ph = phase(s, m.hjd);
    if (differential(s))
        io.write(s.cc.out, f, {m.hjd, ph, m.w, values, indices, m.x, m.dx, m.comp, m.station, codes});
    else
        io.write(s.cc.out, f, {m.hjd, ph, m.w, values, indices, m.x, m.station, codes});
}

// The record's values as read, with their colour indices formed from them.
void values(const State& s, Measure& m, const double* read) {
    const int ncol = s.ct.ncol;
    Vec<double, 7>& vm = m.vm;
    vm.fill(0);
    for (int j = 1; j <= ncol; ++j) vm(j) = read[j - 1];
    colourIndices(s, vm);
}

// A value read as not measured stays not measured through the comparison
// star's values (which may be negative), and so does a colour index formed
// from it.
void markNotMeasured(const State& s, Measure& m, const double* read) {
    const int ncol = s.ct.ncol;
    for (int j = 1; j <= ncol; ++j)
        if (!arch::measured(read[j - 1])) m.vm(j) = arch::notMeasured;
    const phot::System sys = photometricSystem(s);
    for (int i = 1; i <= (ncol == 4 ? 3 : 2); ++i) {
        phot::IndexChannels c = phot::indexChannels(sys, i);
        if (!arch::measured(read[c.from - 1]) || !arch::measured(read[c.less - 1])) m.vm(4 + i) = arch::notMeasured;
    }
}

// The previous comparison HD at the start of a star: none, so that the first
// record's comparison star is looked up whatever its HD number, and a record
// without one (HD 0) never takes the values of the star being listed.
constexpr int noComparison = -1;

// A new comparison star joins the comparison list, while it has room.
void remember(Listing& l, int hd) {
    if (l.listed.find(hd) != 0) return;
    if (l.ncomp == Listing::maxComparisons) {
        l.full = true;
        return;
    }
    l.comp(++l.ncomp) = hd;
    l.listed.add(hd, l.ncomp);
}

// Keeps the standard values v of comparison star hd for the rest of the
// task; its place, 0 when there is no room.
int keep(Listing& l, int hd, const Values& v) {
    if (l.nfound == maxObjects) return 0;
    l.foundValues(++l.nfound) = v;
    l.found.add(hd, l.nfound);
    return l.nfound;
}

// The standard values of the comparison star of a differential record,
// which are also left in v: looked up when it differs from the previous
// record's, in the table only the first time in the task; none when the
// table lacks it or the record has none (HD 0, which the lookup may find as
// a line with a blank HD field, such as the table's end record).
const Values* comparison(State& s, rec::Files& io, int hd) {
    Listing& l = s.listing;
    if (hd != l.prev) {
        l.prev = hd;
        if (int n = l.found.find(hd); n != 0) {
            s.v = l.foundValues(n);
            l.prevValues = &l.foundValues(n);
        } else {
            Name12 name;
            bool missing = tab(s, io, s.cc.notab, hd, name, s.v) != 0 || hd == 0;
            n = missing ? 0 : keep(l, hd, s.v);
            l.prevValues = missing ? nullptr : n != 0 ? &l.foundValues(n) : &s.v;
        }
        if (l.prevValues) remember(l, hd);
    }
    return l.prevValues;
}

// Reads the star's nm2 records and hands each accepted one on.
void records(State& s, rec::Files& io, int j) {
    const int ncol = s.ct.ncol;
    const rec::Format& f = arch::dataRecord(ncol);
    double read[4] = {0, 0, 0, 0};
    for (int i = 1; i <= s.c1.nm2(j); ++i) {
        Measure m;
        int hd = 0, code = 0;
        io.read(s.cc.in, f, {hd, m.hjd, m.triple, code, rec::Item::range(read, ncol), m.x, m.dx, m.comp});
        if (hd != s.jhd) {
            both(io, s.cc.out, screen, disagreement, {s.jhd, hd});
            continue;
        }
        int r = k9k(s, code, m.hjd);
        if (r == 1) continue;
        if (r == 2) break;
        observers(s, m.triple, m.codes);
        m.station = s.cc.iobs;
        m.w = weight(s.cc.iq);
        values(s, m, read);
        if (differential(s)) {
            const Values* v = comparison(s, io, m.comp);
            if (!v) {
                ++s.listing.missing;
                continue;
            }
            for (int k = 1; k <= 7; ++k) m.vm(k) += (*v)(k);
        } else {
            m.comp = 0;
        }
        markNotMeasured(s, m, read);
        if (s.cc.individual())
            individualLine(s, io, m);
        else
            meansAdd(s, io, m);
    }
}

// The third colour index of a comparison star formed again from its
// magnitudes, in single precision.
float thirdIndex(const State& s, const Values& v) {
    return phot::colourIndices<float>(photometricSystem(s), {{v(1), v(2), v(3), v(4)}}).third;
}

void comparisonTable(State& s, rec::Files& io) {
    const int out = s.cc.out;
    const int ncol = s.ct.ncol;
    const int msys = s.syst.msys;
    if (ncol == 3) io.write(out, comparison3, {});
    if (ncol == 4 && msys == 1) io.write(out, comparison41, {});
    if (ncol == 4 && msys == 3) io.write(out, comparison43, {});
    Listing& l = s.listing;
    for (int i = 1; i <= l.ncomp; ++i) {
        Name12 name;
        Values& v = s.v;
        if (tab(s, io, s.cc.notab, l.comp(i), name, v) != 0) continue;
        Vec<Word4, 3> words = split(name);
        rec::Item w = rec::Item::range(words.at(1), 3);
        if (ncol == 4)
            io.write(out, comparisonRow, {l.comp(i), w, v(1), v(5), v(6), thirdIndex(s, v)});
        else
            io.write(out, comparisonRow, {l.comp(i), w, v(1), v(5), v(6)});
    }
    if (l.full) both(io, out, screen, comparisonsBeyond, {Listing::maxComparisons});
}

void endOfStar(State& s, rec::Files& io) {
    const int out = s.cc.out;
    const bool means = s.cc.means();
    if (means) meansEnd(s, io);
    if (s.listing.lines == 0)
        both(io, out, screen, noData, {});
    else if (differential(s))
        comparisonTable(s, io);
    if (s.listing.missing > 0) both(io, out, screen, leftOut, {s.listing.missing});
    if (means) meansWarning(s, io);
}

// Lists the star jhd, at index entry j (0: to be found).
void star(State& s, rec::Files& io, int j) {
    Name12 name;
    int missing = tab(s, io, s.cc.notab, s.jhd, name, s.v);
    setStarName(s.cc, name);
    if (missing != 0) {
        both(io, s.cc.out, screen, starMissing, {jmeno(s)});
        return;
    }
    starHead(s, io);
    if (j == 0) j = indexOf(s, s.jhd);
    if (j == 0 || s.c1.d1(j) > s.cc.do_ || s.c1.d2(j) < s.cc.od) {
        both(io, screen, s.cc.out, noData, {});
        return;
    }
    seekStar(s, io, j);
    Listing& l = s.listing;
    l.ncomp = 0;
    l.listed.clear();
    l.full = false;
    l.prev = noComparison;
    l.prevValues = nullptr;
    l.missing = 0;
    l.lines = 0;
    if (s.cc.individual())
        individualHead(s, io);
    else
        meansStart(s, io);
    records(s, io, j);
    endOfStar(s, io);
}

}  // namespace

// A star missing from the table, or one with no records in the JD limits,
// is reported and the listing of all stars goes on with the next one.
void list(State& s, rec::Files& io) {
    if (s.c1.nhv == 0) {
        io.write(screen, notSorted, {s.ct.inp});
        return;
    }
    if (!windowsMove(s, io)) return;
    if (s.co.nor == 0) loadObservers(s, io);
    s.listing.npart = 0;
    s.listing.found.clear();
    s.listing.nfound = 0;
    if (s.jhd > 0) {
        star(s, io, 0);
        return;
    }
    for (int j = 1; j <= s.c1.nhv; ++j) {
        s.jhd = s.c1.hd(j);
        star(s, io, j);
    }
}

}  // namespace nirvo
