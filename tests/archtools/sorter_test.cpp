// mirdalen end to end: dialogue, merging of plain and sorted archives, the
// two-level sort, the summary and star index records, the name lookup and
// the runs that must fail without leaving an output file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_check.h"
#include "records.h"
#include "runner.h"
#include "sort.h"

namespace {

using testrun::Dir;
using Lines = std::vector<std::string>;

const std::string seven(7, ' ');

// Columns 19-77 of an all-sky record of three passbands: observer triple,
// night code, V (given), B-V, U-B, air mass, air-mass difference, comparison HD.
std::string sky(const std::string& v) { return "   1002003   10110" + v + "  0.500  0.100 1.200  0.000      0"; }
// The same for a differential record, comparison HD 12345.
std::string diff3(const std::string& v) { return "   1002003   10110" + v + "  0.500  0.100 1.200  0.050  12345"; }
// Columns 19-84 of a differential record of four passbands.
std::string diff4(const std::string& v) {
    return "   1002003   10110" + v + "  0.500  0.100  0.200 1.200  0.050  12345";
}

// Table-of-objects records: running number, then type 1, equinox, position
// and catalogue values, HD number (I10) and name.
const std::string middle = " 1 2000  1  2  3 +10  0  0  8.000  0.500  0.100  0.000";
std::string object3(const std::string& no, const std::string& hd, const std::string& name) {
    return no + middle + hd + name;
}

const Lines prompts = {
    " Number of passbands in the archives (3 or 4)?",
    " Which table of objects?",
    " Input file of the archive to be sorted?",
    " Name of the output sorted archive?",
    " Do you wish to add another archive?  0=no",
};
const std::string addPrompt = " Input file of another archive to be added?";
const std::string morePrompt = " Do you wish to add another archive?  0=no";

Lines consoleOf(const testrun::Result& r) { return testrun::split(r.console); }

// A table naming star 321 and the archive "night" of its records.
void oneStar(const Dir& dir, const Lines& night) {
    dir.put("table", {object3("  1", "       321", "ONLY ONE")});
    dir.put("night", night);
}

TEST(Mirdalen, MergesTwoPlainArchivesIntoOneSortedArchive) {
    Dir dir("mirdalen-merge");
    dir.put("table", {object3("  1", "   1000123", "WRONG ONE"), object3("  2", "       123", "STAR ONE"),
                      object3("  3", "      4567", "STAR TWO"), "  0",
                      object3("  4", "     99000", "STAR THREE")});
    dir.put("night1", {"   4567 57100.5000" + sky("  8.101"), "    123 57100.6000" + sky("  8.102"), "",
                       "   4567 57100.4000" + sky("  8.103")});
    dir.put("night2", {"    123 57050.1000" + sky("  8.104"), "  99000 57200.2500" + sky("  8.105"),
                       "   456757100.45678" + sky("  8.106")});
    auto r = dir.run(MIRDALEN, "3\ntable\nnight1\nsorted\n1\nnight2\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    Lines console = prompts;
    console.insert(console.end(), {addPrompt, morePrompt, "STOP 7"});
    EXPECT_EQ(consoleOf(r), console);
    // Three-passband records come out 84 columns long; the star of 123 is not
    // named by the table's 1000123, and 99000 is found after the end record.
    EXPECT_EQ(dir.lines("sorted"), (Lines{
                                       "    123 57050.1000" + sky("  8.104") + seven,
                                       "    123 57100.6000" + sky("  8.102") + seven,
                                       "   4567 57100.4000" + sky("  8.103") + seven,
                                       "   4567 57100.4568" + sky("  8.106") + seven,
                                       "   4567 57100.5000" + sky("  8.101") + seven,
                                       "  99000 57200.2500" + sky("  8.105") + seven,
                                       "   -1      3         6  57050.1000  57200.2500",
                                       "    123  57050.1000  57100.6000       1       2STAR ONE    ",
                                       "   4567  57100.4000  57100.5000       3       3STAR TWO    ",
                                       "  99000  57200.2500  57200.2500       6       1STAR THREE  ",
                                   }));
    EXPECT_EQ(testrun::inconsistency(dir.file("sorted")), "");
}

TEST(Mirdalen, TakesOnlyTheSortedPartOfASortedArchive) {
    Dir dir("mirdalen-sorted");
    // A four-digit table: HD numbers in columns 59-68, names from column 69.
    dir.put("table", {"   1" + middle + "       777" + "SMALL STAR", "   2" + middle + "   1234567" + "BIG STAR"});
    dir.put("new", {"1234567 56999.5000" + diff4(" -0.101"), "    777 57002.0000" + diff4(" -0.102")});
    dir.put("old", {"1234567 57000.1000" + diff4(" -0.103"), "1234567 57001.1000" + diff4(" -0.104"),
                    "   -2      1         2  57000.1000  57001.1000",
                    "1234567  57000.1000  57001.1000       1       2BIG STAR    ",
                    "     55 57300.0000" + diff4(" -0.105")});
    auto r = dir.run(MIRDALEN, "4\ntable\nnew\nsorted\n1\nold\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("sorted"), (Lines{
                                       "    777 57002.0000" + diff4(" -0.102"),
                                       "1234567 56999.5000" + diff4(" -0.101"),
                                       "1234567 57000.1000" + diff4(" -0.103"),
                                       "1234567 57001.1000" + diff4(" -0.104"),
                                       "   -2      2         4  56999.5000  57002.0000",
                                       "    777  57002.0000  57002.0000       1       1SMALL STAR  ",
                                       "1234567  56999.5000  57001.1000       2       3BIG STAR    ",
                                   }));
    EXPECT_EQ(testrun::inconsistency(dir.file("sorted")), "");
}

TEST(Mirdalen, SingleRecordArchive) {
    Dir dir("mirdalen-single");
    oneStar(dir, {"    321 57000.0001" + sky("  9.000")});
    auto r = dir.run(MIRDALEN, "3\ntable\nnight\nsorted\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("sorted"), (Lines{
                                       "    321 57000.0001" + sky("  9.000") + seven,
                                       "   -1      1         1  57000.0001  57000.0001",
                                       "    321  57000.0001  57000.0001       1       1ONLY ONE    ",
                                   }));
}

// Records a, b, c with equal HD number and HJD and d later: the sort by HD
// turns a b c d into a c b d (gap 3: d a swap; gap 1 moves each record in
// front of its equals), the sort by HJD then into b c a d.
TEST(Mirdalen, OrderOfEqualKeysIsTheShellSorts) {
    Dir dir("mirdalen-equal");
    oneStar(dir, {"    321 57000.0000" + sky("  8.001"), "    321 57000.0000" + sky("  8.002"),
                  "    321 57000.0000" + sky("  8.003"), "    321 57001.0000" + sky("  8.004")});
    auto r = dir.run(MIRDALEN, "3\ntable\nnight\nsorted\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    Lines out = dir.lines("sorted");
    out.resize(4);
    EXPECT_EQ(out, (Lines{
                       "    321 57000.0000" + sky("  8.002") + seven,
                       "    321 57000.0000" + sky("  8.003") + seven,
                       "    321 57000.0000" + sky("  8.001") + seven,
                       "    321 57001.0000" + sky("  8.004") + seven,
                   }));
}

// Random records of four stars, three of them with many equal reduced HJDs:
// the sorted part is in the order of the Shell sort of the two levels,
// equal keys included, record for record.
TEST(Mirdalen, OrderOfEqualKeysIsTheShellSortsOnManyRecords) {
    Dir dir("mirdalen-ties");
    const int n = 1500;
    struct Rec {
        int hd;
        double hjd;
        int tag;
    };
    std::vector<Rec> recs(n + 2);
    unsigned x = 20160421;
    auto next = [&x] { return (x = x * 1103515245u + 12345u) >> 16; };
    // The night record of rec; its V, a thousandth of its tag, tells its place.
    auto record = [](const Rec& rec) {
        char b[64];
        std::snprintf(b, sizeof b, "%7d%11.4f", rec.hd, rec.hjd);
        std::string line = b;
        std::snprintf(b, sizeof b, "%7.3f", rec.tag * 0.001);
        return line + sky(b);
    };
    Lines night;
    for (int i = 1; i <= n; ++i) {
        int star = static_cast<int>(next() % 4);
        double hjd = star < 3 ? 57000 + 0.25 * (next() % 5) : 58000 + 0.001 * (next() % 30000);
        recs[i] = {100 + 7 * star, hjd, i};
        night.push_back(record(recs[i]));
    }
    dir.put("night", night);
    dir.put("table", {object3("  1", "       100", "STAR A"), object3("  2", "       107", "STAR B"),
                      object3("  3", "       114", "STAR C"), object3("  4", "       121", "STAR D")});
    // The two levels as the Shell sort gives them.
    srt::genshl(
        n, [&](int i, int j) { return recs[i].hd <= recs[j].hd; }, [&](int i, int j) { recs[j] = recs[i]; });
    for (int first = 1; first <= n;) {
        int m = 1;
        while (first + m <= n && recs[first + m].hd == recs[first].hd) ++m;
        std::vector<Rec> star(recs.begin() + first, recs.begin() + first + m);
        star.insert(star.begin(), Rec{});
        star.push_back(Rec{});
        srt::genshl(
            m, [&](int i, int j) { return star[i].hjd <= star[j].hjd; }, [&](int i, int j) { star[j] = star[i]; });
        std::copy(star.begin() + 1, star.begin() + 1 + m, recs.begin() + first);
        first += m;
    }
    auto r = dir.run(MIRDALEN, "3\ntable\nnight\nsorted\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    Lines out = dir.lines("sorted");
    ASSERT_GE(out.size(), static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) ASSERT_EQ(out[i - 1], record(recs[i]) + seven) << "record " << i;
}

TEST(Mirdalen, PassbandCountIsAskedAgainUntilThreeOrFour) {
    Dir dir("mirdalen-passbands");
    oneStar(dir, {"    321 57000.0001" + sky("  9.000")});
    auto r = dir.run(MIRDALEN, "5\n0\n3\ntable\nnight\nsorted\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    Lines console = consoleOf(r);
    Lines head(console.begin(), console.begin() + 5);
    const std::string again = " The number of passbands must be 3 or 4.";
    EXPECT_EQ(head, (Lines{prompts[0], again, prompts[0], again, prompts[0]}));
    EXPECT_EQ(dir.lines("sorted").size(), 3u);
}

struct Mismatch {
    std::string first, added, second;  // kinds of the two archives, second console line
};

TEST(Mirdalen, ArchivesOfTwoKindsAreNotMerged) {
    const Mismatch cases[] = {
        {sky("  8.000"), diff3("  0.100"), " all-sky archive night1       and differential archive night2      "},
        {diff3("  0.100"), sky("  8.000"), " differential archive night1       and all-sky archive night2      "},
    };
    for (const auto& c : cases) {
        Dir dir("mirdalen-kind");
        dir.put("table", {object3("  1", "       321", "ONLY ONE")});
        dir.put("night1", {"    321 57000.0001" + c.first});
        dir.put("night2", {"    321 57000.0002" + c.added});
        auto r = dir.run(MIRDALEN, "3\ntable\nnight1\nsorted\n1\nnight2\n");
        EXPECT_EQ(r.status, 1313 % 256) << r.errors;
        Lines console = prompts;
        console.insert(console.end(), {addPrompt, " Please, change your choice, you are trying to combine",
                                       c.second, "STOP 1313"});
        EXPECT_EQ(consoleOf(r), console);
        EXPECT_FALSE(dir.exists("sorted"));
    }
}

TEST(Mirdalen, KindIsDecidedByTheFirstRecordAlone) {
    Dir dir("mirdalen-first");
    oneStar(dir, {"    321 57000.0001" + sky("  8.000"), "    321 57000.0003" + diff3("  0.100")});
    dir.put("night2", {"    321 57000.0002" + sky("  8.001"), "    321 57000.0004" + diff3("  0.101")});
    auto r = dir.run(MIRDALEN, "3\ntable\nnight\nsorted\n1\nnight2\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("sorted"), (Lines{
                                       "    321 57000.0001" + sky("  8.000") + seven,
                                       "    321 57000.0002" + sky("  8.001") + seven,
                                       "    321 57000.0003" + diff3("  0.100") + seven,
                                       "    321 57000.0004" + diff3("  0.101") + seven,
                                       "   -1      1         4  57000.0001  57000.0004",
                                       "    321  57000.0001  57000.0004       1       4ONLY ONE    ",
                                   }));
}

// The HD field of the table is compared whole: seven-digit HD numbers are
// found and never stand for the six-digit number of their last columns.
struct Lookup {
    const char* what;
    Lines table;
    std::string hd;    // the star, I7
    std::string name;  // its name in the star index record; empty: not found
};

TEST(Mirdalen, NamesComeFromTheFirstTableLineWithTheStarsHdNumber) {
    const Lookup cases[] = {
        {"six-digit number beside a seven-digit one",
         {object3("  1", "   1000123", "WRONG"), object3("  2", "       123", "RIGHT")}, "    123", "RIGHT       "},
        {"seven-digit number", {object3("  1", "       123", "SMALL"), object3("  2", "   1000123", "BIG")},
         "1000123", "BIG         "},
        {"first of two lines", {object3("  1", "       123", "FIRST"), object3("  2", "       123", "SECOND")},
         "    123", "FIRST       "},
        {"only a seven-digit number ending in the star's", {object3("  1", "   1000123", "WRONG")}, "    123", ""},
        // A two-digit object type in the first record fills column 4: the
        // table is read in the four-digit layout, one column further right.
        {"three-digit table taken for the four-digit layout",
         {"  112" + middle.substr(2) + "       123" + " HR 123"}, "    123", "HR 123      "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("mirdalen-lookup");
        dir.put("table", c.table);
        dir.put("night", {c.hd + " 57000.0001" + sky("  9.000")});
        auto r = dir.run(MIRDALEN, "3\ntable\nnight\nsorted\n0\n");
        if (c.name.empty()) {
            EXPECT_EQ(r.status, 13);
            EXPECT_NE(r.console.find(" Star HD    123 is not in Table of objects\nSTOP 13\n"), std::string::npos);
            EXPECT_FALSE(dir.exists("sorted"));
        } else {
            ASSERT_EQ(r.status, 7) << r.errors;
            EXPECT_EQ(dir.lines("sorted").back(), c.hd + "  57000.0001  57000.0001       1       1" + c.name);
        }
    }
}

TEST(Mirdalen, MissingStarLeavesNoOutputAndARerunCreatesIt) {
    Dir dir("mirdalen-missing");
    dir.put("table", {object3("  1", "       123", "STAR ONE")});
    dir.put("night", {"    123 57000.0001" + sky("  9.000"), "   4567 57000.0002" + sky("  9.000"),
                      "   8910 57000.0003" + sky("  9.000")});
    const std::string answers = "3\ntable\nnight\nsorted\n0\n";
    auto r = dir.run(MIRDALEN, answers);
    EXPECT_EQ(r.status, 13);
    Lines console = prompts;
    console.insert(console.end(), {" Star HD   4567 is not in Table of objects", "STOP 13"});
    EXPECT_EQ(consoleOf(r), console);
    EXPECT_FALSE(dir.exists("sorted"));

    dir.put("table", {object3("  1", "       123", "STAR ONE"), object3("  2", "      4567", "STAR TWO"),
                      object3("  3", "      8910", "STAR THREE")});
    r = dir.run(MIRDALEN, answers);
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(testrun::inconsistency(dir.file("sorted")), "");
}

// n records, taking the HD numbers 12, 13, ... in turn for the given number of stars.
std::string manyRecords(int n, int stars) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "     " + std::to_string(12 + i % stars) + " 57000.0000" + sky("  9.000") + "\n";
    return s;
}

struct Refusal {
    const char* what;
    std::string answers;
    std::string message;
};

TEST(Mirdalen, RunsThatCannotSortLeaveNoOutput) {
    Dir dir("mirdalen-refused");
    dir.put("table", {object3("  1", "        12", "STAR")});
    dir.putText("empty", "");
    dir.put("nodata", {"   -1      0         0", "", ""});
    dir.putText("crowded", manyRecords(100000, 1));
    dir.putText("many", manyRecords(100000, 20));
    // Eleven columns that read as a reduced HJD which four decimals in eleven
    // columns cannot show: the sorted archive would hold asterisks.
    dir.put("wide", {"    321 57000.0001" + sky("  9.000"), "    321  1.0000E99" + sky("  9.000")});
    std::string tenTimes = "3\ntable\nmany\nsorted\n";
    for (int i = 0; i < 9; ++i) tenTimes += "1\nmany\n";
    const Refusal cases[] = {
        {"an empty archive", "3\ntable\nempty\nsorted\n", " The archive empty        is empty"},
        {"a sorted archive without data records", "3\ntable\nnodata\nsorted\n0\n",
         " The archives hold no data records: nothing to sort"},
        {"100000 records of one star", "3\ntable\ncrowded\nsorted\n0\n",
         " Star HD     12 has more than 99999 records: too many to sort"},
        {"1000000 records", tenTimes, " More than 999999 archive data records: too many to sort"},
        {"a reduced HJD of 1e99", "3\ntable\nwide\nsorted\n0\n",
         " Record       2 of the input, HD    321: its reduced HJD does not fit the field F11.4 of the sorted archive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = dir.run(MIRDALEN, c.answers);
        EXPECT_EQ(r.status, 13) << r.errors;
        Lines console = consoleOf(r);
        ASSERT_GE(console.size(), 2u);
        EXPECT_EQ(console[console.size() - 2], c.message);
        EXPECT_EQ(console.back(), "STOP 13");
        EXPECT_FALSE(dir.exists("sorted"));
    }
}

TEST(Mirdalen, UnreadableRecordEndsTheRunWithoutOutput) {
    Dir dir("mirdalen-unreadable");
    oneStar(dir, {"    321 57000.0001" + sky("  9.000"), "    321 57000.x001" + sky("  9.000")});
    auto r = dir.run(MIRDALEN, "3\ntable\nnight\nsorted\n0\n");
    EXPECT_EQ(r.status, rec::failureStatus);
    EXPECT_NE(r.errors.find("night, line 2: columns 8-18"), std::string::npos) << r.errors;
    EXPECT_FALSE(dir.exists("sorted"));
}

TEST(Mirdalen, ExistingOutputFileIsLeftAlone) {
    Dir dir("mirdalen-exists");
    oneStar(dir, {"    321 57000.0001" + sky("  9.000")});
    dir.put("sorted", {"keep me"});
    auto r = dir.run(MIRDALEN, "3\ntable\nnight\nsorted\n0\n");
    EXPECT_EQ(r.status, rec::failureStatus);
    EXPECT_NE(r.errors.find("sorted"), std::string::npos);
    EXPECT_EQ(dir.lines("sorted"), Lines{"keep me"});
}

}  // namespace
