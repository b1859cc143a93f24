#include "structure.h"

#include "archive_records.h"

namespace nirvo {

namespace {

const rec::Format disagreement("(/5X,'Error in archive ',A12,' - disagreement in number     of data :',2I10//)");
const rec::Format unsorted("(/' Sorted part of archive  ',A12,' is followed by ',I7,' not sorted data'//)");
const rec::Format tooManyStars("(/5X,'Error in archive ',A12,' - more than 2000 stars in the index :',I10//)");
const rec::Format missingStars("(/5X,'Error in archive ',A12,' - disagreement in number     of stars :',2I10//)");
const rec::Format starAstray("(/5X,'Error in archive ',A12,' - star index disagrees with the sorted part at HD',I8//)");
const rec::Format indexCount("(/5X,'Error in archive ',A12,' - the star index counts',I10,' data, the summary',I10//)");

// Keeps the position at, before line i of the sorted part, when it is due.
void checkpoint(Checkpoints& c, const rec::Mark& at, int i) {
    // The stride is a power of two.
    if (((i - 1) & (c.stride - 1)) != 0) return;
    if (c.n == Checkpoints::capacity) {
        for (int k = 1; k <= c.n / 2; ++k) c.at(k) = c.at(2 * k - 1);
        c.n /= 2;
        c.stride *= 2;
        if (((i - 1) & (c.stride - 1)) != 0) return;
    }
    c.at(++c.n) = at;
}

// Whether columns 1-5 of a line hold nothing but blanks and digits: a data
// line, which reads there as an integer of 0 or more.
bool plainData(std::string_view line) {
    for (std::size_t i = 0; i < 5 && i < line.size(); ++i)
        if (line[i] != ' ' && (line[i] < '0' || line[i] > '9')) return false;
    return true;
}

// The position before line i of the sorted part, from the nearest checkpoint.
rec::Mark lineAt(State& s, rec::Files& io, int u, int i) {
    const Checkpoints& c = s.lines;
    int k = (i - 1) / c.stride;
    io.restore(u, c.at(k + 1));
    for (int skip = (i - 1) - k * c.stride; skip > 0; --skip) io.read(u, arch::summaryWithText, {});
    return io.mark(u);
}

// A failed test: message, no stars, archive at its first line.
int fail(State& s, rec::Files& io, int in, const rec::Format& f, rec::Items items) {
    io.write(con::screen, f, items);
    s.c1.nhv = 0;
    io.rewind(in);
    return 1;
}

}  // namespace

int test(State& s, rec::Files& io, int in, int& konec) {
    c1& x = s.c1;
    konec = 0;
    x.nhv = 0;
    s.lines = {};
    int kind = 0;
    while (true) {
        // The data lines are counted by a scan; a line with anything else
        // in columns 1-5 is read through the format.
        io.scan(in, [&](std::string_view line, const rec::Mark& at) {
            if (!plainData(line)) return false;
            checkpoint(s.lines, at, ++konec);
            return true;
        });
        checkpoint(s.lines, io.mark(in), konec + 1);
        if (!io.readOrEnd(in, arch::summaryWithText, {kind})) {
            for (int w = 1; w <= 5; ++w) x.nazev(w) = Word4("****");
            io.rewind(in);
            return 0;
        }
        if (kind < 0) break;
        ++konec;
    }
    int words = s.ct.ncol + 2;
    io.backspace(in);
    io.read(in, arch::summaryWithText, {x.id, x.nhv, x.nm, x.hjdmin, x.hjdmax, rec::Item::range(x.nazev.at(1), words)});
    if (konec != x.nm) return fail(s, io, in, disagreement, {s.ct.inp, konec, x.nm});
    if (x.nhv > maxStars) return fail(s, io, in, tooManyStars, {s.ct.inp, x.nhv});
    int stars = 0;
    while (stars < x.nhv) {
        int j = stars + 1;
        if (!io.readOrEnd(in, arch::indexWithText,
                          {x.hd(j), x.d1(j), x.d2(j), x.nm1(j), x.nm2(j), rec::Item::range(x.nazev.at(1), words)}))
            break;
        stars = j;
    }
    if (stars != x.nhv) return fail(s, io, in, missingStars, {s.ct.inp, stars, x.nhv});
    konec = 0;
    while (io.readOrEnd(in, arch::summaryWithText, {})) ++konec;
    // The stars' records follow one another through the sorted part, which
    // the tasks read by these positions.
    int covered = 0;
    for (int j = 1; j <= x.nhv; ++j) {
        if (x.nm1(j) != covered + 1 || x.nm2(j) < 0 || x.nm2(j) > x.nm - covered)
            return fail(s, io, in, starAstray, {s.ct.inp, x.hd(j)});
        x.at(j) = x.nm2(j) > 0 ? lineAt(s, io, in, x.nm1(j)) : rec::Mark{};
        covered += x.nm2(j);
    }
    if (covered != x.nm) return fail(s, io, in, indexCount, {s.ct.inp, covered, x.nm});
    if (konec > 0) io.write(con::screen, unsorted, {s.ct.inp, konec});
    io.rewind(in);
    return 0;
}

int k9k(State& s, int k, double hjd) {
    cc& c = s.cc;
    if (c.od > hjd) return 1;
    if (hjd > c.do_) return 2;
    arch::NightDigits d = arch::nightDigits(k);
    c.iq = d.quality;
    c.iap = d.absolute;
    c.ics = d.colourSystem;
    c.iex = d.extinction;
    c.iobs = d.observatory;
    if (c.in2 == 0) return 0;
    if (c.iq < c.kq || c.iap < c.kap || (c.kobs != 0 && c.kobs != c.iobs) || c.ics < c.kcs) return 1;
    return 0;
}

void seekStar(State& s, rec::Files& io, int j) { io.restore(s.cc.in, s.c1.at(j)); }

}  // namespace nirvo
