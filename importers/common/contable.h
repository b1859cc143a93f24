// Conversion tables of objects: object names as the raw files write them and
// the running numbers of the objects in the table of objects.  "TAB.CON" has
// 8-character names; other tables have names of their own length.
#pragma once
#include <cstdint>
#include <string_view>

#include "console.h"
#include "prompts.h"
#include "records.h"
#include "table.h"
#include "text.h"

namespace imp {

template <int W, int N>
struct NameTable {
    tab::Vec<rec::Text<W>, N> name;
    tab::Vec<std::int16_t, N> number;
    int n = 0;
};

using ConTable = NameTable<8, 200>;
inline constexpr std::string_view conTable = "TAB.CON";

// Reads a table of records "entry" (name, running number) from the table
// file to its end and closes it.  A table longer than its capacity ends the
// run with a message naming it (`what`) and stop code 13, leaving no night.
template <int W, int N>
void readNames(rec::Files& io, const rec::Format& entry, std::string_view what, NameTable<W, N>& t) {
    static const rec::Format full("(' Error: ',A,' holds more than',I4,' objects')");
    t.n = 0;
    rec::Text<W> name;
    std::int16_t number = 0;
    while (io.readOrEnd(tableFile, entry, {name, number})) {
        if (t.n == N) {
            io.write(con::screen, full, {what, N});
            stopWithoutNight(io);
        }
        ++t.n;
        t.name(t.n) = name;
        t.number(t.n) = number;
    }
    io.close(tableFile);
}

// The first entry whose name equals the object's, all its characters alike;
// 0 when there is none.
template <int W, int N>
int entryOf(const NameTable<W, N>& t, const rec::Text<W>& object) {
    for (int i = 1; i <= t.n; ++i)
        if (t.name(i) == object) return i;
    return 0;
}

// Reads "TAB.CON" to its end, opening it first unless it is open.
void readConTable(rec::Files& io, ConTable& t);

// The running number of the first entry whose name equals the object's, or
// 0 when there is none or when its number is below 1 or above largest (the
// largest the record's field takes): an object the night cannot name.
int lookup(const ConTable& t, const rec::Text<8>& object, int largest);

// The line that names an object TAB.CON does not hold.
const rec::Format& missingStar();

// Where the line on an object that the night cannot name goes, and so
// whether the night begun is kept; each ends the run with stop code 13.
enum class Missing {
    nightAndScreen,  // the night data file, then the screen; the night is kept
    night,           // the night data file alone; the night is kept
    screen,          // the screen alone; the night is not kept
};

// The running number n that a conversion table gives an object; 0, for an
// object it cannot name, ends the run with the line (`message` with its
// items) where `where` says.
int runningNumber(rec::Files& io, int n, Missing where, const rec::Format& message, rec::Items items);

}  // namespace imp
