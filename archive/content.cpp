#include "content.h"

#include <cmath>

#include "lookup.h"
#include "pass.h"
#include "refusal.h"
#include "weights.h"

namespace nirvo {

namespace {

const rec::Format viewing("(/5X,'Viewing content of archive ',A12,'....')");
const rec::Format contentOf("(/5X,'Content of the archive ',A12)");
const rec::Format onlyUnsorted("(/5X,'Error - archive contains only',I7,' not sorted data'//)");
const rec::Format unsorted("(//5X,'Sorted part of archive contains',I5,' not sorted data'/)");
const rec::Format headerA(
    "(/5X,'Archive contains',I6,2X,A4,' data for JD',F9.1,' -',F9.1//"
    "5X,'for following',I5,' stars',7X,'REM.:  rms - error of one meas.'//"
    "11X,' star   JD min  JD max   N.',4X,'V  rms(V)   w(V)',4X,'B  rms(B)   w(B)',"
    "4X,'U  rms(U)   w(U)',4X,'B-V    U-B'//)");
const rec::Format headerB(
    "(/5X,'Archive contains',I6,2X,A4,' data for JD',F9.1,' -',F9.1//"
    "5X,'for following',I5,' stars',7X,'REM.  rms - error of one meas.'//"
    "11X,' star   JD min  JD max   N.',4X,'y  rms(y)   w(y)',4X,'b  rms(b)   w(b)',"
    "4X,'u  rms(u)   w(u)',4X,'v  rms(v)   w(v)',3X,'b-y    u-b    u-v'//)");
const rec::Format headerC(
    "(/5X,'Archive contains',I6,2X,A4,' data for JD',F9.1,' -',F9.1//"
    "5X,'for following',I5,' stars',7X,'REM.:  rms - error of one meas.'//"
    "11X,' star   JD min  JD max   N.',4X,'V  rms(V)   w(V)',4X,'B  rms(B)   w(B)',"
    "4X,'U  rms(U)   w(U)',4X,'R  rms(R)   w(R)',3X,'B-V    U-B    V-R'//)");
const rec::Format row3("(I4,1X,3A4,2F8.1,I5,3(1X,F6.3,F6.3,F7.2),2(1X,F6.3))");
const rec::Format row4("(I4,1X,3A4,2F8.1,I5,4(1X,F6.3,F6.3,F7.2),3(1X,F6.3))");

// Table-of-objects records as the new table copies them.  Column 80 of the
// three-digit layout is kept as the character it holds.
const rec::Format object3("(I3,I2,A24,4F7.3,I10,3A4,A1)");
const rec::Format object3To79("(I3,I2,A24,4F7.3,I10,3A4)");
const rec::Format object4("(I4,I2,A24,4F7.3,I10,3A4)");
const rec::Format included("(///5X,'NEW MEAN ',A4,' VALUES INCLUDED IN THE STAR TABLE ' ,A12//)");

// The new tables of successive "CHAN" tasks take turns on two file numbers,
// so that the table in use stays open while the next one is written.
constexpr int otherNewTable = 10;

constexpr double noMean = 100000.0;

// Whether a mean or colour index of a row was formed from counted values.
bool isMean(float x) { return arch::measuredSingle(x); }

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
                io.write(con::screen, lost, {r.comp});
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
        if (!arch::measuredSingle(x)) continue;
        p.wp(i) += w;
        p.vp(i) += w * x;
        p.sq(i) += w * x * x;
        ++p.np(i);
    }
}

// Forms the result row of star k of the pass from the star's sums.
void resultRow(State& s, int k) {
    Pass& p = s.pass;
    int ncol = s.ct.ncol;
    double m[5] = {0, 0, 0, 0, 0};
    for (int i = 1; i <= 4; ++i) {
        float rms = 0;
        float w = i <= ncol ? p.wp(i) : 0;
        if (i <= ncol) m[i] = w != 0 ? p.vp(i) / w : noMean;
        // The rms error of one measurement counts the records that measured the channel.
        int n = i <= ncol ? p.np(i) : 0;
        if (n > 1) {
            float q = static_cast<float>((p.sq(i) - w * m[i] * m[i]) / (n - 1));
            rms = q > 0 ? std::sqrt(q) : 0;
        }
        p.row(i, k) = static_cast<float>(arch::clippedSingle(m[i]));
        p.row(i + 7, k) = rms;
        p.row(i + 11, k) = w;
    }
    double c3 = m[3] > arch::singleNotMeasured ? 500000.0 : m[3];
    double c4 = ncol == 4 && m[4] > arch::singleNotMeasured ? 10000.0 : m[4];
    const phot::System sys = photometricSystem(s);
    phot::Indices<double> x = phot::colourIndices<double>(sys, {{m[1], m[2], c3, c4}});
    auto measured = [&p, ncol](int i) { return i <= ncol && p.wp(i) != 0; };
    // A colour index formed with a channel without counted values is no index.
    auto index = [&](double value, int i) {
        phot::IndexChannels ch = phot::indexChannels(sys, i);
        return measured(ch.from) && measured(ch.less) ? value : noMean;
    };
    double c[8] = {};
    c[5] = index(x.first, 1);
    c[6] = index(x.second, 2);
    c[7] = ncol == 4 ? index(x.third, 3) : 0;
    for (int i = 5; i <= 7; ++i) p.row(i, k) = static_cast<float>(arch::clippedSingle(c[i]));
}

// The content task's use of the accepted records of the sorted part: their
// values enter the sums of their star, from which the star's result row is
// formed.
struct Sums : Taker {
    State& s;
    rec::Files& io;
    // The comparison star held: none at the start of a star.
    int khd = 0;
    Values held{};
    Sums(State& state, rec::Files& files) : s(state), io(files) {}
    void startStar() override {
        Pass& p = s.pass;
        p.wp.fill(0);
        p.vp.fill(0);
        p.sq.fill(0);
        p.np.fill(0);
        khd = 0;
        held = Values{};
    }
    void take(const Record& r) override { addValues(s, io, r, khd, held); }
    void endStar(int k) override { resultRow(s, k); }
};

void header(const State& s, rec::Files& io) {
    const Pass& p = s.pass;
    const rec::Format& h = s.ct.ncol == 3 ? headerA : s.syst.msys == 3 ? headerB : headerC;
    io.write(s.cc.out, h, {p.nm4, typeWord(s.c1.id), p.dmin, p.dmax, p.nhv2});
}

void rows(State& s, rec::Files& io) {
    const Pass& p = s.pass;
    for (int k = 1; k <= p.nhv2; ++k) {
        Name12 name;
        Values v;
        if (tab(s, io, s.cc.notab, p.hd2(k), name, v) != 0) continue;
        Vec<Word4, 3> w = split(name);
        auto r = [&p, k](int c) { return p.row(c, k); };
        rec::Item star = rec::Item::range(w.at(1), 3);
        if (s.ct.ncol == 3)
            io.write(s.cc.out, row3,
                     {k, star, p.d3(k), p.d4(k), p.nm3(k), r(1), r(8), r(12), r(2), r(9), r(13), r(3), r(10), r(14),
                      r(5), r(6)});
        else
            io.write(s.cc.out, row4, {k,     star, p.d3(k), p.d4(k), p.nm3(k), r(1),  r(8),  r(12), r(2), r(9),
                                      r(13), r(3), r(10),   r(14),   r(4),     r(11), r(15), r(5),  r(6), r(7)});
    }
}

// The star of the pass with HD number hd, searched in order up to the first
// star not below it; 0 when there is none.
int starOf(const Pass& p, int hd) {
    for (int k = 1; k <= p.nhv2; ++k)
        if (p.hd2(k) >= hd) return p.hd2(k) == hd ? k : 0;
    return 0;
}

// One record of a table of objects as read and written again.
struct Object {
    int no = 0, type = 0;
    rec::Text<24> middle;  // columns of the equinox and the position
    float val[4] = {0, 0, 0, 0};
    int hd = 0;
    Vec<Word4, 3> name{};
    rec::Text<1> column80;
};

// An object of a flagged type with means gets them as its catalogue values:
// V and the colour indices.  A value without a mean keeps its old one.
void takeMeans(const State& s, Object& o) {
    if (o.type < 1 || o.type > 10 || s.izt(o.type) == 0) return;
    int k = starOf(s.pass, o.hd);
    if (k == 0) return;
    const int columns[4] = {1, 5, 6, 7};
    for (int i = 0; i < s.ct.ncol; ++i) {
        float m = s.pass.row(columns[i], k);
        if (isMean(m)) o.val[i] = m;
    }
}

// The first field of the record that the new table cannot hold (a value of
// 9999.999, read from seven digits without a decimal point, say); empty
// when every field can.
std::string objectMisfit(const Object& o, bool three) {
    return misfit({{"running number", double(o.no), three ? 3 : 4},
                   {"object type", double(o.type), 2},
                   {"V", o.val[0], 7, 3},
                   {"first colour index", o.val[1], 7, 3},
                   {"second colour index", o.val[2], 7, 3},
                   {"third colour index", o.val[3], 7, 3},
                   {"HD number", double(o.hd), 10}});
}

// Copies the table in use to the new table on file number u, each record
// with the means its object takes; a record that the new table could not
// hold refuses the run, naming its line in the table in use.
void newTable(State& s, rec::Files& io, int u) {
    int in = s.tabst.intab;
    bool three = s.cc.notab == 0;
    io.rewind(in);
    Object o;
    while (true) {
        rec::Item name = rec::Item::range(o.name.at(1), 3);
        rec::Item val = rec::Item::range(o.val, 4);
        bool more = three ? io.readOrEnd(in, object3, {o.no, o.type, o.middle, val, o.hd, name, o.column80})
                          : io.readOrEnd(in, object4, {o.no, o.type, o.middle, val, o.hd, name});
        if (!more) break;
        takeMeans(s, o);
        if (std::string m = objectMisfit(o, three); !m.empty())
            refuseMisfit(io, "Table-of-objects record", io.line(in), io.name(in), o.hd, m);
        if (!three)
            io.write(u, object4, {o.no, o.type, o.middle, val, o.hd, name});
        else if (o.column80 == rec::Text<1>())
            io.write(u, object3To79, {o.no, o.type, o.middle, val, o.hd, name});
        else
            io.write(u, object3, {o.no, o.type, o.middle, val, o.hd, name, o.column80});
    }
    io.write(con::screen, included, {typeWord(s.c1.id), s.ct.inp1});
    io.rewind(in);
    io.endFile(u);
    tab2(s, io, u);
}

// Writes the new table of objects; once it is complete, a later failure of
// the run leaves it (a table left unfinished is removed with the outputs).
void writeNewTable(State& s, rec::Files& io) {
    int u = s.tabst.intab == unit::newTable ? otherNewTable : unit::newTable;
    io.createNew(u, s.ct.inp1.view());
    newTable(s, io, u);
    io.keep(u);
}

// Counts the accepted records of the unsorted part; the archive stands at
// its summary record.
void countUnsorted(State& s, rec::Files& io) {
    Taker counting;
    int n = unsortedPass(s, io, counting);
    if (n == 0) return;
    io.write(s.cc.out, unsorted, {n});
    io.write(con::screen, unsorted, {n});
}

}  // namespace

void cont(State& s, rec::Files& io) {
    cc& c = s.cc;
    io.write(con::screen, viewing, {s.ct.inp});
    selectionLines(s, io, con::screen);
    io.write(c.out, contentOf, {s.ct.inp});
    selectionLines(s, io, c.out);
    if (s.c1.nhv == 0) {
        io.write(con::screen, onlyUnsorted, {c.konec});
        return;
    }
    Sums sums(s, io);
    starPass(s, io, sums);
    if (s.pass.nhv2 == 0) {
        noDataLines(s, io, c.out);
    } else {
        header(s, io);
        rows(s, io);
        if (s.izt(10) != 0) writeNewTable(s, io);
    }
    if (c.konec > 0) countUnsorted(s, io);
    io.rewind(c.in);
}

}  // namespace nirvo
