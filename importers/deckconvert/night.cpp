#include "night.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "calendar.h"
#include "calibration.h"
#include "console.h"
#include "measures.h"
#include "observations.h"

namespace deckconvert {

namespace {

using rec::Format;
using rec::Item;

const Format fKeys("(16I5)");
const Format fKeysEcho("(5X,16I5)");
const Format fText("(10A8)");
const Format fTextEcho("(5X,10A8)");
const Format fDate("(F3.0,I3,A5,3I2,I3)");
const Format fDateEcho("(5X,F3.0,I3,A5,3I2,I3)");
const Format fCoef("(8F10.4)");

using Words = tab::Vec<rec::Text<8>, 10>;

void banner(rec::Files& io) {
    static const Format f(
        "('1'///50X,24(2H* ),1H*/50X,1H*,47X,1H*/"
        "50X,1H*,3X,'P E L T R O  ',7X,'EC 1045 / ','FORTRAN IV G',2X,1H*/50X,1H*,47X,1H*/"
        "50X,1H*,3X,'R E L E A S E   3         18 FEBRUARY 1991',2X,1H*/50X,1H*,47X,1H*/"
        "50X,24(2H* ),1H*///)");
    io.write(screen, f, {});
}

// Key option 1 split as the reduction program decodes it; the tens digit
// between them is dropped (every block reads the header of its night).
struct First {
    int hundreds = 0;  // colour-system digit, counted only above 98
    int units = 0;
};

First decode(int k1) {
    First d;
    int rest = k1;
    if (k1 > 98) d.hundreds = k1 / 100, rest = k1 % 100;
    d.units = rest % 10;
    return d;
}

// Options whose meaning the records written cannot carry.
void checkKeys(State& st, rec::Files& io) {
    if (decode(st.key(1)).units == 5)
        refuse(io, "Key option 1 is " + std::to_string(st.key(1)) +
                       ": a block whose key option 1 ends in 5 ends a pass and cannot hold a night");
    int k5 = st.key(5);
    if (k5 < -1 || k5 > 1)
        refuse(io, "Key option 5 is " + std::to_string(k5) +
                       ": the deck's observations are read for key option 5 of 0, 1 or -1 only");
}

void checkDate(State& st, rec::Files& io) {
    Date& d = st.date;
    if (d.month < 1 || d.month > 12)
        refuse(io, "Month " + std::to_string(d.month) + " of the deck date is outside 1 to 12");
    long year = 0;
    try {
        year = rec::getInt(d.year.view());
    } catch (const rec::FieldError&) {
        refuse(io, "Year '" + std::string(d.year.view()) + "' of the deck date is not a number");
    }
    int days = calendar::daysOf(d.month, static_cast<int>(year));
    if (!(d.day >= 1 && std::trunc(d.day) <= days)) {
        char why[80];
        std::snprintf(why, sizeof why, "Day %g of the deck date is outside 1 to %d", d.day, days);
        refuse(io, why);
    }
    if (d.nc < 0 || d.nc > 4)
        refuse(io, "Passband count " + std::to_string(d.nc) + " of the deck date is outside 0 to 4");
    if (d.nobs < 0 || d.nobs > 20)
        refuse(io, "Observatory number " + std::to_string(d.nobs) +
                       " is outside 0 to 20: the night header would name no observatory of the built-in table");
    if (st.key(4) != 0) {
        if (d.g == 0) d.g = 16;
        if (d.g < 0 || d.g > maxGains)
            refuse(io, "Gain count " + std::to_string(d.g) + " is outside 1 to " + std::to_string(maxGains));
    }
    First k1 = decode(st.key(1));
    st.kc = k1.units == 3 ? 1 : d.nc == 0 ? 3 : d.nc;
}

// The key-option record of the night's block.  Its options agree with the
// records written: the night has a header of its own (tens digit 0), the
// gain count is the number of gains written, and the table of objects named
// in the control-file head is read in the first block only.
void keyOptionRecord(State& st, rec::Files& io) {
    static const Format f("(12I5,10X,I3,'/')");
    if (st.serial == 999) refuse(io, "The deck holds more than 999 nights");
    ++st.serial;
    bool first = st.serial == 1;
    First k1 = decode(st.key(1));
    int f1 = k1.hundreds * 100 + k1.units;
    int f4 = st.key(4) != 0 ? st.date.g : 0;
    io.write(controlFile, f,
             {f1, st.key(2), st.key(3), f4, st.key(5), st.key(6), 8, first ? 1 : 0, 2, st.key(10), first ? 11 : 0,
              first ? 12 : 0, st.serial});
}

// Every translation entry unknown, but for entry 100 (sky).
void unknownEntries(State& st) {
    st.tran.fill(-1);
    st.known.fill(0);
    st.known(entries) = 1;
}

// The next table of the translation table's file replaces the entries; the
// entries it does not set are unknown again, but for entry 100 (sky).
void translationTable(State& st, rec::Files& io) {
    static const Format echo("(16I5)");
    std::int16_t count = 0;
    io.read(tableFile, fKeys, {count});
    if (count > entries)
        refuse(io, "The translation table holds " + std::to_string(count) + " entries, more than " +
                       std::to_string(entries));
    unknownEntries(st);
    if (count > 0) {
        io.read(tableFile, fKeys, {Item::range(st.tran.at(1), count)});
        for (int k = 1; k <= count; ++k) {
            int n = st.tran(k);
            if (n != -1 && (n < 1 || n > 999))
                refuse(io, "Translation entry " + std::to_string(k) + " is " + std::to_string(n) +
                               ": a running number is 1 to 999, or -1 for sky");
            st.known(k) = 1;
        }
    }
    io.write(screen, echo, {Item::range(static_cast<const std::int16_t*>(st.tran.at(1)), entries)});
}

void objectList(rec::Files& io) {
    static const Format f("(I2,A6,9A8)");
    static const Format echo("(5X,I2,A6,9A8)");
    std::int16_t head = 0;
    io.read(deckFile, fKeys, {head});
    io.write(screen, fKeysEcho, {head});
    std::int16_t number = 0;
    do {
        rec::Text<6> name;
        tab::Vec<rec::Text<8>, 9> text;
        io.read(deckFile, f, {number, name, Item::range(text.at(1), 9)});
        io.write(screen, echo, {number, name, Item::range(static_cast<const rec::Text<8>*>(text.at(1)), 9)});
    } while (number != 0);
}

// A record of coefficients for the control-record file, refused when a value
// is too wide for its field.
void coefficients(rec::Files& io, const tab::Vec<double, 8>& c, const char* what) {
    for (int i = 1; i <= 8; ++i)
        if (!fitsWithAllDecimals(c(i), 10, 4))
            refuse(io, std::string("A value of the ") + what + " is too wide for its field");
    io.write(controlFile, fCoef, {Item::range(c.at(1), 8)});
}

// Zero colour coefficients, one record for each row the reduction program reads.
void colourCoefficients(State& st, rec::Files& io) {
    Words text;
    io.read(deckFile, fText, {Item::range(text.at(1), 10)});
    io.write(screen, fTextEcho, {Item::range(static_cast<const rec::Text<8>*>(text.at(1)), 10)});
    int rows = st.kc == 4 ? 4 : 3;
    for (int r = 1; r <= rows; ++r) io.write(controlFile, fCoef, {0.0});
}

// First-order coefficients of V, B-V and U-B become those of passband
// channels 1, 2 and 3.
void extinction(rec::Files& io) {
    static const Format echo("(5X,8F10.3)");
    tab::Vec<double, 8> c;
    io.read(deckFile, fCoef, {Item::range(c.at(1), 8)});
    io.write(screen, echo, {Item::range(static_cast<const double*>(c.at(1)), 8)});
    c(2) = c(1) + c(2);
    c(3) = c(2) + c(3);
    io.write(screen, echo, {Item::range(static_cast<const double*>(c.at(1)), 8)});
    coefficients(io, c, "extinction record");
}

void gains(State& st, rec::Files& io) {
    static const Format echo("(5X,8F10.5)");
    int g = st.date.g;
    int records = 1 + (g > 8 ? 1 : 0) + (g > 16 ? 1 : 0);
    for (int r = 1; r <= records; ++r) {
        tab::Vec<double, 8> u;
        io.read(deckFile, fCoef, {Item::range(u.at(1), 8)});
        io.write(screen, echo, {Item::range(static_cast<const double*>(u.at(1)), 8)});
        coefficients(io, u, "gain records");
    }
}

// The deck's redefinitions cannot be read as type-redefinition records: the
// screen shows them with the mark where they belong, and the block holds an
// empty group, its closing record alone, for the user to fill.
void redefinition(rec::Files& io) {
    static const Format mark("(5X,'POZOR, REDEFINICE ] ',10A8)");
    static const Format closing("(I5)");
    Words text;
    io.read(deckFile, fText, {Item::range(text.at(1), 10)});
    const rec::Text<8>* t = text.at(1);
    io.write(screen, fTextEcho, {Item::range(t, 10)});
    io.write(screen, mark, {Item::range(t, 10)});
    io.write(controlFile, closing, {0});
}

// The night parameter record: a first calibration point after midnight dates
// the night on the evening before the deck's date.
void nightParameters(State& st, rec::Files& io) {
    Date d = st.date;
    if (st.cal.y(1) >= 24) {
        d.day -= 1;
        if (d.day < 1) {
            int year = static_cast<int>(rec::getInt(d.year.view()));
            if (--d.month == 0) {
                d.month = 12;
                --year;
                std::string y;
                rec::putInt(y, 5, year);
                d.year.assign(y);
            }
            d.day += calendar::daysOf(d.month, year);
        }
    }
    rec::Items items = {d.day, d.month, d.year, d.nc, d.nobs, d.mdig, d.g};
    io.write(nightFile, fDate, items);
    io.write(screen, fDateEcho, items);
}

void calibrationSegments(State& st, rec::Files& io) {
    for (int seg = 1;; ++seg) {
        if (seg > segments) refuse(io, "The night has more than " + std::to_string(segments) + " calibration segments");
        int flag = readSegment(st, io);
        if (seg == 1) nightParameters(st, io);
        fitSegment(st, io, seg);
        if (flag > 0) return;
    }
}

// One night; false at the end of the deck.
bool night(State& st, rec::Files& io) {
    static const Format fTitles("(5A8,/,5A8)");
    if (!io.readOrEnd(deckFile, fKeys, {Item::range(st.key.at(1), 16)}) || st.key(1) < 0) return false;
    banner(io);
    io.write(screen, fKeysEcho, {Item::range(static_cast<const std::int16_t*>(st.key.at(1)), 16)});
    checkKeys(st, io);
    Words title;
    io.read(deckFile, fText, {Item::range(title.at(1), 10)});
    const rec::Text<8>* t = title.at(1);
    io.write(screen, fTextEcho, {Item::range(t, 10)});
    io.write(nightFile, fTitles, {Item::range(t, 10)});
    Date& d = st.date;
    io.read(deckFile, fDate, {d.day, d.month, d.year, d.nc, d.nobs, d.mdig, d.g});
    io.write(screen, fDateEcho, {d.day, d.month, d.year, d.nc, d.nobs, d.mdig, d.g});
    checkDate(st, io);
    keyOptionRecord(st, io);
    if (st.key(8) != 0) {
        translationTable(st, io);
        objectList(io);
    }
    if (st.key(2) != 0) colourCoefficients(st, io);
    if (st.key(3) != 0) extinction(io);
    if (st.key(4) != 0) gains(st, io);
    if (st.key(10) != 0) redefinition(io);
    calibrationSegments(st, io);
    observations(st, io);
    imp::endNight(io, nightFile);
    return true;
}

}  // namespace

void refuse(rec::Files& io, std::string_view why) {
    static const Format f("(5X,A)");
    io.write(screen, f, {why});
    // The night data file and the blocks stop midway: neither is left behind.
    imp::stopWithoutNight(io);
}

bool fitsWithAllDecimals(double v, int w, int d) { return imp::fittingDecimals(v, w, d) == d; }

void program(rec::Files& io) {
    State st;
    unknownEntries(st);
    while (night(st, io)) {
    }
    rec::stop(7);
}

}  // namespace deckconvert
