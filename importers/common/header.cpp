/*
 * Asks for the night's details and writes the header as the answers arrive, so the order of the
 * questions fixes the order of the records: title, comment, then parameters. The variant's
 * callbacks run between these steps and can change the night's values before the next record uses
 * them. The date question repeats until badDate accepts the answer.
 */
#include "header.h"

#include <string>

#include "calendar.h"
#include "console.h"

namespace imp {

bool badDate(rec::Files& io, double day, int month, int year) {
    static const rec::Format badMonth("(' Error: the month must be 1 to 12')");
    static const rec::Format badYear("(' Error: the year must be -9999 to 99999')");
    static const rec::Format badDay("(' Error: the day, rounded to a whole day, must be 1 to',I3,' in that month')");
    if (month < 1 || month > 12) {
        io.write(con::screen, badMonth, {});
        return true;
    }
    // The sign takes one of the five columns, so -9999 fits but -10000 does not.
    if (!rec::fitsInteger(year, 5)) {
        io.write(con::screen, badYear, {});
        return true;
    }
    // The day as its field F3.0 writes it: rounded to a whole day.
    double written = 0.0;
    // A day too wide for the field leaves 0 here and is refused below. Otherwise the rounded text
    // is judged: 31.4 is written as 31 and passes in a 31-day month, 31.6 becomes 32 and fails.
    if (rec::fitsFixed(day, 3, 0)) {
        std::string field;
        rec::putFixed(field, 3, 0, day, 0);
        written = rec::getReal(field, 0, 0);
    }
    // Month and year have passed their checks by now, so the length of the month is asked only for
    // valid values.
    int days = calendar::daysOf(month, year);
    if (written < 1 || written > days) {
        io.write(con::screen, badDay, {days});
        return true;
    }
    return false;
}

void nightHeader(rec::Files& io, const HeaderVariant& v, Night& night) {
    static const rec::Format wholeLine("(A)");
    static const rec::Format comment("(5A8)");
    con::ask(io, "Night No.? (max. 6 characters, e.g.: 25/92)");
    io.read(con::keyboard, wholeLine, {night.number});
    con::ask(io, "Observer? (max. 8 characters)");
    io.read(con::keyboard, wholeLine, {night.observer});
    // Runs before the title is written, so a voltage asked for here can appear in it.
    if (v.afterObserver) v.afterObserver(io, night);
    for (int u : {nightFile, con::screen}) {
        if (v.voltageInTitle) io.write(u, *v.title, {night.number, night.observer, night.voltage});
        else io.write(u, *v.title, {night.number, night.observer});
    }
    con::ask(io, v.commentPrompt);
    con::ask(io, "<                                     >");
    io.read(con::keyboard, comment, {rec::Item::range(night.comment, 5)});
    io.write(nightFile, comment, {rec::Item::range(static_cast<const rec::Text<8>*>(night.comment), 5)});
    do {
        con::ask(io, v.datePrompt);
        io.readFree(con::keyboard, {night.day, night.month, night.year});
    } while (badDate(io, night.day, night.month, night.year));
    // Runs once the date is accepted; a date changed here would not be checked again before it is
    // written.
    if (v.afterDate) v.afterDate(io, night);
    io.write(nightFile, *v.parameters, {night.day, night.month, night.year});
}

}  // namespace imp
