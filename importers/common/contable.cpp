/*
 * Loads TAB.CON and turns object names into running numbers. Lookup reports each failure as 0,
 * which runningNumber turns into a stop.
 */
#include "contable.h"

namespace imp {

void readConTable(rec::Files& io, ConTable& t) {
    static const rec::Format entry("(A8,I8)");
    // The table may already be open, since openFiles opens one named to it before creating the
    // output.
    if (!io.isOpen(tableFile)) io.openExisting(tableFile, conTable);
    readNames(io, entry, conTable, t);
}

int lookup(const ConTable& t, const rec::Text<8>& object, int largest) {
    int i = entryOf(t, object);
    if (i == 0) return 0;
    // Only the first match counts: with largest 999, a first entry numbered 1000 gives 0 even if a
    // later duplicate has a valid number.
    return t.number(i) >= 1 && t.number(i) <= largest ? t.number(i) : 0;
}

const rec::Format& missingStar() {
    static const rec::Format line("(' Error: Star ',A8,' is missing in table of objects')");
    return line;
}

int runningNumber(rec::Files& io, int n, Missing where, const rec::Format& message, rec::Items items) {
    if (n != 0) return n;
    if (where == Missing::nightAndScreen) fatal(io, message, items);
    if (where == Missing::screen) {
        io.write(con::screen, message, items);
        stopWithoutNight(io);
    }
    io.write(nightFile, message, items);
    stopAtErrorLine(io);
}

}  // namespace imp
