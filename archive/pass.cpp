/*
 * Reads an archive's data records in file order, lets k9k accept or reject each one, and hands the
 * accepted ones to the caller's Taker. The sorted pass relies on the index counts in s.c1 to tell
 * where one star ends and the next begins, and leaves its per-star results in s.pass. The unsorted
 * pass only returns a count.
 */
#include "pass.h"

#include "structure.h"

namespace nirvo {

namespace {

const rec::Format window("(10X,'selected only data for JD',F9.1,' -',F9.1)");
const rec::Format station("(10X,'selected only data from station N.',I4)");
const rec::Format absolute("(10X,'copied are only data from nights for absolute photometry')");
const rec::Format colourSystem("(10X,'copied are only data from nights defining colour system')");
const rec::Format quality("(10X,'copied are only data of quality >=',I3)");
const rec::Format noData("(5X,'Archive contains no data for JD',F10.1,' -',F10.1/15X,'with properties required')");

void readRecord(const State& s, rec::Files& io, Record& r) {
    io.read(s.cc.in, arch::dataRecord(s.ct.ncol),
            {r.hd, r.hjd, r.triple, r.code, rec::Item::range(r.v, s.ct.ncol), r.x, r.dx, r.comp});
}

// Reads past the summary record and the star index records.
void skipIndex(const State& s, rec::Files& io) {
    // One summary record plus one index record per star: 12 stars mean 13 reads. The empty item
    // list moves past a record without storing anything.
    for (int m = 1; m <= s.c1.nhv + 1; ++m) io.read(s.cc.in, arch::summaryWithText, {});
}

}  // namespace

Word4 typeWord(int id) {
    if (id == arch::allSky) return Word4("abs.");
    if (id == arch::differential) return Word4("dif.");
    return Word4();
}

void selectionLines(const State& s, rec::Files& io, int u) {
    const cc& c = s.cc;
    // An upper limit given as 0 arrives here as 99999.9, so with od at 0 no window line is
    // written.
    if (c.od > 0 || c.do_ < 99999.0) io.write(u, window, {c.od, c.do_});
    if (c.kobs != 0) io.write(u, station, {c.kobs});
    if (c.kap != 0) io.write(u, absolute, {});
    if (c.kcs != 0) io.write(u, colourSystem, {});
    if (c.kq != 0) io.write(u, quality, {c.kq});
}

void noDataLines(const State& s, rec::Files& io, int u) { io.write(u, noData, {s.cc.od, s.cc.do_}); }

void starPass(State& s, rec::Files& io, Taker& t) {
    Pass& p = s.pass;
    const c1& x = s.c1;
    p.nhv2 = 0;
    p.nm4 = 0;
    // The limits start swapped so that accepted records can narrow them; they stay swapped when
    // nothing is accepted.
    p.dmin = s.cc.do_;
    p.dmax = s.cc.od;
    Record r;
    for (int j = 1; j <= x.nhv; ++j) {
        int n = 0;
        double first = 0, last = 0;
        t.startStar();
        for (int m = 1; m <= x.nm2(j); ++m) {
            readRecord(s, io, r);
            // A rejected record has still been read, which keeps the count in step with the star's
            // block.
            if (k9k(s, r.code, r.hjd) != 0) continue;
            if (n == 0) first = r.hjd;
            last = r.hjd;
            ++n;
            t.take(r);
        }
        // Stars without accepted records take no number, so k stays dense: if the second of three
        // is empty, the third becomes 2.
        if (n == 0) continue;
        p.nm4 += n;
        int k = ++p.nhv2;
        p.hd2(k) = x.hd(j);
        p.d3(k) = first;
        p.d4(k) = last;
        p.nm3(k) = n;
        if (first < p.dmin) p.dmin = first;
        if (last > p.dmax) p.dmax = last;
        t.endStar(k);
    }
}

int unsortedPass(State& s, rec::Files& io, Taker& t) {
    if (s.c1.nhv > 0) skipIndex(s, io);
    int n = 0;
    Record r;
    for (int m = 1; m <= s.cc.konec; ++m) {
        readRecord(s, io, r);
        if (k9k(s, r.code, r.hjd) != 0) continue;
        t.take(r);
        ++n;
    }
    return n;
}

}  // namespace nirvo
