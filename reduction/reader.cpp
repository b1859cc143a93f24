#include "reader.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "deadtime.h"
#include "normal.h"

namespace korta {

namespace {

using rec::Format;
using rec::Item;

// The 30 two-character gain codes of layout 3, gains 1 to 30 in this order.
constexpr std::string_view gainCodes = "1A1B1C1D1E1F2A2B2C2D2E2F3A3B3C3D3E3F4A4B4C4D4E4F5A5B5C5D5E5F";

// Days from 0 h UT of the night's date beyond which a record's time is no
// time of the night (the clock times and corrections give at most a few).
constexpr double maxDays = 10;

// Marks an observation dropped during the night; the night's lists are
// closed up over such entries before the reader returns.
constexpr double dropped = -1.0e30;

// Codes of the messages that reject a record or drop an observation in the
// night's error block; codes 4 (unequal numbers) and 5 (no sky reading of a
// gain) only report.
enum Code : int {
    passed = 0,
    missingStar = 1,
    badGainCode = 2,
    highGain = 3,
    badColour = 6,
    notAboveSky = 7,    // star reading not above the sky reading of its record
    noGainFactor = 8,   // deflection mode without a gain factor for the gain
    noDeadTime = 9,     // a count beyond the reach of the dead-time correction
    droppedValue = 10,  // a stored reading not above its sky when converted
    leftPending = 11,   // a reading without sky reading at the end of the night
    skyUnused = 12,     // a sky reading with no star reading for it (key option 5 = -4)
    negativeCount = 13,  // counting mode: a count below 0, which has no true rate
    beyondNonLinear = 14,  // deflection mode: a reading that the non-linearity correction makes not positive
    farTime = 15,          // a time more than maxDays from 0 h UT of the night's date
};

// One observation record as read; d and o as decoded, raw as read.
struct Record {
    int p = 0;  // passband (layouts 2 and 5)
    int n = 0;  // running number
    double hh = 0, mm = 0, ss = 0;
    Vec<double, 4> d{}, o{}, raw{};
    Vec<rec::Text<2>, 4> code{};  // layout 3
    Vec<int, 4> icode{};          // layout 4
    Vec<int, 4> g{};              // gains after decoding
};

// Gain number of a two-character code of layout 3; 0 when it is none of them.
int codeNumber(const rec::Text<2>& code) {
    for (int k = 0; k < 30; ++k)
        if (gainCodes.substr(2 * k, 2) == code.view()) return k + 1;
    return 0;
}

// Whole part of a field read as a real, for the integer fields of the echo.
int whole(double x) { return static_cast<int>(std::clamp(std::trunc(x), -1.0e9, 1.0e9)); }

class Reader {
public:
    Reader(State& st, rec::Files& io);
    // Reads the next record; false at the end-of-night record.
    bool next(Record& r);
    void record(Record& r);
    void endOfNight();

private:
    State& st_;
    rec::Files& io_;
    data& dt_;
    int layout_;
    bool paired_;      // layouts 2 and 5: one passband per record, sky in records of their own
    bool deflection_;  // deflection mode (no dead-time coefficient)
    int k5k_;
    double p10_;  // 10^mdig, the weight of the gain code
    Mat<double, maxGain, 8> vo_{}, so_{};  // sky slots: (g, p) previous, (g, p + 4) latest
    // Star readings waiting for a sky reading, per gain and passband, in the
    // order read: first and last of each list (0: none); the lists run
    // through State::waitNext.  Gains of counts beyond the table's 32 wait in
    // list 33, which no sky reading converts.
    Mat<int, maxGain + 1, 4> waitFirst_{}, waitLast_{};
    bool blockOpen_ = false;
    bool anyDropped_ = false;
    int accepted_ = 0;
    double first_ = 0, latest_ = 0;
    int nsmin_ = 10000, nsmax_ = 0;
    int failGain_ = 0;  // the gain named by the message of noGainFactor

    void readLayout(Record& r);
    int gainOf(double x) const;
    int trueRate(double& c) const;
    bool pending(int i, int p) const { return st_.pend(i, p); }
    bool known(int n) const;
    int check(Record& r);
    int decodeGains(Record& r);
    double timeOf(const Record& r) const;
    void accept(double t);
    void singleRecord(const Record& r, double t);
    void pairedRecord(const Record& r, double t);
    int deflected(const Record& r, int p, double& m);
    int counted(const Record& r, int p, double t, double& m);
    int pairedStar(const Record& r, double t, double& m);
    void store(int p, int n, double t, double m, bool waiting);
    void await(int i, int p);
    void sky(const Record& r, int g, double R, double t);
    void convertLast(const Record& r, double R);
    void sweep(int p, int g);
    double skyAt(int g, int p, double x) const;
    void convert(int i, int p, int g, double r, double y);
    void drop(int i, int p, int code);
    void dropPending();
    void closeUp();
    bool countsDiffer() const;
    bool objectsDiffer() const;
    void openBlock();
    void message(int code, const Record& r);
    void reject(int code, const Record& r);
    void echo(const Record& r);
    [[noreturn]] void fatal(int n, double star, double sky, double t);
    [[noreturn]] void tooMany(int p);
};

// The rule that opens and closes the error block of a night.
const Format fRule("(/63(2H ?)/)");
const Format fLay1("(I1,I4,2F3.0,F9.6,6F10.0)");
const Format fLay1Four("(I1,I4,2F3.0,F9.6,4F10.0,4F5.0)");
const Format fLay3("(I3,2F3.0,3(1X,A2,F4.0),3F4.0)");
const Format fFirst("(I3)");
const Format fLay4("(I3,3F3.0,3(I2,F5.0),3F6.0)");
const Format fLay4Four("(I3,3F3.0,4(I2,F5.0),4F6.0)");
const Format fLay5("(I3,I5,2F3.0,F9.6,F11.0)");

Reader::Reader(State& st, rec::Files& io)
    : st_(st), io_(io), dt_(st.data), k5k_(st.klice.k5k), p10_(std::pow(10.0, st.mdig)) {
    const int k = std::abs(k5k_);
    layout_ = k <= 4 ? k + 1 : 1;  // larger values are read and handled as layout 1
    paired_ = layout_ == 2 || layout_ == 5;
    deflection_ = st.dtc.dtc == 0;
    st.unpaired = false;
    for (int p = 1; p <= dt_.nc; ++p) {
        dt_.nm(p) = 0;
        for (int n = 1; n <= dt_.ns; ++n) dt_.nh(n, p) = 0;
    }
    dt_.nmin = 999;
    dt_.nmax = 1;
}

void Reader::readLayout(Record& r) {
    const int nightFile = unit::night;
    const bool four = dt_.nc == 4;
    int unused = 0;
    switch (layout_) {
        case 1:
            io_.read(nightFile, four ? fLay1Four : fLay1,
                     {unused, r.n, r.hh, r.mm, r.ss, Item::range(r.d.at(1), four ? 4 : 3),
                      Item::range(r.o.at(1), four ? 4 : 3)});
            break;
        case 2: io_.read(nightFile, fLay1, {r.p, r.n, r.hh, r.mm, r.ss, r.d(1)}); break;
        case 3:
            io_.read(nightFile, fLay3,
                     {r.n, r.hh, r.mm, r.code(1), r.d(1), r.code(2), r.d(2), r.code(3), r.d(3),
                      Item::range(r.o.at(1), 3)});
            break;
        case 4:
            do io_.read(nightFile, fFirst, {r.n});
            while (r.n < 0);
            io_.backspace(nightFile);
            if (four)
                io_.read(nightFile, fLay4Four,
                         {r.n, r.hh, r.mm, r.ss, r.icode(1), r.d(1), r.icode(2), r.d(2), r.icode(3), r.d(3),
                          r.icode(4), r.d(4), Item::range(r.o.at(1), 4)});
            else
                io_.read(nightFile, fLay4,
                         {r.n, r.hh, r.mm, r.ss, r.icode(1), r.d(1), r.icode(2), r.d(2), r.icode(3), r.d(3),
                          Item::range(r.o.at(1), 3)});
            break;
        default:
            do io_.read(nightFile, fFirst, {r.p});
            while (r.p < 0);
            io_.backspace(nightFile);
            io_.read(nightFile, fLay5, {r.p, r.n, r.hh, r.mm, r.ss, r.d(1)});
            if (deflection_) r.d(1) += p10_;  // counts carry gain code 1
            break;
    }
    r.raw = r.d;
}

bool Reader::next(Record& r) {
    r = Record{};
    readLayout(r);
    if (paired_ && st_.klice.k1k == 1 && r.n > 0) {
        nsmin_ = std::min(nsmin_, r.n);
        nsmax_ = std::max(nsmax_, r.n);
    }
    return r.n != 0;
}

// Gain code of a value: the whole part of value / 10^mdig, kept within the
// range the checks can tell apart.
int Reader::gainOf(double x) const {
    return static_cast<int>(std::clamp(std::trunc(x / p10_), -1.0, maxGain + 1.0));
}

// An object of the table of objects; the bounds come first.
bool Reader::known(int n) const { return n >= 1 && n <= std::min(dt_.ns, maxObj) && dt_.hd(n) > 0; }

// The checks of a record in their order; the code that rejects it, or passed.
int Reader::check(Record& r) {
    if (paired_) {
        if (r.p < 1 || r.p > dt_.nc) return badColour;
        if (deflection_) {
            int g = gainOf(r.d(1));
            if (g <= 0) return badGainCode;
            if (g > dt_.nkal) return highGain;
        }
    }
    if (!(paired_ && r.n < 0) && !known(r.n)) return missingStar;
    if (!deflection_) {
        r.g.fill(1);
        return passed;
    }
    return decodeGains(r);
}

// Gain decoding of deflection mode.
int Reader::decodeGains(Record& r) {
    if (paired_) {
        if (r.n < 0) {
            r.g(1) = gainOf(r.d(1));
            r.d(1) -= r.g(1) * p10_;
        }
        return passed;
    }
    for (int p = 1; p <= dt_.nc; ++p) {
        int g = 0;
        if (layout_ == 1) g = gainOf(r.d(p));
        else if (layout_ == 4) g = std::clamp(r.icode(p), -1, maxGain) + 1;
        else g = codeNumber(r.code(p));
        if (g <= 0) return badGainCode;
        if (g > dt_.nkal) return highGain;
        if (layout_ == 1) r.d(p) -= g * p10_;
        r.g(p) = g;
    }
    return passed;
}

// The 15-hour rule: local clock hours below 15 belong to the next morning.
double Reader::timeOf(const Record& r) const {
    double h = r.hh < 15 ? r.hh + 24 : r.hh;
    return (h + r.mm / 60 + r.ss / 3600 + dt_.pas) / 24;
}

void Reader::accept(double t) {
    if (++accepted_ == 1) first_ = t;
    latest_ = t;
}

void Reader::record(Record& r) {
    if (st_.dtc.skips(st_.klice)) return;
    int code = check(r);
    if (code != passed) return reject(code, r);
    double t = timeOf(r);
    if (!(std::abs(t) <= maxDays)) return reject(farTime, r);
    if (paired_) pairedRecord(r, t);
    else singleRecord(r, t);
}

// A star record of layouts 1, 3 and 4: every passband of the night at once.
void Reader::singleRecord(const Record& r, double t) {
    Vec<double, 4> m{};
    for (int p = 1; p <= dt_.nc; ++p) {
        int code = deflection_ ? deflected(r, p, m(p)) : counted(r, p, t, m(p));
        if (code != passed) return reject(code, r);
    }
    accept(t);
    for (int p = 1; p <= dt_.nc; ++p) store(p, r.n, t, m(p), false);
}

// Deflection-mode magnitude of passband p: gain factor, non-linearity, sky.
int Reader::deflected(const Record& r, int p, double& m) {
    double f = dt_.ui(r.g(p));
    if (f == 0) {
        failGain_ = r.g(p);
        return noGainFactor;
    }
    const double hnl = st_.dtc.hnl;
    double x0 = r.d(p) * f, x = x0 * (1 - hnl * x0);
    double y0 = r.o(p) * f, y = y0 * (1 - hnl * y0);
    // From 1 / hnl on the correction turns a reading to 0 or below: no magnitude.
    if ((x0 > 0 && !(x > 0)) || (y0 > 0 && !(y > 0))) return beyondNonLinear;
    if (!(x - y > 0)) return notAboveSky;
    m = 11.0 - 2.5 * std::log10(x - y);
    return passed;
}

// Counting mode: the count c replaced by its true rate; negativeCount for a
// count below 0, noDeadTime for one the dead-time correction cannot reach.
int Reader::trueRate(double& c) const {
    if (c < 0) return negativeCount;
    if (!dtime::dead(c, st_.dtc.dtc)) return noDeadTime;
    return passed;
}

// Counting-mode magnitude of passband p of a record with its own sky.
int Reader::counted(const Record& r, int p, double t, double& m) {
    double c = r.d(p);
    // A negative sky count, where the sky is subtracted (key option 5 not
    // below 0), refuses the record before the star count is corrected.
    if (k5k_ >= 0 && r.o(p) < 0) return negativeCount;
    if (int code = trueRate(c); code != passed) return code;
    if (k5k_ < 0) {
        if (!(c > 0)) fatal(r.n, c, r.o(p), t);
        m = 19.0 - 2.5 * std::log10(c);
        return passed;
    }
    double o = r.o(p);
    if (int code = trueRate(o); code != passed) return code;
    if (!(c > o)) fatal(r.n, c, o, t);
    m = dt_.u(1) - 2.5 * std::log10(c - o) + 11.0;
    return passed;
}

// A record of layouts 2 and 5: a star reading or a sky reading of one passband.
void Reader::pairedRecord(const Record& r, double t) {
    if (r.n < 0) {
        double R = r.d(1);
        if (!deflection_) {
            if (int code = trueRate(R); code != passed) return reject(code, r);
        }
        accept(t);
        return sky(r, deflection_ ? r.g(1) : 1, R, t);
    }
    double m = 0;
    int code = pairedStar(r, t, m);
    if (code != passed) return reject(code, r);
    accept(t);
    store(r.p, r.n, t, m, deflection_ || k5k_ >= 0);
}

// The value stored for a star reading of layouts 2 and 5: pending, or in
// counting mode without sky subtraction a magnitude.
int Reader::pairedStar(const Record& r, double t, double& m) {
    double c = r.d(1);
    if (deflection_) {
        if (!(c - gainOf(c) * p10_ > 0)) return notAboveSky;
        m = c;
        return passed;
    }
    if (int code = trueRate(c); code != passed) return code;
    if (k5k_ < 0) {
        if (!(c > 0)) fatal(r.n, c, 0.0, t);
        m = 19.0 - 2.5 * std::log10(c);
        return passed;
    }
    if (!(c > 0)) return notAboveSky;
    m = c + p10_;
    return passed;
}

void Reader::store(int p, int n, double t, double m, bool waiting) {
    int i = dt_.nm(p) + 1;
    if (i > maxObs) tooMany(p);
    dt_.nm(p) = i;
    dt_.nk(i, p) = n;
    dt_.nh(n, p) += 1;
    dt_.s(i, p) = t;
    dt_.v(i, p) = m;
    st_.pend(i, p) = waiting;
    if (waiting) await(i, p);
    dt_.nmin = std::min(dt_.nmin, n);
    dt_.nmax = std::max(dt_.nmax, n);
}

// Puts observation i of passband p at the end of the list of its gain.
void Reader::await(int i, int p) {
    const int g = gainOf(dt_.v(i, p));
    if (g < 1) return;  // no sky reading converts it; it is dropped at the end of the night
    st_.waitNext(i, p) = 0;
    int& last = waitLast_(g, p);
    if (last == 0) waitFirst_(g, p) = i;
    else st_.waitNext(last, p) = i;
    last = i;
}

// A sky reading R of gain g at time t in the record's passband.
void Reader::sky(const Record& r, int g, double R, double t) {
    const int p = r.p;
    vo_(g, p + 4) = R;
    so_(g, p + 4) = t;
    if (vo_(g, p) == 0 || std::fabs(so_(g, p) - t) >= 0.08) {
        vo_(g, p) = R;
        so_(g, p) = t;
    }
    if (k5k_ == -4) return convertLast(r, R);
    sweep(p, g);
    vo_(g, p) = vo_(g, p + 4);
    so_(g, p) = so_(g, p + 4);
}

// Key option 5 = -4: the sky reading belongs to the last star reading of its passband.
void Reader::convertLast(const Record& r, double R) {
    const int p = r.p;
    const int i = dt_.nm(p);
    if (i == 0 || !pending(i, p)) {
        // Counting mode converts its star counts at once and uses no sky.
        if (deflection_) {
            message(skyUnused, r);
            echo(r);
        }
        return;
    }
    int g = gainOf(dt_.v(i, p));
    convert(i, p, g, dt_.v(i, p) - g * p10_, R);
}

// Converts the pending readings of gain g in passband p with the sky slots of
// (g, p), in the order read; each reading is passed once, so the work of a
// night is linear in its records.  Readings converted otherwise (key option
// 5 = -4) leave the list here.
void Reader::sweep(int p, int g) {
    int& first = waitFirst_(g, p);
    for (; first != 0; first = st_.waitNext(first, p)) {
        const int i = first;
        if (!pending(i, p)) continue;
        double y = 0;
        if (k5k_ >= 0) {
            if (vo_(g, p + 4) == 0) {
                openBlock();
                static const Format f(
                    "(7X,'NO SKY DEFLECTION AVAILABLE FOR GAIN',I3,                     ' IN COLOUR',I2)");
                io_.write(unit::list, f, {g, p});
                return;
            }
            y = skyAt(g, p, dt_.s(i, p));
        }
        convert(i, p, g, dt_.v(i, p) - g * p10_, y);
    }
    waitLast_(g, p) = 0;
}

// Sky of (g, p) at time x: between the previous and the latest reading, no extrapolation.
double Reader::skyAt(int g, int p, double x) const {
    double x1 = so_(g, p), y1 = vo_(g, p), x2 = so_(g, p + 4), y2 = vo_(g, p + 4);
    if (x <= x1) return y1;
    if (x > x2) return y2;
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

void Reader::convert(int i, int p, int g, double r, double y) {
    if (!(r - y > 0)) return drop(i, p, droppedValue);
    dt_.v(i, p) = dt_.u(g) - 2.5 * std::log10(r - y) + 11.0;
    st_.pend(i, p) = false;
}

// Reports observation i of passband p in the error block and marks it dropped.
void Reader::drop(int i, int p, int code) {
    static const Format below(
        "(7X,'STAR NO.',I4,' IN COLOUR',I2,' AT',F10.5,' NOT ABOVE SKY, DROPPED')");
    static const Format without(
        "(7X,'STAR NO.',I4,' IN COLOUR',I2,' AT',F10.5,' WITHOUT SKY READING, DROPPED')");
    openBlock();
    io_.write(unit::list, code == droppedValue ? below : without, {dt_.nk(i, p), p, dt_.s(i, p)});
    dt_.v(i, p) = dropped;
    st_.pend(i, p) = false;
    anyDropped_ = true;
}

void Reader::dropPending() {
    for (int p = 1; p <= dt_.nc; ++p)
        for (int i = 1; i <= dt_.nm(p); ++i)
            if (pending(i, p)) drop(i, p, leftPending);
}

// Closes the passband lists up over the dropped observations.
void Reader::closeUp() {
    for (int p = 1; p <= dt_.nc; ++p) {
        int j = 0;
        for (int i = 1; i <= dt_.nm(p); ++i) {
            if (dt_.v(i, p) == dropped) {
                dt_.nh(dt_.nk(i, p), p) -= 1;
                continue;
            }
            ++j;
            dt_.nk(j, p) = dt_.nk(i, p);
            dt_.s(j, p) = dt_.s(i, p);
            dt_.v(j, p) = dt_.v(i, p);
        }
        dt_.nm(p) = j;
    }
}

bool Reader::countsDiffer() const {
    for (int p = 2; p <= dt_.nc; ++p)
        if (dt_.nm(p) != dt_.nm(p - 1)) return true;
    return false;
}

// Lists of equal length whose entries at one place name different objects.
bool Reader::objectsDiffer() const {
    for (int p = 2; p <= dt_.nc; ++p)
        for (int i = 1; i <= dt_.nm(p); ++i)
            if (dt_.nk(i, p) != dt_.nk(i, 1)) return true;
    return false;
}

void Reader::endOfNight() {
    const bool averaging = st_.klice.k1k == 1;
    if (paired_ && k5k_ != -4 && (k5k_ >= 0 || deflection_))
        for (int p = 1; p <= dt_.nc; ++p)
            for (int g = 1; g <= dt_.nkal; ++g) sweep(p, g);
    if (paired_) dropPending();
    if (anyDropped_) closeUp();
    // Later routines pair the passbands by index: unequal lists, or lists
    // naming different objects at one place, cannot be reduced.
    if (paired_ && dt_.nc > 1 && !averaging && countsDiffer()) {
        static const Format f(
            "(7X,'UNEQUAL NUMBER OF OBSERVATIONS IN V(',I3,'), B(',I3,          '), U(',I3,') AND W(',I3,1H))");
        Vec<int, 4> n{};
        for (int p = 1; p <= dt_.nc; ++p) n(p) = dt_.nm(p);
        openBlock();
        io_.write(unit::list, f, {Item::range(n.at(1), 4)});
        st_.unpaired = true;
    } else if (paired_ && !averaging) {
        st_.unpaired = objectsDiffer();
    }
    if (accepted_ > 0) dt_.stred = (first_ + latest_) * 0.5;
    if (blockOpen_) {
        io_.write(unit::list, fRule, {});
    }
    if (st_.unpaired) {
        static const Format f(
            "(5X,'Error 33',3X,'The passbands cannot be paired: the night is not reduced')");
        io_.write(unit::list, f, {});
        for (int p = 1; p <= dt_.nc; ++p) dt_.nm(p) = 0;
    }
    if (averaging && dt_.nc > 1) normalPoints(st_, io_, nsmin_, nsmax_);
}

void Reader::openBlock() {
    if (blockOpen_) return;
    static const Format f("(5X,'ERROR  2',3X,'INPUT DATA SYNTAX ERRORS:')");
    io_.write(unit::list, fRule, {});
    io_.write(unit::list, f, {});
    blockOpen_ = true;
}

void Reader::message(int code, const Record& r) {
    static const Format star(
        "(7X,'STAR NO.',I4,', MISSING IN THE TABLE OF OBJECTS,',            ' IN RECORD')");
    static const Format gainCode("(7X,'INADMISSIBLE GAIN CODE IN RECORD')");
    static const Format high(
        "(7X,'TOO HIGH GAIN, NOT AVAILABLE IN TABLE OF GAINS,',             ' IN RECORD')");
    static const Format colour("(7X,'INADMISSIBLE COLOUR CODED IN RECORD')");
    static const Format belowSky("(7X,'STAR READING NOT ABOVE SKY READING, IN RECORD')");
    static const Format factor("(7X,'NO VALUE FOR GAIN',I3,' IN TABLE OF GAINS, IN RECORD')");
    static const Format deadTime("(7X,'COUNT TOO HIGH FOR DEAD-TIME CORRECTION, IN RECORD')");
    static const Format unused("(7X,'SKY READING WITHOUT STAR READING TO CORRECT, IN RECORD')");
    static const Format negative("(7X,'NEGATIVE COUNT, IN RECORD')");
    static const Format nonLinear("(7X,'READING BEYOND THE NON-LINEARITY CORRECTION, IN RECORD')");
    static const Format far("(7X,'TIME MORE THAN 10 DAYS FROM THE NIGHT DATE, IN RECORD')");
    openBlock();
    rec::Files& io = io_;
    switch (code) {
        case missingStar: io.write(unit::list, star, {r.n}); break;
        case badGainCode: io.write(unit::list, gainCode, {}); break;
        case highGain: io.write(unit::list, high, {}); break;
        case badColour: io.write(unit::list, colour, {}); break;
        case notAboveSky: io.write(unit::list, belowSky, {}); break;
        case noGainFactor: io.write(unit::list, factor, {failGain_}); break;
        case noDeadTime: io.write(unit::list, deadTime, {}); break;
        case negativeCount: io.write(unit::list, negative, {}); break;
        case beyondNonLinear: io.write(unit::list, nonLinear, {}); break;
        case farTime: io.write(unit::list, far, {}); break;
        default: io.write(unit::list, unused, {}); break;
    }
}

// A rejected record: its message and its echo; nothing of it is stored.
void Reader::reject(int code, const Record& r) {
    message(code, r);
    echo(r);
}

// The record's fields as read, on the message line (layouts 2, 3, 5) or below it.
void Reader::echo(const Record& r) {
    static const Format single("(9X,3I3,F9.5,6F15.4)");
    static const Format lay2("(1H+,67X,I1,I4,2I3,F9.5,F15.4)");
    static const Format lay5("(1H+,67X,I3,I5,2I3,F9.5,F15.4)");
    static const Format lay3("(1H+,67X,3I3,3(1X,A2,F5.0),3F5.0)");
    const int h = whole(r.hh), m = whole(r.mm);
    switch (layout_) {
        case 2: io_.write(unit::list, lay2, {r.p, r.n, h, m, r.ss, r.raw(1)}); break;
        case 5: io_.write(unit::list, lay5, {r.p, r.n, h, m, r.ss, r.raw(1)}); break;
        case 3:
            io_.write(unit::list, lay3,
                      {r.n, h, m, r.code(1), r.raw(1), r.code(2), r.raw(2), r.code(3), r.raw(3),
                       Item::range(r.o.at(1), 3)});
            break;
        default:
            io_.write(unit::list, single,
                      {r.n, h, m, r.ss, Item::range(r.raw.at(1), 3), Item::range(r.o.at(1), 3)});
            break;
    }
}

// Counting mode: a star count not above its sky ends the run.
void Reader::fatal(int n, double star, double sky, double t) {
    static const Format f(
        "(7X,'Deflection of star',I4,' of',F15.5/                           7X,'is smaller than sky reading of',F15.5/                        7X,'at',F15.6)");
    io_.write(unit::list, f, {n, star, sky, t});
    rec::stop(1313);
}

void Reader::tooMany(int p) {
    static const Format f("(5X,'Error 31',3X,'More than',I7,' observations in passband',I2,' in one night')");
    io_.write(unit::list, f, {maxObs, p});
    rec::stop(13);
}

}  // namespace

void databc(State& st, rec::Files& io) {
    Reader reader(st, io);
    Record r;
    while (reader.next(r)) reader.record(r);
    reader.endOfNight();
}

}  // namespace korta
