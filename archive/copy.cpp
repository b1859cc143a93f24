#include "copy.h"

#include "lookup.h"
#include "pass.h"
#include "refusal.h"

namespace nirvo {

namespace {

const rec::Format copying("(' Copying archive ',A12,' to ',A12)");
const rec::Format gap("(///)");
const rec::Format created("(5X,'Created archive ',A12,' contains',I7,2X,A4,' data (sorted)'/15X,' for',I5,' stars'//)");
const rec::Format moreover("(5X,'moreover')");
const rec::Format unsorted("(5X,'Archive contains',I7,' not sorted data'///)");

// Copies the record just read from the archive; one that the copy could not
// hold as it was read (a passband value of 9999.999, read from seven digits
// without a decimal point, say) refuses the run, naming the record's line.
void writeRecord(const State& s, rec::Files& io, const Record& r) {
    if (const char* m = arch::recordMisfit(r, s.ct.ncol))
        refuseMisfit(io, "Data record", io.line(s.cc.in), s.ct.inp.view(), r.hd, m);
    io.write(s.cc.out, arch::dataRecord(s.ct.ncol),
             {r.hd, r.hjd, r.triple, r.code, rec::Item::range(r.v, s.ct.ncol), r.x, r.dx, r.comp});
}

// The copy's use of the accepted records: each is written to the output as
// it is read.
struct Writer : Taker {
    const State& s;
    rec::Files& io;
    Writer(const State& state, rec::Files& files) : s(state), io(files) {}
    void take(const Record& r) override { writeRecord(s, io, r); }
};

// The accepted records of the unsorted part, copied to the output; the
// archive stands at its summary record when it has a sorted part.
int copyUnsorted(State& s, rec::Files& io) {
    Writer writer(s, io);
    int n = unsortedPass(s, io, writer);
    if (s.c1.nhv > 0 && n == 0) return 0;
    if (s.c1.nhv > 0) io.write(con::screen, moreover, {});
    io.write(con::screen, unsorted, {n});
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
    io.write(s.cc.out, arch::summaryWithText,
             {x.id, p.nhv2, p.nm4, p.dmin, p.dmax, rec::Item::range(x.nazev.at(1), words)});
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
        io.write(s.cc.out, arch::indexWithText,
                 {p.hd2(k), p.d3(k), p.d4(k), first, p.nm3(k), rec::Item::range(text.at(1), words)});
        first += p.nm3(k);
    }
}

}  // namespace

void copy(State& s, rec::Files& io) {
    cc& c = s.cc;
    c1& x = s.c1;
    io.write(con::screen, copying, {s.ct.inp, s.ct.outp});
    selectionLines(s, io, con::screen);
    io.write(con::screen, gap, {});
    // The summary text: the task's label, then blank words; with four
    // passbands the sixth word stays as the archive's last index record had it.
    for (int i = 1; i <= 3; ++i) x.nazev(i) = c.jmeno(i);
    x.nazev(4) = x.nazev(5) = Word4();
    bool written = false;
    if (x.nhv > 0) {
        // The pass writes the accepted records of the sorted part as it
        // reads them, so the sorted part is read once.
        Writer writer(s, io);
        starPass(s, io, writer);
        if (s.pass.nhv2 == 0) {
            noDataLines(s, io, con::screen);
            if (c.konec == 0) return;
        } else {
            io.write(con::screen, created, {s.ct.outp, s.pass.nm4, typeWord(x.id), s.pass.nhv2});
            copyIndex(s, io);
            written = true;
        }
    }
    if (x.nhv == 0 || c.konec > 0) written = copyUnsorted(s, io) > 0 || written;
    if (written) io.rewind(c.out);
    io.rewind(c.in);
}

}  // namespace nirvo
