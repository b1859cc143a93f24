// The records of the archives: the archive data record with the numbers
// packed into it (night code, observer triple) and the not-measured mark of
// its values, and the sorted archive: its data lines (by HD number, within a
// star by reduced HJD), the archive summary record, one star index record per
// star and an optional unsorted part of further lines.
#pragma once
#include <cmath>

#include "records.h"
#include "text.h"

namespace arch {

// Not-measured mark: a passband value of 99.999 or more in absolute value
// (or not a number) was not measured; writers put 99.999 in its place.
inline constexpr double notMeasured = 99.999;

inline bool measured(double v) { return std::isfinite(v) && std::abs(v) < notMeasured; }

// The value as an archive holds it: the value itself when measured, else the mark.
inline double marked(double v) { return measured(v) ? v : notMeasured; }

// The archive manager's clip of the values it lists and tabulates: a value
// beyond the mark in absolute value becomes the mark, while the mark itself
// keeps its sign (marked() gives 99.999 for -99.999).
inline double clipped(double v) { return std::abs(v) > notMeasured ? notMeasured : v; }

// The mark in single precision, as the archive manager's copy and content
// tasks hold it: their sums of values and their means are compared with it.
// It lies a little above 99.999 (at 99.99900055), so the two tests below
// differ from measured() and clipped() for values between the two.
inline constexpr float singleNotMeasured = static_cast<float>(notMeasured);
inline bool measuredSingle(double v) { return std::abs(v) < singleNotMeasured; }
inline double clippedSingle(double v) { return std::abs(v) > singleNotMeasured ? singleNotMeasured : v; }

// The archive data record of ncol (3 or 4) passbands in fixed columns: HD
// number, reduced HJD, observer triple, night code, the passband values, air
// mass, air-mass difference and comparison HD number.  Fewer passbands are
// written as three.
const rec::Format& dataRecord(int ncol);

// The fields of an archive data record as a program holds them, the passband
// values, air mass and air-mass difference in the precision Real of the
// program (float in the archive manager, which reads them so).
template <typename Real>
struct DataFields {
    int hd = 0;
    double hjd = 0;  // reduced HJD
    int triple = 0;  // observer triple
    int code = 0;    // night code
    Real v[4] = {0, 0, 0, 0};  // passband channels 1 to ncol
    Real x = 0, dx = 0;        // air mass, air-mass difference
    int comp = 0;              // comparison HD number
};

// The first field of the record of ncol (3 or 4) passbands that its columns
// cannot hold, named with its edit descriptor ("passband value (F7.3)"): the
// notation would write it as asterisks, which no reader of archives takes.
// nullptr when every field can.  For Real float and double.
template <typename Real>
const char* recordMisfit(const DataFields<Real>& r, int ncol);

// The grid of the reduced HJDs of the archive: the step of their F11.4 field.
inline constexpr double hjdStep = 0.0001;

// Night code: the observatory number times 10000, plus the extinction digit
// times 1000, plus key option 9 of the night as read, whose digits are, from
// the right, the quality, absolute-photometry and colour-system digits.
int nightCode(int observatory, int extinction, int keyOption9);

// The digits of a night code, taken apart by integer division.
struct NightDigits {
    int quality = 0;
    int absolute = 0;      // absolute-photometry digit
    int colourSystem = 0;  // colour-system digit
    int extinction = 0;
    int observatory = 0;   // all above the extinction digit
};
// Inline, as the listings take apart the night code of every record.
inline NightDigits nightDigits(int code) {
    NightDigits d;
    d.quality = code % 10;
    d.absolute = code / 10 % 10;
    d.colourSystem = code / 100 % 10;
    d.extinction = code / 1000 % 10;
    d.observatory = code / 10000;
    return d;
}

// The extinction digit of a night from the units digit of its key option 6:
// 0, 1, 2, 3 give 1, 0, 2, 3; a digit from 4 to 9 gives itself and a
// negative digit its absolute value.
int extinctionDigit(int kl6);

// Observer triple: the three observer numbers (0 to 999) of a night packed
// as o1 x 1000000 + o2 x 1000 + o3.
struct Observers {
    int o1 = 0, o2 = 0, o3 = 0;
};
int observerTriple(const Observers& o);
// Inline, as nightDigits.
inline Observers observersOf(int triple) {
    Observers o;
    o.o1 = triple / 1000000;
    o.o2 = (triple - 1000000 * o.o1) / 1000;
    o.o3 = triple - 1000000 * o.o1 - 1000 * o.o2;
    return o;
}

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

// A data line as the sorter takes it: HD number, reduced HJD and the rest of
// the line (columns 19-84, blank-padded), copied as it stands.
void readData(rec::Files& io, int u, int& hd, double& hjd, rec::Text<66>& rest);
void writeData(rec::Files& io, int u, int hd, double hjd, const rec::Text<66>& rest);
void readSummary(rec::Files& io, int u, Summary& s);
void writeSummary(rec::Files& io, int u, const Summary& s);
bool readIndex(rec::Files& io, int u, StarIndex& x);
void writeIndex(rec::Files& io, int u, const StarIndex& x);

// The archive summary record and the star index record as the archive
// manager reads and writes them: the numeric fields followed by text words of
// 4 characters (ncol + 2 of them are taken), from column 47 and 48 on.
extern const rec::Format summaryWithText;
extern const rec::Format indexWithText;

}  // namespace arch
