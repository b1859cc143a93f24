// The archive records: the not-measured mark, the archive data record, the
// night code and the observer triple; the sorted archive: the two ways its
// readers find the end of the sorted part, and the consistency check of a
// whole file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "archive_check.h"
#include "archive_records.h"
#include "runner.h"
#include "scratch.h"

namespace {

using testrun::Dir;
using Lines = std::vector<std::string>;
using arch::Next;

TEST(NotMeasuredMark, NinetyNinePointNineNineNineOrMoreInAbsoluteValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        bool measured;
    } cases[] = {{0.0, true},     {7.5, true},      {-3.25, true}, {99.998, true}, {-99.998, true},
                 {99.999, false}, {-99.999, false}, {123.4, false}, {-123.4, false}, {4e8, false},
                 {3e20, false},   {nan, false},     {inf, false},   {-inf, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(arch::measured(c.v), c.measured);
        // Writers put the mark itself in place of a value not measured.
        EXPECT_EQ(arch::marked(c.v), c.measured ? c.v : 99.999);
    }
}

// The archive manager holds values in single precision: the mark read so is
// not measured, the next value below it is.
TEST(NotMeasuredMark, SinglePrecisionValues) {
    const float mark = 99.999F;
    const float below = std::nextafter(mark, 0.0F);
    EXPECT_FALSE(arch::measured(mark));
    EXPECT_FALSE(arch::measured(-mark));
    EXPECT_TRUE(arch::measured(below));
    EXPECT_TRUE(arch::measured(-below));
}

// The archive manager's clip keeps the mark's sign, where a writer's mark
// does not: -99.999 stays as it is.
TEST(NotMeasuredMark, ClipOfTheArchiveManager) {
    const struct {
        double v, clipped;
    } cases[] = {{7.5, 7.5},          {-3.25, -3.25},   {99.998, 99.998}, {99.999, 99.999},
                 {-99.999, -99.999},  {100.0, 99.999},  {123.4, 99.999},  {-123.4, 99.999}};
    for (const auto& c : cases) EXPECT_EQ(arch::clipped(c.v), c.clipped) << c.v;
    EXPECT_EQ(arch::marked(-99.999), 99.999);
}

// In single precision the mark is 99.99900055: a double-precision value
// between it and 99.999 counts as measured there and is not clipped.
TEST(NotMeasuredMark, TheCopyAndContentTasksCompareInSinglePrecision) {
    const double mark = 99.999F;
    const double between = 99.9990003;
    EXPECT_GT(mark, 99.999);
    EXPECT_FALSE(arch::measured(between));
    EXPECT_TRUE(arch::measuredSingle(between));
    EXPECT_TRUE(arch::measuredSingle(-between));
    EXPECT_FALSE(arch::measuredSingle(mark));
    EXPECT_FALSE(arch::measuredSingle(-123.4));
    EXPECT_TRUE(arch::measuredSingle(7.5));
    EXPECT_EQ(arch::clippedSingle(between), between);
    EXPECT_EQ(arch::clippedSingle(-between), -between);
    EXPECT_EQ(arch::clippedSingle(123.4), mark);
    EXPECT_EQ(arch::clippedSingle(-123.4), mark);
    EXPECT_EQ(arch::clippedSingle(-mark), -mark);
}

TEST(DataRecord, ThreeAndFourPassbandsInTheirColumns) {
    Scratch s;
    const float three[3] = {7.5F, 99.999F, -0.25F};
    const float four[4] = {7.5F, 99.999F, -0.25F, 12.125F};
    const std::string head = "1234567 57000.1250   1002003  121112";
    EXPECT_EQ(s.written(arch::dataRecord(3),
                        {1234567, 57000.125, 1002003, 121112, rec::Item::range(three, 3), 1.25F, 0.0F, 0}),
              Lines{head + "  7.500 99.999 -0.250 1.250  0.000      0"});
    EXPECT_EQ(s.written(arch::dataRecord(4),
                        {1234567, 57000.125, 1002003, 121112, rec::Item::range(four, 4), 1.25F, -0.5F, 98765}),
              Lines{head + "  7.500 99.999 -0.250 12.125 1.250 -0.500  98765"});
}

TEST(NightCode, BuiltAndTakenApart) {
    const struct {
        int observatory, extinction, keyOption9, code;
        int quality, absolute, colourSystem;
    } cases[] = {
        {12, 1, 112, 121112, 2, 1, 1}, {3, 0, 5, 30005, 5, 0, 0},  {23, 0, 111, 230111, 1, 1, 1},
        {48, 5, 321, 485321, 1, 2, 3}, {0, 1, 10, 1010, 0, 1, 0}, {999, 3, 999, 9993999, 9, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(arch::nightCode(c.observatory, c.extinction, c.keyOption9), c.code);
        arch::NightDigits d = arch::nightDigits(c.code);
        EXPECT_EQ(d.quality, c.quality);
        EXPECT_EQ(d.absolute, c.absolute);
        EXPECT_EQ(d.colourSystem, c.colourSystem);
        EXPECT_EQ(d.extinction, c.extinction);
        EXPECT_EQ(d.observatory, c.observatory);
    }
}

TEST(NightCode, ExtinctionDigitOfKeyOptionSix) {
    const struct {
        int kl6, digit;
    } cases[] = {{0, 1}, {1, 0}, {2, 2}, {3, 3}, {7, 7}, {-2, 2}};
    for (const auto& c : cases) EXPECT_EQ(arch::extinctionDigit(c.kl6), c.digit) << c.kl6;
}

TEST(ObserverTriple, PackedAndUnpacked) {
    const struct {
        int o1, o2, o3, triple;
    } cases[] = {{1, 2, 3, 1002003}, {12, 345, 6, 12345006}, {999, 999, 999, 999999999}, {0, 0, 0, 0},
                 {777, 0, 5, 777000005}, {0, 0, 999, 999}, {5, 0, 0, 5000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.triple);
        EXPECT_EQ(arch::observerTriple({c.o1, c.o2, c.o3}), c.triple);
        arch::Observers o = arch::observersOf(c.triple);
        EXPECT_EQ(o.o1, c.o1);
        EXPECT_EQ(o.o2, c.o2);
        EXPECT_EQ(o.o3, c.o3);
    }
}

struct Ends {
    const char* what;
    Lines file;
    std::vector<Next> byValue;  // what the sorter's reader meets, line after line
    std::vector<Next> byKind;   // and the archive manager's
};

const rec::Format skip("(A1)");

// What a classifier of the next line says of each line of the file, up to
// and including its first answer that is not a data line.
std::vector<Next> walk(const std::string& file, Next (*next)(rec::Files&, int)) {
    rec::Files io;
    io.openExisting(1, file);
    std::vector<Next> seen;
    Next n;
    while ((n = next(io, 1)) == Next::data) {
        seen.push_back(n);
        io.read(1, skip, {});
    }
    seen.push_back(n);
    return seen;
}

TEST(SortedArchive, EndOfTheSortedPart) {
    const Next d = Next::data, s = Next::summary, e = Next::end;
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
        EXPECT_EQ(walk(dir.file("a"), arch::nextByValue), c.byValue);
        EXPECT_EQ(walk(dir.file("a"), arch::nextByKind), c.byKind);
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
        std::string fault = testrun::inconsistency(dir.file("a"));
        if (c.fault.empty()) EXPECT_EQ(fault, "");
        else EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

}  // namespace
