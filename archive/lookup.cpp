#include "lookup.h"

namespace nirvo {

namespace {

const rec::Format threeDigit("(29X,4F7.3,I10,3A4)");
const rec::Format fourDigit("(30X,4F7.3,I10,3A4)");
const rec::Format hdMissing("(//5X,'Star HD',I7 ,' not found in the table'//)");
const rec::Format nameMissing("(//5X,'Star ',3A4, ' not found in the table')");

const rec::Format& layoutOf(int notab) { return notab == 0 ? threeDigit : fourDigit; }

// What a lookup reads from one line of the table.
struct Line {
    float val[4] = {0, 0, 0, 0};
    int hd = 0;
    Vec<Word4, 3> name{};
    Name12 full() const { return joined(name); }
};

bool readLine(rec::Files& io, int u, int notab, Line& l) {
    return io.readOrEnd(u, layoutOf(notab),
                        {rec::Item::range(l.val, 4), l.hd, rec::Item::range(l.name.at(1), 3)});
}

// Keeps the table's lines in memory from its first line, up to the capacity
// or to a line that cannot be read; the table is left at its first line.
void load(State& s, rec::Files& io, int notab) {
    Objects& t = s.objects;
    int u = s.tabst.intab;
    io.rewind(u);
    t.lines = 0;
    t.rest = false;
    t.layout = notab;
    t.loaded = true;
    t.first.clear();
    Line l;
    while (true) {
        rec::Mark at = io.mark(u);
        if (t.lines == maxObjects) {
            t.rest = true;
            t.restAt = at;
            break;
        }
        try {
            if (!readLine(io, u, notab, l)) break;
        } catch (const rec::Failure&) {
            // Read again, with its diagnostic, by the lookup that gets there.
            t.rest = true;
            t.restAt = at;
            break;
        }
        int n = ++t.lines;
        t.hd(n) = l.hd;
        for (int i = 1; i <= 4; ++i) t.val(i, n) = l.val[i - 1];
        t.name(n) = l.full();
        t.first.add(l.hd, n);
    }
    io.rewind(u);
}

Objects& table(State& s, rec::Files& io, int notab) {
    if (!s.objects.loaded || s.objects.layout != notab) load(s, io, notab);
    return s.objects;
}

// The values a scan leaves in v from the last line it read: V and the three indices.
void lastRead(const float val[4], Values& v) {
    v(1) = val[0];
    v(5) = val[1];
    v(6) = val[2];
    v(7) = val[3];
}

// V and the three indices read into v, then the magnitudes formed from them.
void standard(const State& s, const float val[4], Values& v) {
    lastRead(val, v);
    phot::Channels<float> m = phot::catalogueMagnitudes(photometricSystem(s), v(1), {v(5), v(6), v(7)});
    for (int j = 2; j <= 4; ++j) v(j) = m(j);
}

void kept(const Objects& t, int n, float val[4]) {
    for (int i = 1; i <= 4; ++i) val[i - 1] = t.val(i, n);
}

// The star at kept line n, or (n = 0) the first line after those kept that
// match() accepts, the table put back at its first line: its HD number and
// name, and its standard values into v.  False when there is none; v then
// holds what the last line read gave, if any line was read.
template <typename Match>
bool find(State& s, rec::Files& io, int notab, int n, int& hd, Name12& name, Values& v, Match match) {
    const Objects& t = s.objects;
    Line l;
    if (n > 0) {
        kept(t, n, l.val);
        hd = t.hd(n);
        name = t.name(n);
        standard(s, l.val, v);
        return true;
    }
    bool any = t.lines > 0;
    if (any) kept(t, t.lines, l.val);
    if (t.rest) {
        int u = s.tabst.intab;
        io.restore(u, t.restAt);
        bool found = false;
        while (!found && readLine(io, u, notab, l)) {
            any = true;
            found = match(l);
        }
        io.rewind(u);
        if (found) {
            hd = l.hd;
            name = l.full();
            standard(s, l.val, v);
            return true;
        }
    }
    if (any) lastRead(l.val, v);
    return false;
}

}  // namespace

void tab2(State& s, rec::Files& io, int inin) {
    s.tabst.intab = inin;
    s.objects.loaded = false;
    io.rewind(inin);
}

int tab(State& s, rec::Files& io, int notab, int k, Name12& jm, Values& v) {
    int n = table(s, io, notab).first.find(k);
    int hd = 0;
    if (find(s, io, notab, n, hd, jm, v, [k](const Line& x) { return x.hd == k; })) return 0;
    for (int i = 1; i <= 6; ++i) v(i) = 0;
    jm = Name12();
    io.write(con::screen, hdMissing, {k});
    return 1;
}

int tab1(State& s, rec::Files& io, int notab, int& k, const Name12& jm, Values& v) {
    const Objects& t = table(s, io, notab);
    int n = 1;
    while (n <= t.lines && t.name(n) != jm) ++n;
    Name12 name;
    if (find(s, io, notab, n <= t.lines ? n : 0, k, name, v, [&jm](const Line& x) { return x.full() == jm; }))
        return 0;
    k = 0;
    Vec<Word4, 3> w = split(jm);
    io.write(con::screen, nameMissing, {rec::Item::range(w.at(1), 3)});
    return 1;
}

}  // namespace nirvo
