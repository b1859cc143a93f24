#include "header.h"

#include <cmath>
#include <string>

#include "astro.h"
#include "calendar.h"
#include "messages.h"

namespace korta {

namespace {

using rec::Format;
using rec::Item;

// One row of the built-in observatory table.
struct Observatory {
    const char* name;
    double sirka;  // latitude, radians
    double delka;  // east longitude, fraction of a day
    double pcs;    // zone correction, hours
};

// Rows 11, 12 and 16 hold their latitudes as 32-bit values.
const Observatory observatories[20] = {
    {"  Hvar  ", 0.753982, 0.04568055, -1},
    {"  Brno  ", 0.8587747, 0.0460787, -1},
    {"Sk.Pleso", 0.8584984, 0.05623611, -1},
    {"Ondrejov", 0.8711035, 0.04106597, -1},
    {" Lowell ", 0.6145061, -0.3102431, 7},
    {"Kryoneri", 0.657407, 0.062847, -2},
    {"McDonald", 0.53532157, -0.2889491, 7},
    {"XingLong", 0.70499608, 0.3266, -8},
    {"Sarajevo", 0.7651951866, 0.0512298, -1},
    {"KPNO-0.4", 0.55777814, -0.3099861, 7},
    {"SAAO-0.5", -0.5651085376739502, 0.057811, -2},
    {"La Silla", -0.5105777978897095, -0.1964873935, 5},
    {"Mt.Kobau", 0.857248, -0.331944, 8},
    {"Hawaii  ", 0.346030916, -0.4318657, 10},
    {"Phoen-10", 0.55298818, -0.3079923, 7},
    {"Fairborn", 0.5478006601333618, -0.3074853, 7},
    {" APT-Van", 0.55298818, -0.3079923, 7},
    {"St.Lesna", 0.85787781, 0.0563642, -1},
    {"Abastum.", 0.728674962, 0.11875, -2},
    {"Toronto ", 0.762127, -0.2217593, 5},
};

// Values of the night parameter record that no night can have: a day outside
// its month, a date whose reduced Julian Dates the archive field F11.4 cannot
// hold (with 20 days' room for the times of its records, which lie within 10
// days of it), a time correction of more than a day, a negative integration time and
// a high voltage too large for the listing; each would make the reduction
// meaningless or never end.
void checkNight(State& st, rec::Files& io) {
    static const Format f17("(5X,'Error 17',3X,'Day',1PD11.3,' of the night date is outside 1 to',I3)");
    static const Format f18(
        "(5X,'Error 18',3X,'Year',I6,' of the night date gives Julian Dates that the archive cannot hold')");
    static const Format f19("(5X,'Error 19',3X,'Time correction CTIME',1PD11.3,' minutes is more than a day')");
    static const Format f4("(5X,'Error  4',3X,'Integration time TINT',1PD11.3,' is negative')");
    static const Format f20("(5X,'Error 20',3X,'High voltage',1PD11.3,' V is more than 99999 V')");
    int days = calendar::daysOf(st.me, st.lp);
    if (!(st.den >= 1 && std::trunc(st.den) <= days))
        refuse(io, unit::night, f17, {st.den, days}, "day of the night date outside its month");
    double reduced = gjd(st.den, st.me, st.lp) - 2400000;
    if (!(reduced > -99980 && reduced < 999980))
        refuse(io, unit::night, f18, {st.lp}, "year " + std::to_string(st.lp) + " beyond the archive's dates");
    if (!(std::abs(st.ctime) <= 1440))
        refuse(io, unit::night, f19, {st.ctime}, "time correction CTIME more than a day");
    if (!(st.tint >= 0)) refuse(io, unit::night, f4, {st.tint}, "negative integration time");
    if (!(std::abs(st.vn) <= 99999)) refuse(io, unit::night, f20, {st.vn}, "high voltage more than 99999 V");
}

// Observatory record of an observatory outside the built-in table.
void observatoryRecord(State& st, rec::Files& io) {
    static const Format fHours("(A10)");
    static const Format f("(7F10.5,A8)");
    rec::Text<10> hoursField;
    double h = 0, m = 0, s = 0, d = 0, dm = 0, ds = 0;
    io.read(unit::night, fHours, {hoursField});
    io.backspace(unit::night);
    io.read(unit::night, f, {h, m, s, d, dm, ds, st.pcs, st.dd});
    // The hours field gives its sign to the minutes and seconds, also as "-0."
    // (its leading sign: a minus in an exponent is no sign of the field).
    std::string_view hv = hoursField.view();
    std::size_t lead = hv.find_first_not_of(' ');
    double sign = lead != std::string_view::npos && hv[lead] == '-' ? -1 : 1;
    st.time.delka = sign * (std::abs(h) + std::abs(m) / 60 + std::abs(s) / 3600) / 24;
    st.sirka = (d + dm / 60 + ds / 3600) * radPerDegree;
    // A place on the Earth: at most a revolution of longitude and 90 degrees
    // of latitude, and a zone correction within a day.
    static const Format f5(
        "(5X,'Error  5',3X,'Observatory longitude',1PD11.3,' h or latitude',1PD11.3,"
        "' degrees is not on the Earth')");
    static const Format f6("(5X,'Error  6',3X,'Zone correction PAS',1PD11.3,' h of the observatory is more than a day')");
    double hours = st.time.delka * 24, degrees = st.sirka / radPerDegree;
    if (!(std::abs(hours) <= 24) || !(std::abs(degrees) <= 90))
        refuse(io, unit::night, f5, {hours, degrees}, "observatory not on the Earth");
    if (!(std::abs(st.pcs) <= 24))
        refuse(io, unit::night, f6, {st.pcs}, "zone correction of the observatory more than a day");
}

void observatory(State& st, rec::Files& io) {
    static const Format f13("(5X,'Error 13',3X,'Observatory number',I6,' is not defined')");
    if (st.nobs > 20) return observatoryRecord(st, io);
    if (st.nobs < 0)
        refuse(io, unit::night, f13, {st.nobs}, "observatory number " + std::to_string(st.nobs) + " is not defined");
    if (st.nobs == 0) st.nobs = 1;
    const Observatory& o = observatories[st.nobs - 1];
    st.dd.assign(o.name);
    st.pcs = o.pcs;
    st.time.delka = o.delka;
    st.sirka = o.sirka;
}

// "Date:" box: date of the evening and of the next day, and the titles.
void dateBox(State& st, rec::Files& io) {
    static const Format f(
        "(//15X,49(1Ho),15X/27X,                                            'Date:',I6,2H -,I3,2H -,F4.0,1H/,F3.0/                            80(1Ho)/10A8/80(1Ho))");
    int days = calendar::daysOf(st.me, st.lp);
    double q = st.den + 1;
    if (std::trunc(q) > days) q = 1;
    io.write(unit::list, f, {st.lp, st.me, st.den, q, Item::range(st.tex.at(1), 10)});
}

void observatoryLines(State& st, rec::Files& io) {
    static const Format fObs(
        "(32X,'Observatory ',A8/                                            28X,1Hh,7X,1Hm,23X,1Ho,7X,1H//                                    '  Geographic coordinates:',                                      I3,F8.3,2X,A4,' of Greenwich',I5,F8.3,A8/80(1H-))");
    static const Format fUt(
        "(5X,'Corrections to the U.T.:',3X,'U.T.(hours) =',                ' Local time + PAS + CTIME/60;'/15X,'PAS =',F9.4,                  ' hours   CTIME =',F10.3,' minutes'/80(1H=))");
    double delka = st.time.delka;
    double hours = std::abs(delka) * 24, wholeHours = std::trunc(hours);
    double degrees = std::abs(st.sirka) / radPerDegree, wholeDegrees = std::trunc(degrees);
    io.write(unit::list, fObs,
             {st.dd, tab::whole<int>(wholeHours, "longitude"), (hours - wholeHours) * 60, delka < 0 ? "west" : "east",
              tab::whole<int>(wholeDegrees, "latitude"), (degrees - wholeDegrees) * 60, st.sirka < 0 ? "  south " : "  north "});
    io.write(unit::list, fUt, {st.pcs, st.ctime});
}

void nightHeading(State& st, rec::Files& io) {
    if (st.klice.k11k > 0) {
        dateBox(st, io);
        keyOptionLine(st, io);
    }
    if (st.klice.k11k > 1) observatoryLines(st, io);
}

}  // namespace

void header1(State& st, rec::Files& io) {
    static const Format fTitles("(5A8,2X)");
    static const Format fNight("(F3.0,I3,I5,3I2,I3,4F10.5)");
    static const Format f11("(5X,'Error 11',3X,'Month',I6,' of the night date is outside 1 to 12')");
    static const Format f12("(5X,'Error 12',3X,'Number of passbands',I6,' is outside 0 to 4')");
    data& dt = st.data;
    int digits = 0, nobs2 = 0;
    io.read(unit::night, fTitles, {Item::range(st.tex.at(1), 10)});
    io.read(unit::night, fNight,
            {st.den, st.me, st.lp, dt.nc, st.nobs, digits, nobs2, st.ctime, st.vn, st.tint, dt.ave});
    if (st.me < 1 || st.me > 12)
        refuse(io, unit::night, f11, {st.me}, "month " + std::to_string(st.me) + " outside 1 to 12");
    if (dt.nc < 0 || dt.nc > 4)
        refuse(io, unit::night, f12, {dt.nc}, "number of passbands " + std::to_string(dt.nc) + " outside 0 to 4");
    checkNight(st, io);
    if (st.nobs < 0) st.nobs = nobs2;
    if (dt.nc == 0) dt.nc = 3;
    if (st.klice.k1k == 3) dt.nc = 1;
    st.dtc.hnl = st.vn > 0 ? 1 / (37.5 * st.vn) : 0;
    // A positive digits field replaces the 2 that the block has just set;
    // nothing reads mdig before the counting mode is set, after header2.
    if (digits > 0) st.mdig = digits;
}

void header2(State& st, rec::Files& io) {
    static const Format f14(
        "(5X,'Error 14',3X,'No night header has been read before this block (tens digit of',"
        "' key option 1 above 0)')");
    if (st.kl1 == 0) observatory(st, io);
    if (st.me < 1 || st.me > 12) refuse(io, unit::ctl, f14, {}, "a block keeps a night header, but none has been read");
    st.time.geo = gjd(st.den, st.me, st.lp);
    if (st.dtc.lists(st.klice)) nightHeading(st, io);
    st.data.pas = st.ctime / 60 + st.pcs;
    st.time.ss = std::sin(st.sirka);
    st.time.cs = std::cos(st.sirka);
}

}  // namespace korta
