/*
 * Fills the object arrays of State from fixed-column records and brings the positions to the
 * night's date. readTable picks the file, the highest running number allowed and the echo;
 * recordLoop then passes each accepted record through readEntry to store. objects precesses on
 * each call, also when key option 8 is 0 and no table is read. redefine checks its records against
 * the limit st.no that readTable leaves behind.
 */
#include "objects.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "astro.h"
#include "passbands.h"

namespace korta {

namespace {

using rec::Format;
using rec::Item;
using Record = Vec<rec::Text<1>, 80>;

// A row of question marks, written above and below each error message on refused records.
const Format fQuery("(57(2H ?))");

// The layout's heading over the echo of the table, by photometric system.
void echoHeading(State& st, rec::Files& io) {
    static const Format ubv(
        "(2X,3HNo.,1X,'Epoch',4X,                                           'R.A.',5X,'Decl.',5X,1HV,6X,3HB-V,4X,                             3HU-B,5X,1H ,7X,2HHD,5X,'Star Name'/                              4X,'Type'/                                                        80(1H-)/                                                          14X,1Hh,2X,1Hm,2X,1Hs,3X,1Ho,2X,1H/,2X,2H//)");
    static const Format uvby(
        "(2X,3HNo.,1X,'Epoch',4X,                                           'R.A.',5X,'Decl.',5X,1HV,5X,3Hb-y,4X,                             3Hu-b,4X,3Hu-v,5X,2HHD,5X,'Star Name'/                            4X,'Type'/                                                        80(1H-)/                                                          14X,1Hh,2X,1Hm,2X,1Hs,3X,1Ho,2X,1H/,2X,2H//)");
    static const Format ubvr(
        "(2X,3HNo.,1X,'Epoch',4X,                                           'R.A.',5X,'Decl.',5X,1HV,6X,3HB-V,4X,                             3HU-B,4X,3HV-R,5X,2HHD,5X,'Star Name'/                            4X,'Type'/                                                        80(1H-)/                                                          14X,1Hh,2X,1Hm,2X,1Hs,3X,1Ho,2X,1H/,2X,2H//)");
    static const Format bvr(
        "(2X,3HNo.,1X,'Epoch',4X,                                           'R.A.',5X,'Decl.',5X,1HV,5X,3HB-V,4X,                             3HV-R,5X,1H ,7X,2HHD,5X,'Star Name'/                              4X,'Type'/                                                        80(1H-)/                                                          14X,1Hh,2X,1Hm,2X,1Hs,3X,1Ho,2X,1H/,2X,2H//)");
    // A night in none of the four systems takes the last entry, nullptr, and gets no heading.
    const Format* f =
        phot::bySystem<const Format*>(phot::system(st.data.nc, st.msys), {&ubv, &bvr, &uvby, &ubvr, nullptr});
    if (f != nullptr) io.write(unit::list, *f, {});
}

// Fields of one table-of-objects record.
struct Entry {
    int l = 0, type = 0, hd = 0;
    double equinox = 0, rh = 0, rm = 0, rs = 0, dd = 0, dm = 0, ds = 0;
    double p = 0, q = 0, r = 0, t = 0;
    Word4 name[3];
};

// The two layouts differ only in the width of the running number, so with four digits every later
// field lies one column further right. recordLoop counts on this when it looks for the sign.
bool readEntry(rec::Files& io, int u, bool four, Entry& e) {
    static const Format three("(I3,I2,F5.0,3F3.0,F4.0,2F3.0,4F7.3,I10,3A4)");
    static const Format wide("(I4,I2,F5.0,3F3.0,F4.0,2F3.0,4F7.3,I10,3A4)");
    return io.readOrEnd(u, four ? wide : three,
                        {e.l, e.type, e.equinox, e.rh, e.rm, e.rs, e.dd, e.dm, e.ds, e.p, e.q, e.r, e.t, e.hd,
                         e.name[0], e.name[1], e.name[2]});
}

// Needs 1 <= e.l <= st.no, which recordLoop has checked. A repeated running number overwrites the
// earlier entry.
void store(State& st, const Entry& e, bool southern) {
    data& dt = st.data;
    int l = e.l;
    dt.nt(l) = static_cast<std::int16_t>(e.type);
    for (int k = 1; k <= 3; ++k) st.hvz(l, k) = e.name[k - 1];
    dt.hd(l) = e.hd;
    // Years from 1900, the scale of tm.dat, because radec takes both: equinox 1950 is stored as
    // 50.
    st.eq(l) = e.equinox - 1900;
    st.aeq(l) = (e.rh + e.rm / 60 + e.rs / 3600) * radPerHour;
    double sign = southern ? -1 : 1;
    // The sign comes from the record's text because a zero degrees field cannot carry it through
    // the sum: "-0 30 0" gives 0 + 30/60 = 0.5, then -0.5 degrees.
    st.deq(l) = sign * (std::abs(e.dd) + std::abs(e.dm) / 60 + std::abs(e.ds) / 3600) * radPerDegree;
    Vec<double, 4> m = phot::catalogueMagnitudes(phot::system(dt.nc, st.msys), e.p, {e.q, e.r, e.t});
    for (int p = 1; p <= 3; ++p) dt.c(p, l) = m(p);
    if (dt.nc == 4) dt.c(4, l) = m(4);
}

// What a table read met that is reported after the table.
struct Refused {
    // Flags rather than messages, so that each kind is reported once however many records it
    // concerns, and does not break up the echo.
    bool tooHigh = false, negative = false;
};

// Records up to the one with running number 0 or the end of the file.
void recordLoop(State& st, rec::Files& io, int u, bool four, bool echo, Refused& refused) {
    static const Format chars("(80A1)");
    static const Format echo3("(1X,80A1)");
    static const Format echo4("(80A1)");
    Record text;
    Entry e;
    while (io.readOrEnd(u, chars, {Item::range(text.at(1), 80)})) {
        // The same record is read twice: as characters for the echo and the sign, then by fields.
        io.backspace(u);
        if (!readEntry(io, u, four, e) || e.l == 0) return;
        if (e.l > st.no) {
            refused.tooHigh = true;
            continue;
        }
        if (e.l < 0) {
            refused.negative = true;
            continue;
        }
        // ns is the highest running number, not a count: records 1, 2 and 7 give 7. Numbers may
        // come in any order and leave gaps.
        st.data.ns = std::max(st.data.ns, e.l);
        if (echo) io.write(unit::list, four ? echo4 : echo3, {Item::range(text.at(1), 80)});
        // The degrees field carries the sign of the declination, also as "-0".
        int first = four ? 21 : 20;
        bool southern = false;
        // The three-digit layout has 3+2+5+3*3 = 19 columns before the degrees, so they fill
        // columns 20 to 23, or 21 to 24 with four digits.
        for (int k = first; k < first + 4; ++k) southern = southern || text(k).c[0] == '-';
        store(st, e, southern);
    }
}

void reportRefused(State& st, rec::Files& io, const Refused& refused) {
    static const Format f2(
        "(5X,'Error  2',3X,                                                 'Table of stars contains objects with running numbers',           ' higher than the allowed maximum of',I4)");
    static const Format f15(
        "(5X,'Error 15',3X,'Table of stars contains objects with negative running numbers;',"
        "' they are skipped')");
    if (refused.tooHigh) {
        io.write(unit::list, fQuery, {});
        io.write(unit::list, f2, {st.no});
        io.write(unit::list, fQuery, {});
    }
    if (refused.negative) {
        io.write(unit::list, fQuery, {});
        io.write(unit::list, f15, {});
        io.write(unit::list, fQuery, {});
    }
}

void readTable(State& st, rec::Files& io, bool positive) {
    static const Format fName("(A)");
    // Keys up to 9 read three-digit numbers, keys from 11 on four-digit ones. Key 10 reads no
    // records and leaves st.no as it was.
    int k8 = st.klice.k8k;
    if (k8 <= 9)
        st.no = 999;
    else if (k8 >= 11)
        st.no = maxObj;
    // Only when an earlier call has set ktab, or it was already 1, does key 1 take a new file name
    // from the control file; otherwise it reads the table file as it stands.
    if (k8 == 1 && st.ktab == 1) {
        Name12 name;
        io.read(unit::ctl, fName, {name});
        io.close(unit::table);
        io.openExisting(unit::table, name.trimmed());
    }
    st.ktab = 1;
    // Other keys keep ns, so their records add to or replace entries of the present table.
    if (k8 == 1) st.data.ns = 0;
    bool echo = st.dtc.normal() && positive && st.klice.k11k > 2;
    if (echo) echoHeading(st, io);
    Refused refused;
    if (k8 != 10) recordLoop(st, io, k8 == 1 || k8 == 11 ? unit::table : unit::ctl, k8 >= 11, echo, refused);
    // Leaves the table file at its first record for the next call that reads it.
    io.rewind(unit::table);
    reportRefused(st, io, refused);
}

}  // namespace

void objects(State& st, rec::Files& io) {
    // Must be taken before the next line drops the sign: a negative key reads the same table
    // without the echo.
    bool positive = st.klice.k8k > 0;
    st.klice.k8k = std::abs(st.klice.k8k);
    if (st.klice.k8k != 0) readTable(st, io, positive);
    time& tm = st.time;
    tm.dat = (tm.geo - 2415020.3135) / 365.24219;
    // Starts from the catalogue positions aeq and deq each time, so repeated calls do not add up
    // precession. Numbers without a positive HD number are passed over, as the reader's known also
    // does.
    for (int l = 1; l <= st.data.ns; ++l)
        if (st.data.hd(l) > 0) radec(st.a(l), st.d(l), st.aeq(l), st.deq(l), tm.dat, st.eq(l));
}

void redefine(State& st, rec::Files& io) {
    static const Format fKey("(12I5,3I3,1X,5A2)");
    static const Format heading(
        "(/1X,'Following types of objects were re-defined:'//               2X,3HNo.,4X,'Star name',5X,2HHD,4X,'Type'/)");
    static const Format line("(1X,I4,2X,3A4,I8,I5,I7,2(F5.0,2F7.2),4F8.3)");
    static const Format f16(
        "(5X,'Error 16',3X,'Type of object',I6,' cannot be re-defined: running numbers go',"
        "' from 1 to',I5)");
    bool list = st.dtc.normal() && st.klice.k11k > 1;
    if (list) io.write(unit::list, heading, {});
    int l = 0, type = 0;
    while (true) {
        io.read(unit::ctl, fKey, {l, type});
        if (l == 0) return;
        // Comes before any indexing by l. The limit is st.no, not ns, so a number the table did
        // not fill is accepted too.
        if (l < 1 || l > st.no) {
            io.write(unit::list, f16, {l, st.no});
            continue;
        }
        // The new type decides whether programObjects transforms the object (3 or less) and
        // whether indx takes it as a comparison object.
        st.data.nt(l) = static_cast<std::int16_t>(type);
        if (list) io.write(unit::list, line, {l, st.hvz(l, 1), st.hvz(l, 2), st.hvz(l, 3), st.data.hd(l), type});
    }
}

}  // namespace korta
