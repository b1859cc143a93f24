// The sorted archive: its data lines (by HD number, within a star by reduced
// HJD), the archive summary record, one star index record per star and an
// optional unsorted part of further lines.
#pragma once
#include <string>
#include <string_view>

#include "records.h"
#include "text.h"

namespace arch {

// Archive kinds, as the summary record holds them.
inline constexpr int allSky = -1;
inline constexpr int differential = -2;

struct Summary {
    int kind = 0;
    int stars = 0;
    int records = 0;
    double first = 0;  // smallest reduced HJD
    double last = 0;   // largest reduced HJD
};

struct StarIndex {
    int hd = 0;
    double first = 0;  // reduced HJD of the star's first record
    double last = 0;   // and of its last
    int firstRecord = 0;
    int records = 0;
    rec::Text<12> name;
};

// What the next line of an archive is; the file is left before that line.
enum class Next { data, summary, end };

// The sorter's and re-formatter's way: the first blank-separated value of the
// next line holding one, read and stepped back over; a negative value is the
// summary record.
Next nextByValue(rec::Files& io, int u);

// The archive manager's way: columns 1-5 of the next line as an integer
// (blanks read as 0); a negative value is the summary record.
Next nextByKind(rec::Files& io, int u);

// The archive data record of ncol (3 or 4) passbands in fixed columns: HD
// number, reduced HJD, observer triple, night code, the passband values, air
// mass, air-mass difference and comparison HD number.
const rec::Format& dataRecord(int ncol);

// A data line as the sorter takes it: HD number, reduced HJD and the rest of
// the line (columns 19-84, blank-padded), copied as it stands.
void readData(rec::Files& io, int u, int& hd, double& hjd, rec::Text<66>& rest);
void writeData(rec::Files& io, int u, int hd, double hjd, const rec::Text<66>& rest);
void readSummary(rec::Files& io, int u, Summary& s);
void writeSummary(rec::Files& io, int u, const Summary& s);
bool readIndex(rec::Files& io, int u, StarIndex& x);
void writeIndex(rec::Files& io, int u, const StarIndex& x);

// The first consistency rule that the sorted archive in the named file
// breaks, described in a sentence; empty when the file is consistent.
std::string inconsistency(std::string_view file);

}  // namespace arch
