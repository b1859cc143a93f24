// The nights the importers write, reduced by korta: the control-record file
// and the table of objects made for a night, and the listing's error block.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reduction/blocks.h"
#include "runner.h"
#include "textfmt.h"

namespace reduce {

using Lines = std::vector<std::string>;

// The line that opens and closes the error block of a night in the listing.
inline const std::string question = [] {
    std::string q;
    for (int i = 0; i < 63; ++i) q += " ?";
    return q;
}();

inline bool hasErrorBlock(const Lines& listing) {
    for (const std::string& l : listing)
        if (l == question) return true;
    return false;
}

// korta's listing holds an error line of any kind.
inline bool hasErrorLine(const Lines& listing) {
    for (const std::string& l : listing)
        if (l.find("Error") != std::string::npos || l.find("ERROR") != std::string::npos) return true;
    return false;
}

// A program object (type 1) of the three-digit table layout at equinox 2000.
inline std::string object(int n, int raHours, int decDegrees, int hd, const std::string& name) {
    return testrun::fmt("%3d%2d%5s%3d%3d%3d%4d%3d%3d%7.3f%7.3f%7.3f%7.3f%10d%-12s", n, 1, "2000.", raHours, 0, 0,
                        decDegrees, 0, 0, 8.0, 0.5, 0.1, 0.0, hd, name.c_str());
}

// The control-record file of one night in counting mode: no archives,
// colour-coefficient records carrying a dead-time coefficient too small to
// change a count rate, one gain of 0 mag and record layout 2 with (k5k 1)
// or without (k5k -1) sky subtraction; no comparison-object differences.
inline Lines control(const std::string& night, int passbands, int k5k) {
    Lines c = {" 0 0 0", night, "table", "list", blocks::key({2, 1, 0, 1, k5k, 0, 0, 1, 0, 0}, {}, "IMPORTED")};
    c.push_back("   0.00000   0.00000   0.00000   0.00000   0.00000   1.0E-20");
    const std::string zeros = "   0.00000   0.00000   0.00000   0.00000   0.00000";
    for (int row = 2; row <= (passbands == 4 ? 4 : 3); ++row) c.push_back(zeros);
    c.push_back("   0.00000");
    return c;
}

struct Reduced {
    testrun::Result run;
    Lines listing;
};

// Runs korta on the night data file of the directory with its control file
// and table of objects.
inline Reduced reduce(const testrun::Dir& dir, const std::string& night, int passbands, int k5k,
                      const Lines& table) {
    dir.put("ctl", control(night, passbands, k5k));
    Lines t = table;
    t.push_back("  0");
    dir.put("table", t);
    std::remove(dir.file("list").c_str());
    Reduced r{dir.run(KORTA, "ctl\n"), {}};
    if (dir.exists("list")) r.listing = dir.lines("list");
    return r;
}

// korta's run ended with stop 7 and its listing holds no error block or line.
inline void expectCleanListing(const testrun::Result& run, const Lines& listing) {
    EXPECT_EQ(run.status, 7) << run.errors;
    EXPECT_FALSE(hasErrorBlock(listing));
    EXPECT_FALSE(hasErrorLine(listing));
}

// The night reduced to a listing without an error block or line, ending with stop 7,
// with a block of its own for every object of the table.
inline void expectClean(const testrun::Dir& dir, const std::string& night, int passbands, int k5k,
                        const Lines& table) {
    Reduced k = reduce(dir, night, passbands, k5k, table);
    expectCleanListing(k.run, k.listing);
    int blocks = 0;
    for (const std::string& l : k.listing)
        if (l.find("(HD ") != std::string::npos) ++blocks;
    EXPECT_EQ(blocks, static_cast<int>(table.size()));
}

}  // namespace reduce
