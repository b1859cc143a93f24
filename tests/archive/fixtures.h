// Small hand-made files for the nirvo tests: task records, tables of objects,
// sorted archives and the console lines of the archive test.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "filetext.h"
#include "runner.h"

namespace nirvotest {

using Lines = std::vector<std::string>;

using testrun::fileText;

inline Lines consoleOf(const testrun::Result& r) { return testrun::split(r.console); }

inline Lines joined(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline Lines operator+(Lines a, const Lines& b) { return joined(std::move(a), b); }

// n right-justified in w columns.
inline std::string col(long n, int w) {
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(w > static_cast<int>(s.size()) ? w - static_cast<int>(s.size()) : 0), ' ') + s;
}
inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
inline std::string blanks(std::size_t n) { return std::string(n, ' '); }
inline std::string pad(const std::string& s, std::size_t w) { return s.size() >= w ? s : s + std::string(w - s.size(), ' '); }

// s right-justified in w columns.
inline std::string rjust(const std::string& s, std::size_t w) { return s.size() >= w ? s : blanks(w - s.size()) + s; }

// A task record: regime, archive and output flags, the selection field (its
// five columns), the star field, then the days per mean, the lower and upper
// JD limits, the period and the epoch, each as typed in its field: eight
// columns for the days, ten for the others, right-justified.
inline std::string task(int regime, int in, int out, const std::string& selection = "    0",
                        const std::string& star = "", const std::string& p = "", const std::string& od = "",
                        const std::string& upper = "", const std::string& per = "", const std::string& t0 = "") {
    return col(regime, 5) + col(in, 5) + col(out, 5) + rjust(selection, 5) + pad(star, 12) + rjust(p, 8) +
           rjust(od, 10) + rjust(upper, 10) + rjust(per, 10) + rjust(t0, 10);
}

inline const std::string banner = " NIRVO rel. 9.2     April 26, 2016";

// The first console lines of a run with the control file "ctl", ncol
// passbands and the table of objects named.
inline Lines consoleStart(int ncol, const std::string& table) {
    return {" Input file of control records?", " ctl         ", " Number of colours processed :" + col(ncol, 12),
            " Input table of objects (standard values) : " + pad(table, 12)};
}

// A star field naming HD number n: "HD", two blanks and n in columns 25-32.
inline std::string hd(long n) { return "HD" + col(n, 10); }

// A table-of-objects line of the three-digit layout: running number, type 1,
// equinox 2000, a position, the catalogue values and the HD number and name.
inline std::string object(int no, const std::string& values, long hdNumber, const std::string& name) {
    return col(no, 3) + " 1 2000  1  2  3 +10  0  0" + values + col(hdNumber, 10) + pad(name, 12);
}
inline Lines twoStars() {
    return {object(1, "  8.000  0.500  0.100  0.000", 123, "STAR ONE"),
            object(2, "  9.000  0.600  0.200  0.000", 456, "STAR TWO"), "  0"};
}

// A data line of a sorted archive with three passbands: HD number, reduced
// HJD, observer triple, night code, values, air mass, difference, comparison.
inline std::string data(long hdNumber, const std::string& hjd) {
    return col(hdNumber, 7) + std::string(11 - hjd.size(), ' ') + hjd +
           "   1002003   10110  8.104  0.500  0.100 1.200  0.000      0       ";
}
inline std::string summary(int kind, int stars, int records, const std::string& first, const std::string& last) {
    return col(kind, 5) + col(stars, 7) + col(records, 10) + std::string(12 - first.size(), ' ') + first +
           std::string(12 - last.size(), ' ') + last;
}
inline std::string index(long hdNumber, const std::string& first, const std::string& last, int nm1, int nm2,
                         const std::string& name) {
    return col(hdNumber, 7) + std::string(12 - first.size(), ' ') + first + std::string(12 - last.size(), ' ') + last +
           col(nm1, 8) + col(nm2, 8) + pad(name, 12);
}
// Three data lines of two stars, a summary record with the numbers given
// and the first indexRecords of the two star index records.
inline Lines withSummary(int kind, int stars, int records, int indexRecords) {
    Lines a = {data(123, "57050.1000"), data(456, "57051.2000"), data(456, "57051.3000"),
               summary(kind, stars, records, "57050.1000", "57051.3000")};
    const Lines x = {index(123, "57050.1000", "57050.1000", 1, 1, "STAR ONE"),
                     index(456, "57051.2000", "57051.3000", 2, 2, "STAR TWO")};
    for (int k = 0; k < indexRecords; ++k) a.push_back(x[static_cast<std::size_t>(k)]);
    return a;
}
// A sorted archive whose summary counts one data record too few.
inline Lines shortSummary() { return withSummary(-1, 2, 2, 2); }

// The console lines of an archive whose count disagrees with its summary.
inline Lines disagreement(const std::string& name, int lines, int records) {
    return {"", "     Error in archive " + pad(name, 12) + " - disagreement in number     of data :" + col(lines, 10) +
                    col(records, 10),
            "", ""};
}

}  // namespace nirvotest
