#include "copy.h"

#include <cmath>

#include "content.h"
#include "lookup.h"
#include "refusal.h"
#include "sorted.h"
#include "structure.h"
#include "tasks.h"
#include "weights.h"

namespace nirvo {

namespace {

const rec::Format window("(10X,'selected only data for JD',F9.1,' -',F9.1)");
const rec::Format station("(10X,'selected only data from station N.',I4)");
const rec::Format absolute("(10X,'copied are only data from nights for absolute photometry')");
const rec::Format colourSystem("(10X,'copied are only data from nights defining colour system')");
const rec::Format quality("(10X,'copied are only data of quality >=',I3)");

const rec::Format copying("(' Copying archive ',A12,' to ',A12)");
const rec::Format gap("(///)");
const rec::Format noData("(5X,'Archive contains no data for JD',F10.1,' -',F10.1/15X,'with properties required')");
const rec::Format created("(5X,'Created archive ',A12,' contains',I7,2X,A4,' data (sorted)'/15X,' for',I5,' stars'//)");
const rec::Format moreover("(5X,'moreover')");
const rec::Format unsorted("(5X,'Archive contains',I7,' not sorted data'///)");

// One archive data record as the copy and content tasks read it.
struct Record {
    int hd = 0;
    double hjd = 0;             // reduced HJD
    int obs = 0;                // observer triple
    int code = 0;               // night code
    float v[4] = {0, 0, 0, 0};  // passband channels 1 to ncol
    float x = 0, dx = 0;        // air mass, air-mass difference
    int comp = 0;               // HD number of the comparison object
};

void readRecord(const State& s, rec::Files& io, Record& r) {
    io.read(s.cc.in, dataRecord(s.ct.ncol),
            {r.hd, r.hjd, r.obs, r.code, rec::Item::range(r.v, s.ct.ncol), r.x, r.dx, r.comp});
}

// Reads past the summary record and the star index records.
void skipIndex(const State& s, rec::Files& io) {
    for (int m = 1; m <= s.c1.nhv + 1; ++m) io.read(s.cc.in, summaryRecord, {});
}

// The first field of the record that the archive data record cannot hold
// (a passband value of 9999.999, read from seven digits without a decimal
// point, say); empty when every field can.
std::string recordMisfit(const Record& r, int ncol) {
    std::string m = misfit({{"HD number", double(r.hd), 7},
                            {"reduced HJD", r.hjd, 11, 4},
                            {"observer triple", double(r.obs), 10},
                            {"night code", double(r.code), 8}});
    for (int i = 0; i < ncol && m.empty(); ++i) m = misfit({{"passband value", r.v[i], 7, 3}});
    if (!m.empty()) return m;
    return misfit(
        {{"air mass", r.x, 6, 3}, {"air-mass difference", r.dx, 7, 3}, {"comparison HD number", double(r.comp), 7}});
}

// Copies the record just read from the archive; one that the copy could not
// hold as it was read refuses the run, naming the record's line.
void writeRecord(const State& s, rec::Files& io, Record& r) {
    if (std::string m = recordMisfit(r, s.ct.ncol); !m.empty())
        refuseMisfit(io, "Data record", io.line(s.cc.in), s.ct.inp.view(), r.hd, m);
    io.write(s.cc.out, dataRecord(s.ct.ncol),
             {r.hd, r.hjd, r.obs, r.code, rec::Item::range(r.v, s.ct.ncol), r.x, r.dx, r.comp});
}

// Adds an accepted record's values to the sums of its star.  In a
// differential archive the comparison star's catalogue magnitudes are added
// to the differences; they are looked up again only when the comparison star
// changes.  A difference without comparison star (HD 0) is no magnitude: the
// record stays counted but adds no values.
void addValues(State& s, rec::Files& io, const Record& r, int& khd, Values& held) {
    static const rec::Format lost("(5X,'Error - comparison star HD',I7,' not found in input table of objects !!'//)");
    Pass& p = s.pass;
    int ncol = s.ct.ncol;
    double v[4];
    for (int i = 0; i < ncol; ++i) v[i] = r.v[i];
    if (s.c1.id != arch::allSky) {
        if (r.comp == 0) return;
        if (r.comp != khd) {
            Name12 name;
            Values found;
            if (tab(s, io, s.cc.notab, r.comp, name, found) != 0) {
                io.write(unit::screen, lost, {r.comp});
                return;
            }
            khd = r.comp;
            held = found;
        }
        for (int i = 0; i < ncol; ++i) v[i] += held(i + 1);
    }
    float w = weight(s.cc.iq);
    for (int i = 1; i <= ncol; ++i) {
        double x = v[i - 1];
        if (std::fabs(x) >= singleLimit) continue;
        p.wp(i) += w;
        p.vp(i) += w * x;
        p.sq(i) += w * x * x;
        ++p.np(i);
    }
}

// The accepted records of the unsorted part, copied to the output; the
// archive stands at its summary record when it has a sorted part.
int copyUnsorted(State& s, rec::Files& io) {
    int n = unsortedPass(s, io, Mode::copy);
    if (s.c1.nhv > 0 && n == 0) return 0;
    if (s.c1.nhv > 0) io.write(unit::screen, moreover, {});
    io.write(unit::screen, unsorted, {n});
    return n;
}

// The summary record and star index records after the copied records.  The
// summary's fields hold what the copied records bound (the archive's kind,
// at most 2000 stars, a count, the HJDs of records that fit their field);
// a star index record whose field cannot hold its value refuses the run.
void copyIndex(State& s, rec::Files& io) {
    const Pass& p = s.pass;
    c1& x = s.c1;
    int words = s.ct.ncol + 2;
    io.write(s.cc.out, summaryRecord, {x.id, p.nhv2, p.nm4, p.dmin, p.dmax, rec::Item::range(x.nazev.at(1), words)});
    int first = 1;
    for (int k = 1; k <= p.nhv2; ++k) {
        std::string m = misfit({{"HD number", double(p.hd2(k)), 7},
                                {"first HJD", p.d3(k), 12, 4},
                                {"last HJD", p.d4(k), 12, 4},
                                {"first record number", double(first), 8},
                                {"number of records", double(p.nm3(k)), 8}});
        if (!m.empty()) refuseMisfit(io, "Star index record", k, s.ct.outp.view(), p.hd2(k), m);
        Name12 name;
        Values v;
        tab(s, io, s.cc.notab, p.hd2(k), name, v);
        Vec<Word4, 6> text{};
        Vec<Word4, 3> w = split(name);
        for (int i = 1; i <= 3; ++i) text(i) = w(i);
        io.write(s.cc.out, indexRecord, {p.hd2(k), p.d3(k), p.d4(k), first, p.nm3(k), rec::Item::range(text.at(1), words)});
        first += p.nm3(k);
    }
}

}  // namespace

Word4 typeWord(int id) {
    if (id == arch::allSky) return Word4("abs.");
    if (id == arch::differential) return Word4("dif.");
    return Word4();
}

void selectionLines(const State& s, rec::Files& io, int u) {
    const cc& c = s.cc;
    if (c.od > 0 || c.do_ < 99999.0) io.write(u, window, {c.od, c.do_});
    if (c.kobs != 0) io.write(u, station, {c.kobs});
    if (c.kap != 0) io.write(u, absolute, {});
    if (c.kcs != 0) io.write(u, colourSystem, {});
    if (c.kq != 0) io.write(u, quality, {c.kq});
}

void noDataLines(const State& s, rec::Files& io, int u) { io.write(u, noData, {s.cc.od, s.cc.do_}); }

void starPass(State& s, rec::Files& io, Mode mode) {
    bool content = mode == Mode::content;
    Pass& p = s.pass;
    const c1& x = s.c1;
    p.nhv2 = 0;
    p.nm4 = 0;
    p.dmin = s.cc.do_;
    p.dmax = s.cc.od;
    Record r;
    for (int j = 1; j <= x.nhv; ++j) {
        int n = 0;
        double first = 0, last = 0;
        // The comparison star held: none at the start of a star.
        int khd = 0;
        Values held{};
        if (content) {
            p.wp.fill(0);
            p.vp.fill(0);
            p.sq.fill(0);
            p.np.fill(0);
        }
        for (int m = 1; m <= x.nm2(j); ++m) {
            readRecord(s, io, r);
            if (k9k(s, r.code, r.hjd) != 0) continue;
            if (n == 0) first = r.hjd;
            last = r.hjd;
            ++n;
            if (content)
                addValues(s, io, r, khd, held);
            else
                writeRecord(s, io, r);
        }
        if (n == 0) continue;
        p.nm4 += n;
        int k = ++p.nhv2;
        p.hd2(k) = x.hd(j);
        p.d3(k) = first;
        p.d4(k) = last;
        p.nm3(k) = n;
        if (first < p.dmin) p.dmin = first;
        if (last > p.dmax) p.dmax = last;
        if (content) resultRow(s, k);
    }
}

int unsortedPass(State& s, rec::Files& io, Mode mode) {
    if (s.c1.nhv > 0) skipIndex(s, io);
    int n = 0;
    Record r;
    for (int m = 1; m <= s.cc.konec; ++m) {
        readRecord(s, io, r);
        if (k9k(s, r.code, r.hjd) != 0) continue;
        if (mode == Mode::copy) writeRecord(s, io, r);
        ++n;
    }
    return n;
}

void copy(State& s, rec::Files& io) {
    cc& c = s.cc;
    c1& x = s.c1;
    io.write(unit::screen, copying, {s.ct.inp, s.ct.outp});
    selectionLines(s, io, unit::screen);
    io.write(unit::screen, gap, {});
    // The summary text: the task's label, then blank words; with four
    // passbands the sixth word stays as the archive's last index record had it.
    for (int i = 1; i <= 3; ++i) x.nazev(i) = c.jmeno(i);
    x.nazev(4) = x.nazev(5) = Word4();
    bool written = false;
    if (x.nhv > 0) {
        // The pass writes the accepted records of the sorted part as it
        // reads them, so the sorted part is read once.
        starPass(s, io, Mode::copy);
        if (s.pass.nhv2 == 0) {
            noDataLines(s, io, unit::screen);
            if (c.konec == 0) return;
        } else {
            io.write(unit::screen, created, {s.ct.outp, s.pass.nm4, typeWord(x.id), s.pass.nhv2});
            copyIndex(s, io);
            written = true;
        }
    }
    if (x.nhv == 0 || c.konec > 0) written = copyUnsorted(s, io) > 0 || written;
    if (written) io.rewind(c.out);
    io.rewind(c.in);
}

}  // namespace nirvo
