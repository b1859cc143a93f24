/*
 * Moves the lines of the archives between files and fields. One format serves both the reader and
 * the writer of a record kind, so a line written here is read back by the same columns. The
 * next-line functions read a line and step back over it, so a caller can choose the matching
 * reader before taking the line.
 */
#include "archive_records.h"

#include <cstdlib>

namespace arch {

namespace {

const rec::Format dataLine("(I7,F11.4,A66)");
const rec::Format summaryRecord("(I5,I7,I10,2F12.4)");
const rec::Format indexRecord("(I7,2F12.4,2I8,A12)");
const rec::Format kindField("(I5)");

}  // namespace

const rec::Format summaryWithText("(I5,I7,I10,2F12.4,6A4)");
const rec::Format indexWithText("(I7,2F12.4,2I8,6A4)");

const rec::Format& dataRecord(int ncol) {
    static const rec::Format three("(I7,F11.4,I10,I8,3F7.3,F6.3,F7.3,I7)");
    static const rec::Format four("(I7,F11.4,I10,I8,4F7.3,F6.3,F7.3,I7)");
    return ncol == 4 ? four : three;
}

// Tests the fields in column order and stops at the first that fails. The widths repeat those in
// dataRecord and must change with them; v holds four values, so ncol may not exceed 4.
template <typename Real>
const char* recordMisfit(const DataFields<Real>& r, int ncol) {
    if (!rec::fitsInteger(r.hd, 7)) return "HD number (I7)";
    if (!rec::fitsFixed(r.hjd, 11, 4)) return "reduced HJD (F11.4)";
    if (!rec::fitsInteger(r.triple, 10)) return "observer triple (I10)";
    if (!rec::fitsInteger(r.code, 8)) return "night code (I8)";
    for (int p = 0; p < ncol; ++p)
        if (!rec::fitsFixed(r.v[p], 7, 3)) return "passband value (F7.3)";
    if (!rec::fitsFixed(r.x, 6, 3)) return "air mass (F6.3)";
    if (!rec::fitsFixed(r.dx, 7, 3)) return "air-mass difference (F7.3)";
    if (!rec::fitsInteger(r.comp, 7)) return "comparison HD number (I7)";
    return nullptr;
}

template const char* recordMisfit(const DataFields<float>& r, int ncol);
template const char* recordMisfit(const DataFields<double>& r, int ncol);

// Observatory 12, extinction digit 2 and key option 123 give 122123, which nightDigits splits
// again. This needs a key option within 0 to 999 and an extinction digit within 0 to 9; otherwise
// one part carries into the next.
int nightCode(int observatory, int extinction, int keyOption9) {
    return observatory * 10000 + extinction * 1000 + keyOption9;
}

int extinctionDigit(int kl6) {
    static const int digit[4] = {1, 0, 2, 3};
    if (kl6 >= 0 && kl6 <= 3) return digit[kl6];
    return std::abs(kl6) % 10;
}

int observerTriple(const Observers& o) { return o.o1 * 1000000 + o.o2 * 1000 + o.o3; }

Next nextByValue(rec::Files& io, int u) {
    double first = 0;
    if (!io.readFreeOrEnd(u, {first})) return Next::end;
    io.backspace(u);
    return first < 0 ? Next::summary : Next::data;
}

Next nextByKind(rec::Files& io, int u) {
    int kind = 0;
    // A data line has the first five columns of its I7 number here: 123456 is read as 1234, still
    // not negative.
    if (!io.readOrEnd(u, kindField, {kind})) return Next::end;
    io.backspace(u);
    return kind < 0 ? Next::summary : Next::data;
}

void readData(rec::Files& io, int u, int& hd, double& hjd, rec::Text<66>& rest) {
    io.read(u, dataLine, {hd, hjd, rest});
}

void writeData(rec::Files& io, int u, int hd, double hjd, const rec::Text<66>& rest) {
    io.write(u, dataLine, {hd, hjd, rest});
}

void readSummary(rec::Files& io, int u, Summary& s) {
    io.read(u, summaryRecord, {s.kind, s.stars, s.records, s.first, s.last});
}

void writeSummary(rec::Files& io, int u, const Summary& s) {
    io.write(u, summaryRecord, {s.kind, s.stars, s.records, s.first, s.last});
}

// False at the end of the file, where readSummary fails instead.
bool readIndex(rec::Files& io, int u, StarIndex& x) {
    return io.readOrEnd(u, indexRecord, {x.hd, x.first, x.last, x.firstRecord, x.records, x.name});
}

void writeIndex(rec::Files& io, int u, const StarIndex& x) {
    io.write(u, indexRecord, {x.hd, x.first, x.last, x.firstRecord, x.records, x.name});
}

}  // namespace arch
