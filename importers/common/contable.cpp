#include "contable.h"

#include "console.h"

namespace imp {

void readConTable(rec::Files& io, ConTable& t) {
    static const rec::Format entry("(A8,I8)");
    static const rec::Format full("(' Error: TAB.CON holds more than',I4,' objects')");
    io.openExisting(tableFile, "TAB.CON");
    t.n = 0;
    rec::Text<8> name;
    std::int16_t number = 0;
    while (io.readOrEnd(tableFile, entry, {name, number})) {
        if (t.n == ConTable::capacity) {
            io.write(screen, full, {ConTable::capacity});
            rec::stop(13);
        }
        ++t.n;
        t.name(t.n) = name;
        t.number(t.n) = number;
    }
    io.close(tableFile);
}

int lookup(const ConTable& t, const rec::Text<8>& object, int largest) {
    for (int i = 1; i <= t.n; ++i) {
        if (t.name(i) == object) return t.number(i) >= 1 && t.number(i) <= largest ? t.number(i) : 0;
    }
    return 0;
}

}  // namespace imp
