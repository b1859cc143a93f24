// Hand-made sorted archives and tables of objects for the tests of the copy
// and content tasks, with the task records and console lines around them.
#pragma once
#include <string>
#include <vector>

#include "fixtures.h"

namespace copytest {

using nirvotest::col;
using nirvotest::Lines;
using nirvotest::pad;

using nirvotest::blanks;
using nirvotest::task;

// The end record of a table of objects as the content task writes it back:
// zeros in a running number of `width` columns, the type, the catalogue
// values and the HD number.
inline std::string zeroEnd(int width) {
    return col(0, width) + " 0" + blanks(24) + "  0.000  0.000  0.000  0.000         0" + blanks(12);
}

using nirvotest::banner;
using nirvotest::consoleStart;
using nirvotest::operator+;
const Lines stop777 = {"STOP 777"};

// The archive test's line for an archive followed by n not sorted records.
inline Lines followedBy(const std::string& archive, int n) {
    return {"", " Sorted part of archive  " + pad(archive, 12) + " is followed by " + col(n, 7) + " not sorted data",
            "", ""};
}
inline Lines notInTable(int hd) { return {"", "", "     Star HD" + col(hd, 7) + " not found in the table", "", ""}; }

// The all-sky archive "arch" of three passbands: five stars of the sorted
// part, as the sorter writes them (84 columns), star HD 1004 missing from
// the table, then two records of an unsorted part.  Night codes: station
// 1 or 2, colour-system and absolute-photometry digits and quality digits
// 0 to 3 and 5.
const Lines sky = {
    "   1001 51234.5678   1002000   10010 10.000 10.600 11.100 1.011  0.000      0",
    "   1001 51235.4000   3004005   10112 10.200 10.700 11.300 1.102  0.000      0",
    "   1001 51236.3000   1002000   20113 10.400 10.900 99.999 1.213  0.000      0",
    "   1002 51235.4100   1002000   10011  8.123  8.765  9.001 1.324  0.000      0",
    "   1003 51235.4200   1002000   10112  9.000  9.500 99.999 1.435  0.000      0",
    "   1003 51236.3100   1002000   20112  9.100  9.700 99.999 1.546  0.000      0",
    "   1004 51235.5000   1002000   10112  7.000  7.500  8.000 1.657  0.000      0",
    "   1005 51234.5000   1002000   10115  6.000  6.200  6.300 1.768  0.000      0",
    "   1005 51236.5000   1002000   10100  6.100  6.300  6.500 1.879  0.000      0",
};
const Lines skyUnsorted = {
    "   1001 51237.1000   1002000   10112 10.100 10.600 11.200 1.990  0.000      0",
    "   1002 51230.0000   1002000   20113  8.200  8.800  9.100 2.101  0.000      0",
};
inline Lines skyArchive() {
    Lines a;
    for (const std::string& l : sky) a.push_back(l + std::string(7, ' '));
    a = a + Lines{"   -1      5         9  51234.5000  51236.5000",
                  "   1001  51234.5678  51236.3000       1       3STAR A",
                  "   1002  51235.4100  51235.4100       4       1STAR B",
                  "   1003  51235.4200  51236.3100       5       2STAR C",
                  "   1004  51235.5000  51235.5000       7       1",
                  "   1005  51234.5000  51236.5000       8       2STAR E"};
    return a + skyUnsorted;
}

// The table of objects of three-digit layout for "arch" and "diff": types 1,
// 3, 1, 7, 1 and the comparison star HD 2001 of type 2; STAR B has a digit
// in column 80; a line follows the end record.
const Lines skyTable = {
    "  1 12000. 18 36 56  38 47  1  8.000  0.500  0.100  0.200      1001STAR A",
    "  2 32000. 19 50 47   8 52  6  8.100  0.600  0.200  0.300      1002STAR B      5",
    "  3 12000. 20 41 25  45 16 49  8.200  0.700  0.300  0.400      1003STAR C",
    "  4 72000. 21 31 33  -5 34 16  8.300  0.800  0.400  0.500      1005STAR E",
    "  5 12000. 22  5 47  -0 19 11  8.400  0.900  0.500  0.600      1006STAR F",
    "  6 22000. 23  4 45  15 12 19  9.000  0.400  0.200  0.000      2001COMP",
    "  0",
    "  7 12000.  0  8 23  29  5 26  8.500  1.000  0.600  0.700      1007STAR G",
};

}  // namespace copytest
