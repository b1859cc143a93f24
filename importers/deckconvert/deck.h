// State of deckconvert carried through a deck: the deck's key options and
// date, the object translation table, the clock calibration of the night and
// the night serial; and the file numbers its four files are bound to.
#pragma once
#include <cstdint>
#include <string_view>

#include "prompts.h"
#include "records.h"
#include "table.h"
#include "text.h"

namespace deckconvert {

// File numbers, bound on first use to the command-line arguments in the
// order the files are first used: deck, night data, control records, table.
inline constexpr int tableFile = 1;
inline constexpr int deckFile = 2;
inline constexpr int controlFile = 3;
inline constexpr int screen = con::screen;  // the echo listing
inline constexpr int nightFile = 7;

// Capacities.
inline constexpr int entries = 100;  // translation entries; entry 100 is sky
inline constexpr int points = 100;   // calibration points of one segment
inline constexpr int segments = 20;  // calibration segments of one night
inline constexpr int maxGains = 24;  // gains of the three deck gain records

// The deck date record.
struct Date {
    double day = 0;
    int month = 0;
    rec::Text<5> year;
    int nc = 0;    // passband count
    int nobs = 0;  // observatory number
    int mdig = 0;  // digits of a deflection below its gain code
    int g = 0;     // gain count
};

// Clock calibration of the night: the points of the segment being read and
// the fitted lines y = a x + b of every segment read so far.
struct Calibration {
    tab::Vec<double, points> x;  // clock readings
    tab::Vec<double, points> y;  // local times, hours
    tab::Vec<std::int16_t, points> mark;
    int n = 0;
    tab::Vec<double, segments> a;
    tab::Vec<double, segments> b;
    int count = 0;  // segments fitted
};

struct State {
    tab::Vec<std::int16_t, 16> key;         // deck key options
    tab::Vec<std::int16_t, entries> tran;   // running number of each object index
    tab::Vec<std::int16_t, entries> known;  // 1 where a table has set the entry
    int serial = 0;                         // nights written so far
    Date date;
    int kc = 3;  // passband count as the reduction program takes the night
    Calibration cal;
    int segment = 1;  // segment of the observation being converted
};

// A deck the program cannot convert into records that the reduction program
// reads as they are meant: the reason on the screen, then stop code 13.
[[noreturn]] void refuse(rec::Files& io, std::string_view why);

// Whether v is written in a field Fw.d with all its d decimals, as a value
// of a record that the program refuses when it does not fit.
bool fitsWithAllDecimals(double v, int w, int d);

}  // namespace deckconvert
