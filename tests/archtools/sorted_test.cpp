// The sorted archive: the two ways its readers find the end of the sorted
// part, and the consistency check of a whole file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner.h"
#include "sorted.h"

namespace {

using testrun::Dir;
using Lines = std::vector<std::string>;
using arch::Next;

// One archive and the exact sequence each walk must return, the value that stops the walk
// included.
struct Ends {
    const char* what;
    Lines file;
    std::vector<Next> byValue;  // what the sorter's reader meets, line after line
    std::vector<Next> byKind;   // and the archive manager's
};

// Read with an empty item list, this format converts no column and just moves past one line,
// whatever it holds.
const rec::Format skip("(A1)");

std::vector<Next> walkByValue(const std::string& file) {
    rec::Files io;
    io.openExisting(1, file);
    std::vector<Next> seen;
    Next n;
    // The call only classifies the coming line and leaves it unread, so the read below must step
    // over it; two data lines thus give data, data, end.
    while ((n = arch::nextByValue(io, 1)) == Next::data) {
        seen.push_back(n);
        io.read(1, skip, {});
    }
    // The stopping value is kept too, so that a summary and the end of the file stay
    // distinguishable.
    seen.push_back(n);
    return seen;
}

// Opens the file through its own Files, so it starts at the first line again, independent of the
// other walk.
std::vector<Next> walkByKind(const std::string& file) {
    rec::Files io;
    io.openExisting(1, file);
    std::vector<Next> seen;
    Next n;
    while ((n = arch::nextByKind(io, 1)) == Next::data) {
        seen.push_back(n);
        io.read(1, skip, {});
    }
    seen.push_back(n);
    return seen;
}

TEST(SortedArchive, EndOfTheSortedPart) {
    const Next d = Next::data, s = Next::summary, e = Next::end;
    // The readers differ in two cases. A blank line stops the walk by value but counts as data by
    // kind, which stops at the -1 one line later. The -3 in columns 9-10 likewise stops only the
    // walk by value.
    const Ends cases[] = {
        {"plain archive", {"    123 57000.1000", "    124 57000.2000"}, {d, d, e}, {d, d, e}},
        {"a line of blanks before the summary", {"    123 57000.1000", "", "   -1      1"}, {d, s}, {d, d, s}},
        {"negative first value beyond column 5", {"    123 57000.1000", "        -3"}, {d, s}, {d, d, e}},
        {"summary first", {"   -1      0         0", "    123 57000.1000"}, {s}, {s}},
        {"empty file", {}, {e}, {e}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("sorted-ends");
        dir.put("a", c.file);
        EXPECT_EQ(walkByValue(dir.file("a")), c.byValue);
        EXPECT_EQ(walkByKind(dir.file("a")), c.byKind);
    }
}

// Columns 19-84 of a record, written by the sorter.
const std::string rest = "   1002003   10110  8.100  0.500  0.100 1.200  0.000      0       ";

Lines consistent() {
    return {
        "    123 57050.1000" + rest,
        "    123 57100.6000" + rest,
        "   4567 57100.4000" + rest,
        "   -1      2         3  57050.1000  57100.6000",
        "    123  57050.1000  57100.6000       1       2STAR ONE    ",
        "   4567  57100.4000  57100.4000       3       1STAR TWO    ",
    };
}

struct Broken {
    const char* what;
    int line;  // 1-based line replaced (0: none)
    std::string by;
    std::string fault;  // a part of the description; empty: consistent
};

TEST(SortedArchive, ConsistencyRules) {
    const Broken cases[] = {
        {"as the sorter writes it", 0, "", ""},
        {"an unsorted part after the index", 7, "     55 57300.0000" + rest, ""},
        {"no summary", 4, "     99 57300.0000" + rest, "no summary record"},
        {"record count", 4, "   -1      2         4  57050.1000  57100.6000", "counts 4 data records, the file has 3"},
        {"star count", 4, "   -1      3         3  57050.1000  57100.6000", "counts 3 stars, the file has 2"},
        {"first record number", 6, "   4567  57100.4000  57100.4000       2       1STAR TWO    ",
         "first record number 2, expected 3"},
        {"counts do not add up", 6, "   4567  57100.4000  57100.4000       3       0STAR TWO    ",
         "number of records 0"},
        {"star's last HJD", 5, "    123  57050.1000  57100.5000       1       2STAR ONE    ", "index HJDs"},
        {"summary's HJDs", 4, "   -1      2         3  57050.1000  57100.4000", "summary's HJDs"},
        {"record of another star", 2, "    124 57100.6000" + rest, "record 2 has HD 124"},
        {"HJD order within a star", 1, "    123 57200.1000" + rest, "out of HJD order"},
        {"HD order of the stars", 6, "    100  57100.4000  57100.4000       3       1STAR TWO    ", "HD number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lines file = consistent();
        if (c.line > static_cast<int>(file.size())) file.push_back(c.by);
        else if (c.line > 0) file[static_cast<std::size_t>(c.line - 1)] = c.by;
        Dir dir("sorted-check");
        dir.put("a", file);
        std::string fault = arch::inconsistency(dir.file("a"));
        // An empty expectation needs an exact comparison: find would match an empty string in
        // whatever fault was reported.
        if (c.fault.empty()) EXPECT_EQ(fault, "");
        else EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

}  // namespace
