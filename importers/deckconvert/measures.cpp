/*
 * Turns the deck's observations of one night into night-file records, along one of two paths
 * chosen by key option 5. Both read and echo their input, settle the object index, move to the
 * next calibration segment when flagged, then look up running number and local time before
 * writing. The translation table and fitted segments in State must be ready first. Input that
 * fails a check ends in refuse, which does not return.
 */
#include "measures.h"

#include <cstdio>
#include <string>

#include "observations.h"

namespace deckconvert {

namespace {

using rec::Format;

// A nonzero segment field, whatever its value, moves exactly one segment on. Testing before the
// step keeps st.segment on a fitted line: with count 3, a move from segment 3 is refused.
void nextSegment(State& st, rec::Files& io) {
    if (st.segment == st.cal.count)
        refuse(io, "An observation moves to calibration segment " + std::to_string(st.segment + 1) +
                       ", but the night has " + std::to_string(st.cal.count));
    ++st.segment;
}

// The local time of a clock reading on the line of the current segment.
imp::Clock localTime(State& st, rec::Files& io, double clock) {
    double t = st.cal.a(st.segment) * clock + st.cal.b(st.segment);
    imp::Clock c;
    // The negated test also catches a t that is not a number; clockTime alone would accept
    // negative hours above -100. Hours after midnight run past 24, so 25.5 becomes 25 h 30 min.
    if (!(t >= 0) || !imp::clockTime(t, c)) {
        char why[160];
        std::snprintf(why, sizeof why,
                      "The clock reading %.3f gives the local time %.3f h, which an observation record cannot hold",
                      clock, t);
        refuse(io, why);
    }
    return c;
}

int runningNumber(State& st, rec::Files& io, int index) {
    if (index < 1 || index > entries)
        refuse(io, "Object index " + std::to_string(index) + " is outside 1 to " + std::to_string(entries));
    // tran holds -1 both for sky and for an entry not set; only known tells them apart.
    if (st.known(index) == 0)
        refuse(io, "Object index " + std::to_string(index) + " has no entry in the translation table");
    return st.tran(index);
}

// Record layout 1: all passbands with their sky readings.  With four
// passbands the six values fill the four deflections and the first two of
// the four narrower sky fields; the deck has no sky readings for the other
// two.
void layout1Record(State& st, rec::Files& io, int n, const imp::Clock& c, const tab::Vec<double, 6>& v) {
    static const Format three("(I5,I3,I3,F9.5,6F10.3)");
    static const Format four("(I5,I3,I3,F9.5,4F10.3,4A5)");
    int deflections = st.kc == 4 ? 4 : 6;
    for (int i = 1; i <= deflections; ++i)
        if (!fitsWithAllDecimals(v(i), 10, 3))
            refuse(io, "A reading of the deck observation record is too wide for its field");
    if (st.kc != 4) {
        io.write(nightFile, three, {n, c.h, c.m, c.s, rec::Item::range(v.at(1), 6)});
        return;
    }
    tab::Vec<rec::Text<5>, 4> sky;
    for (int p = 1; p <= 4; ++p) {
        // Fields 1 and 2 take v(5) and v(6); fields 3 and 4 get zero.
        double o = p <= 2 ? v(4 + p) : 0.0;
        std::string field;
        if (!imp::fittedField(o, 5, 2, field))
            refuse(io, "A sky reading of the deck observation record is too wide for its field");
        sky(p).assign(field);
    }
    io.write(nightFile, four, {n, c.h, c.m, c.s, v(1), v(2), v(3), v(4), rec::Item::range(sky.at(1), 4)});
}

void layout1(State& st, rec::Files& io) {
    static const Format f("(I1,F9.3,6F10.4,I2,I3,I5)");
    static const Format echo("(5X,I11,F9.3,6F10.3,I2,I3,I5)");
    static const Format leftOut(
        "(5X,'Left out: a sky record; record layout 1 takes the sky readings in the star records')");
    std::int16_t end = 0;
    do {
        int code = 0, index = 0, newSegment = 0;
        double clock = 0;
        tab::Vec<double, 6> v;
        io.read(deckFile, f, {code, clock, rec::Item::range(v.at(1), 6), index, newSegment, end});
        io.write(screen, echo,
                 {code, clock, rec::Item::range(static_cast<const double*>(v.at(1)), 6), index, newSegment, end});
        // Code 5 with no index takes entry 2, a given index wins over a nonzero code, and code 0
        // takes entry 100 even when an index is given.
        if (code == 5) code = 2;
        if (index == 0) index = code;
        if (code == 0) index = entries;
        // Moved before localTime, so this record's own clock reading already uses the new line.
        if (newSegment != 0) nextSegment(st, io);
        int n = runningNumber(st, io, index);
        imp::Clock c = localTime(st, io, clock);
        if (n < 0) io.write(screen, leftOut, {});
        else layout1Record(st, io, n, c, v);
    } while (end == 0);
}

void layout2(State& st, rec::Files& io) {
    static const Format plus("(2(2F8.3,2I2,2I3,/),2F8.3,2I2,2I3,I5)");
    static const Format minus("(2(F10.5,F6.1,2I2,2I3,/),F10.5,F6.1,2I2,2I3,I5)");
    static const Format echo("(5X,F10.5,F9.2,2I2,2I3,I5)");
    static const imp::RateRecord record("(I1,I4,2I3,F9.5,F10.4)");
    const Format& f = st.key(5) > 0 ? plus : minus;
    std::int16_t end = 0;
    do {
        tab::Vec<double, 3> clock, value;
        tab::Vec<int, 3> band, code, index, newSegment;
        io.read(deckFile, f,
                {clock(1), value(1), band(1), code(1), index(1), newSegment(1), clock(2), value(2), band(2), code(2),
                 index(2), newSegment(2), clock(3), value(3), band(3), code(3), index(3), newSegment(3), end});
        // The second line's code is the fallback. The loop runs downwards so that the first
        // nonzero index wins: indexes 0, 7, 9 give object 7.
        int object = code(2) == 5 ? 2 : code(2);
        for (int l = 3; l >= 1; --l)
            if (index(l) != 0) object = index(l);
        for (int l = 1; l <= 3; ++l) {
            io.write(screen, echo, {clock(l), value(l), band(l), code(l), index(l), newSegment(l)});
            if (code(l) == 0) object = entries;
            if (newSegment(l) != 0) nextSegment(st, io);
            int n = runningNumber(st, io, object);
            if (band(l) < 1 || band(l) > st.kc)
                refuse(io, "Passband number " + std::to_string(band(l)) + " is outside 1 to " + std::to_string(st.kc));
            imp::Clock c = localTime(st, io, clock(l));
            // Unlike layout 1, n is not tested for sky here, so an entry of -1 is passed on to the
            // record.
            if (!record.write(io, nightFile, band(l), n, c, value(l)))
                refuse(io, "A value of the deck observation group is too wide for its field");
        }
    } while (end == 0);
}

}  // namespace

void observations(State& st, rec::Files& io) {
    // State outlives the night; without this reset a later night would start on the segment where
    // the previous one ended.
    st.segment = 1;
    if (st.key(5) == 0) layout1(st, io);
    else layout2(st, io);
}

}  // namespace deckconvert
