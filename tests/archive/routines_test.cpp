// The lookup in the table of objects, the archive structure test with the
// star positions it keeps, and the record selection, called directly on
// small files.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"
#include "listing_fixtures.h"
#include "lookup.h"
#include "runner.h"
#include "structure.h"

namespace {

using namespace nirvotest;
using nirvo::Name12;
using nirvo::State;
using nirvo::Values;
using testrun::Dir;

// A state, the record routines with the screen going to a file, and the
// screen's lines read back.
struct Bench {
    Dir dir;
    // Members are built in the order they are declared, so the stream has to stand before io,
    // whose initializer takes it. The destructor closes it.
    std::FILE* screen = std::tmpfile();
    rec::Files io{0, nullptr, stdin, screen};
    std::unique_ptr<State> s = std::make_unique<State>();
    explicit Bench(const char* label) : dir(label) {}
    ~Bench() { std::fclose(screen); }
    // Returns what was written since the Bench was made, not since the last call. The flush brings
    // buffered output into the file before the rewind. Reading up to the end of the file leaves
    // the stream at its end, where C allows writing to follow without another seek, so later
    // messages are appended.
    Lines shown() {
        std::fflush(screen);
        std::rewind(screen);
        std::string text;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, screen)) > 0) text.append(buf, n);
        return testrun::split(text);
    }
    // Puts a table in use in the order the lookups need: the file is written, the passband count
    // and colour system are set, the file is opened on its unit, and tab2 takes that unit over. A
    // test with another layout has to set notab before this call.
    void table(const Lines& lines, int ncol = 3, int msys = 3) {
        dir.put("table", lines);
        s->ct.ncol = ncol;
        s->syst.msys = msys;
        io.openExisting(nirvo::unit::table, dir.file("table"));
        nirvo::tab2(*s, io, nirvo::unit::table);
    }
    // Looks up by HD number and fills the name and the seven values; the result is 0 when found
    // and 1 when not. byName goes the other way, from the name to the HD number in k.
    int byHd(int k, Name12& name, Values& v) { return nirvo::tab(*s, io, s->cc.notab, k, name, v); }
    int byName(const std::string& name, int& k, Values& v) {
        return nirvo::tab1(*s, io, s->cc.notab, k, Name12(name), v);
    }
};

// Values counts from 1 and the vector from 0, hence the shift by one. The vector must hold at
// least seven numbers, since its size is not checked.
void expectValues(const Values& v, std::vector<float> expected) {
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE("standard value " + std::to_string(i));
        EXPECT_FLOAT_EQ(v(i), expected[static_cast<std::size_t>(i - 1)]);
    }
}

TEST(Lookup, MagnitudesOfEveryPassbandAndColourSystem) {
    struct Case {
        const char* what;
        int ncol, msys;
        std::vector<float> v;
    };
    // V 5.000 and the indices 0.300, 0.200, 0.100.
    const Case cases[] = {
        {"UBV", 3, 3, {5.0f, 5.3f, 5.5f, 5.4f, 0.3f, 0.2f, 0.1f}},
        {"BVR", 3, 1, {5.0f, 5.3f, 4.8f, 4.9f, 0.3f, 0.2f, 0.1f}},
        {"uvby", 4, 3, {5.0f, 5.3f, 5.5f, 5.4f, 0.3f, 0.2f, 0.1f}},
        {"UBVR", 4, 1, {5.0f, 5.3f, 5.5f, 4.9f, 0.3f, 0.2f, 0.1f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b("lookup-systems");
        // The wanted star stands on the second line, so a lookup that took the first line
        // unchecked would give HD 11 and V 8.000.
        b.table({object(1, "  8.000  0.500  0.100  0.000", 11, "OTHER"),
                 object(2, "  5.000  0.300  0.200  0.100", 4567, "THE STAR")},
                c.ncol, c.msys);
        Name12 name;
        Values v;
        ASSERT_EQ(b.byHd(4567, name, v), 0);
        EXPECT_EQ(name, Name12("THE STAR"));
        expectValues(v, c.v);
        int k = 0;
        Values w;
        ASSERT_EQ(b.byName("THE STAR", k, w), 0);
        // The search by name must give the same seven values as the search by number, and neither
        // may write to the screen when it succeeds.
        EXPECT_EQ(k, 4567);
        expectValues(w, c.v);
        EXPECT_EQ(b.shown(), Lines{});
    }
}

TEST(Lookup, FirstLineOfAStarAndLinesAfterTheEndRecord) {
    Bench b("lookup-order");
    // HD 300 and the name TWICE each occur on both sides of the end record with different
    // magnitudes, so V tells which line was taken. HD 50 stands only after the end record: finding
    // it shows that the record with number 0 does not stop the scan.
    b.table({object(1, "  6.000  0.100  0.000  0.000", 300, "LATER NAME"),
             object(2, "  7.000  0.100  0.000  0.000", 200, "TWICE"), "  0",
             object(3, "  8.000  0.100  0.000  0.000", 300, "SAME HD"),
             object(4, "  9.000  0.100  0.000  0.000", 100, "TWICE"),
             object(5, " 10.000  0.100  0.000  0.000", 50, "AFTER END")});
    Name12 name;
    Values v;
    ASSERT_EQ(b.byHd(300, name, v), 0);
    EXPECT_EQ(name, Name12("LATER NAME"));
    EXPECT_FLOAT_EQ(v(1), 6.0f);
    int k = 0;
    ASSERT_EQ(b.byName("TWICE", k, v), 0);
    EXPECT_EQ(k, 200);
    EXPECT_FLOAT_EQ(v(1), 7.0f);
    ASSERT_EQ(b.byHd(50, name, v), 0);
    EXPECT_EQ(name, Name12("AFTER END"));
    ASSERT_EQ(b.byName("AFTER END", k, v), 0);
    EXPECT_EQ(k, 50);
    EXPECT_FLOAT_EQ(v(1), 10.0f);
}

TEST(Lookup, FourDigitLayout) {
    Bench b("lookup-four-digit");
    // Set before the table is put in use, so that both tab2 and the lookups see the other layout.
    // The values expected are those of the UBV row above, which shows that the columns were taken
    // at their shifted places.
    b.s->cc.notab = 1;
    b.table({"1001 1 2000  1  2  3 +10  0  0  5.000  0.300  0.200  0.100      1234FOUR DIGITS "});
    Name12 name;
    Values v;
    ASSERT_EQ(b.byHd(1234, name, v), 0);
    // The table line has a blank after the name, in its twelfth column; names that differ only in
    // trailing blanks compare equal.
    EXPECT_EQ(name, Name12("FOUR DIGITS"));
    expectValues(v, {5.0f, 5.3f, 5.5f, 5.4f, 0.3f, 0.2f, 0.1f});
}

TEST(Lookup, NotFoundMessagesAndWhatTheyLeave) {
    Bench b("lookup-missing");
    b.table({object(1, "  5.000  0.300  0.200  0.100", 4567, "THE STAR"),
             object(2, "  6.000  0.400  0.500  0.700", 89, "LAST LINE")});
    Name12 name("SOMETHING");
    Values v;
    // The filling of 3.0 tells a value the lookup sets from one it leaves alone.
    v.fill(3.0f);
    // A failed search by number clears the name and the first six values, but the seventh keeps
    // the 0.7 of the last line read.
    EXPECT_EQ(b.byHd(4568, name, v), 1);
    EXPECT_EQ(name, Name12());
    // The scan ends on the table's last line, whose third index stays.
    expectValues(v, {0, 0, 0, 0, 0, 0, 0.7f});
    int k = 4567;
    v.fill(3.0f);
    EXPECT_EQ(b.byName("The Star", k, v), 1);
    EXPECT_EQ(k, 0);
    // A failed search by name leaves other traces than one by number: V and the three indices are
    // those of the last line, the magnitudes 2 to 4 keep the 3.0 put in before, and the HD number
    // becomes 0.
    expectValues(v, {6.0f, 3.0f, 3.0f, 3.0f, 0.4f, 0.5f, 0.7f});
    // Trailing blanks do not count in a name, but a leading blank does, and so does the case of
    // the letters in the search before.
    EXPECT_EQ(b.byName("THE STAR ", k, v), 0);
    EXPECT_EQ(b.byName(" THE STAR", k, v), 1);
    // After lookups found or not, the next starts at the first line again.
    ASSERT_EQ(b.byHd(4567, name, v), 0);
    EXPECT_EQ(name, Name12("THE STAR"));
    // Only the three failed lookups leave lines here. The HD number is printed in seven columns
    // and the name padded to twelve, blanks in front included.
    EXPECT_EQ(b.shown(), (Lines{"", "", "     Star HD   4568 not found in the table", "", "", "", "",
                                "     Star The Star     not found in the table", "", "",
                                "     Star  THE STAR    not found in the table"}));
}

TEST(Lookup, TablesLongerThanTheLinesKeptAreScannedOnInTheFile) {
    Bench b("lookup-long");
    Lines t;
    // The running number has only three columns, so it is taken modulo 1000; the HD number and the
    // name are what make a line unique.
    for (int n = 1; n <= nirvo::maxObjects + 3; ++n)
        t.push_back(object(n % 1000, "  5.000  0.300  0.200  0.100", 100000 + n, "STAR " + std::to_string(n)));
    t.push_back(object(1, "  7.000  0.300  0.200  0.100", 100003, "AGAIN 3"));
    t.push_back(object(1, "  7.000  0.300  0.200  0.100", 42, "LAST ONE"));
    b.table(t);
    Name12 name;
    Values v;
    ASSERT_EQ(b.byHd(100003, name, v), 0);
    EXPECT_EQ(name, Name12("STAR 3"));
    ASSERT_EQ(b.byHd(42, name, v), 0);
    EXPECT_EQ(name, Name12("LAST ONE"));
    EXPECT_FLOAT_EQ(v(1), 7.0f);
    int k = 0;
    // The literal 5002 ties this test to maxObjects: the star is in the table only if the constant
    // is at least 4999, and beyond the lines kept only if it is below 5002. STAR 12, asked for
    // next, shows that a search which went on into the file does not spoil the following one.
    ASSERT_EQ(b.byName("STAR 5002", k, v), 0);
    EXPECT_EQ(k, 105002);
    ASSERT_EQ(b.byName("STAR 12", k, v), 0);
    EXPECT_EQ(k, 100012);
    EXPECT_EQ(b.byHd(7, name, v), 1);
}

TEST(Lookup, AnUnreadableLineEndsOnlyTheLookupThatReachesIt) {
    Bench b("lookup-unreadable");
    b.table({object(1, "  5.000  0.300  0.200  0.100", 4567, "BEFORE"), object(2, "  5.0x0  0.300  0.200  0.100", 1, "BAD"),
             object(3, "  5.000  0.300  0.200  0.100", 89, "AFTER")});
    Name12 name;
    Values v;
    ASSERT_EQ(b.byHd(4567, name, v), 0);
    try {
        b.byHd(89, name, v);
        ADD_FAILURE() << "the unreadable line was passed";
    } catch (const rec::Failure& e) {
        EXPECT_NE(std::string(e.what()).find("table, line 2: columns 30-36"), std::string::npos) << e.what();
    }
}

TEST(Lookup, ANewTableInUseIsReadAgain) {
    Bench b("lookup-new-table");
    b.table({object(1, "  5.000  0.300  0.200  0.100", 4567, "OLD VALUES")});
    Name12 name;
    Values v;
    ASSERT_EQ(b.byHd(4567, name, v), 0);
    b.dir.put("new", {object(1, "  6.500  0.300  0.200  0.100", 4567, "NEW VALUES")});
    b.io.openExisting(nirvo::unit::newTable, b.dir.file("new"));
    // The same HD number is asked for before and after the change, so lines still held from the
    // first table would show as OLD VALUES and V 5.0.
    nirvo::tab2(*b.s, b.io, nirvo::unit::newTable);
    ASSERT_EQ(b.byHd(4567, name, v), 0);
    EXPECT_EQ(name, Name12("NEW VALUES"));
    EXPECT_FLOAT_EQ(v(1), 6.5f);
}

// A table of as many lines as are kept in memory: HD numbers in steps of
// 1024, each met again later in the reverse order, the end record (HD 0) in
// the middle and again at the end, and HD numbers in steps of one between.
// Every HD number is found at its first line, HD 0 at the end record.
TEST(Lookup, EveryHdNumberOfAFullTableAtItsFirstLine) {
    Bench b("lookup-full");
    const int steps = 2000;
    Lines t;
    auto v = [](int line) { return printed("%7.3f  0.300  0.200  0.100", line / 1000.0); };
    for (int k = 1; k <= steps; ++k) t.push_back(object(k % 1000, v(k), 1024L * k, "FIRST " + std::to_string(k)));
    t.push_back("  0");
    for (int k = steps; k >= 1; --k)
        t.push_back(object(1, v(static_cast<int>(t.size()) + 1), 1024L * k, "AGAIN " + std::to_string(k)));
    // Fills up to one line short of maxObjects, leaving room for the last end record. The numbers
    // given here must stay below 1024, or HD 1024 would be met earlier, at FIRST 1.
    for (int k = 1; static_cast<int>(t.size()) < nirvo::maxObjects - 1; ++k)
        t.push_back(object(1, v(static_cast<int>(t.size()) + 1), k, "SMALL " + std::to_string(k)));
    t.push_back("  0");
    b.table(t);
    Name12 name;
    Values v7;
    for (int k = 1; k <= steps; ++k) {
        ASSERT_EQ(b.byHd(1024 * k, name, v7), 0) << k;
        EXPECT_EQ(name, Name12("FIRST " + std::to_string(k)));
        EXPECT_FLOAT_EQ(v7(1), static_cast<float>(k / 1000.0)) << k;
    }
    const int small = nirvo::maxObjects - 2 * steps - 2;
    for (int k = 1; k <= small; ++k) {
        ASSERT_EQ(b.byHd(k, name, v7), 0) << k;
        EXPECT_EQ(name, Name12("SMALL " + std::to_string(k)));
        EXPECT_FLOAT_EQ(v7(1), static_cast<float>((2 * steps + 1 + k) / 1000.0)) << k;
    }
    // The end record can be looked up like a star: its number reads as 0, and it gives a blank
    // name and zeros, without a message.
    ASSERT_EQ(b.byHd(0, name, v7), 0);
    EXPECT_EQ(name, Name12());
    expectValues(v7, {0, 0, 0, 0, 0, 0, 0});
    // The first number past the steps, 1024 * 2001 = 2049024, fills all seven columns, so the
    // message has no blank after HD.
    EXPECT_EQ(b.byHd(1024 * (steps + 1), name, v7), 1);
    EXPECT_EQ(b.byHd(small + 1, name, v7), 1);
    EXPECT_EQ(b.shown(), (Lines{"", "", "     Star HD2049024 not found in the table", "", "", "", "",
                                "     Star HD" + col(small + 1, 7) + " not found in the table", "",
                                ""}));
}

// The table in use replaced, as after "CHAN", and back: each lookup finds
// the first line of its HD number in the table now in use, or nothing.
TEST(Lookup, TheTableInUseAfterAnotherOne) {
    Bench b("lookup-tables");
    b.table({object(1, "  5.000  0.300  0.200  0.100", 100, "OLD 100"),
             object(2, "  5.500  0.300  0.200  0.100", 200, "OLD 200")});
    b.dir.put("new", {object(1, "  6.000  0.300  0.200  0.100", 300, "NEW 300"),
                      object(2, "  6.200  0.300  0.200  0.100", 200, "NEW 200"),
                      object(3, "  6.400  0.300  0.200  0.100", 300, "NEW 300 AGAIN")});
    b.io.openExisting(nirvo::unit::newTable, b.dir.file("new"));
    struct Step {
        int table;  // file number of the table put in use first, 0 none
        int hd;
        int result;
        const char* name;
        float v1;
    };
    // The steps build on one another and cannot be reordered: a table stays in use until a step
    // names another. HD 200 is in both tables with different V, HD 100 only in the old and HD 300
    // only in the new, where it occurs twice and the first line, V 6.0, counts.
    const Step steps[] = {
        {0, 200, 0, "OLD 200", 5.5f},
        {nirvo::unit::newTable, 200, 0, "NEW 200", 6.2f},
        {0, 300, 0, "NEW 300", 6.0f},
        {0, 100, 1, "", 0.0f},
        {nirvo::unit::table, 300, 1, "", 0.0f},
        {0, 100, 0, "OLD 100", 5.0f},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(std::to_string(st.hd));
        // Going back to the first table needs only tab2, as its unit is still open from the
        // beginning of the test.
        if (st.table != 0) nirvo::tab2(*b.s, b.io, st.table);
        Name12 name;
        Values v;
        EXPECT_EQ(b.byHd(st.hd, name, v), st.result);
        EXPECT_EQ(name, Name12(st.name));
        EXPECT_FLOAT_EQ(v(1), st.v1);
    }
    EXPECT_EQ(b.shown(), (Lines{"", "", "     Star HD    100 not found in the table", "", "", "", "",
                                "     Star HD    300 not found in the table", "", ""}));
}

// ---------------------------------------------------------------- structure test

std::string hjdOf(int day, int k) {
    char b[32];
    std::snprintf(b, sizeof b, "%d.%04d", 50000 + day, k % 10000);
    return b;
}

// A sorted archive of the given number of records for each star (HD 10,
// 20, ...), then the further lines.
Lines sortedArchive(const std::vector<int>& counts, int further, int stars = -1, int records = -1) {
    Lines a, x;
    int n = 0;
    // The record number n runs on across the stars. With counts 30, 50, 20 the second star starts
    // at record 31 and its dates end in 0031 to 0080. A star with count 0 adds no data but still
    // gets an index record, whose first record number is that of the next star's data.
    for (std::size_t j = 0; j < counts.size(); ++j) {
        int first = n + 1;
        for (int i = 1; i <= counts[j]; ++i) a.push_back(data(10 * static_cast<long>(j + 1), hjdOf(static_cast<int>(j), ++n)));
        x.push_back(index(10 * static_cast<long>(j + 1), hjdOf(static_cast<int>(j), first),
                          hjdOf(static_cast<int>(j), n), first, counts[j], "STAR " + std::to_string(j + 1)));
    }
    a.push_back(summary(-1, stars < 0 ? static_cast<int>(counts.size()) : stars, records < 0 ? n : records,
                        hjdOf(0, 1), hjdOf(static_cast<int>(counts.size()) - 1, n)));
    a.insert(a.end(), x.begin(), x.end());
    for (int k = 1; k <= further; ++k) a.push_back(data(7, "60000.0000"));
    return a;
}

// Opens the archive for a test run by the state's routines.
int tested(Bench& b, const Lines& archive) {
    b.dir.put("arch", archive);
    b.s->ct.inp = Name12("arch");
    b.io.openExisting(nirvo::unit::archive, b.dir.file("arch"));
    b.s->cc.in = nirvo::unit::archive;
    return nirvo::test(*b.s, b.io, nirvo::unit::archive, b.s->cc.konec);
}

// Reads one record and so moves the archive on. The tests use it to see where a routine left the
// file.
std::string nextLine(Bench& b) {
    static const rec::Format whole("(A84)");
    rec::Text<84> line;
    b.io.read(nirvo::unit::archive, whole, {line});
    return line.trimmed();
}

TEST(StructureTest, SortedPartIndexAndUnsortedPart) {
    Bench b("test-unsorted");
    Lines a = sortedArchive({30, 50, 20}, 2);
    ASSERT_EQ(tested(b, a), 0);
    const nirvo::c1& x = b.s->c1;
    EXPECT_EQ(x.id, -1);
    EXPECT_EQ(x.nhv, 3);
    EXPECT_EQ(x.nm, 100);
    // Here konec is the number of records after the index, while nm counts the sorted part only.
    EXPECT_EQ(b.s->cc.konec, 2);
    EXPECT_EQ(x.hd(2), 20);
    EXPECT_EQ(x.nm1(2), 31);
    // nm1 is the number of a star's first record and nm2 how many records it has, not its last
    // record: star 2 has 31 and 50, covering records 31 to 80.
    EXPECT_EQ(x.nm2(2), 50);
    EXPECT_DOUBLE_EQ(x.d1(2), 50001.0031);
    EXPECT_DOUBLE_EQ(x.d2(2), 50001.0080);
    EXPECT_DOUBLE_EQ(x.hjdmin, 50000.0001);
    EXPECT_DOUBLE_EQ(x.hjdmax, 50002.0100);
    // The words after the numbers of the last star index record.
    EXPECT_EQ(nirvo::joined(x.nazev), Name12("STAR 3"));
    EXPECT_EQ(x.nazev(4), nirvo::Word4());
    EXPECT_EQ(b.shown(), (Lines{"", " Sorted part of archive  arch         is followed by       2 not sorted data", "", ""}));
    // The structure test leaves the archive at its first record, ready for reading.
    EXPECT_EQ(nextLine(b), trimmed(a[0]));
}

TEST(StructureTest, CountDisagreementAndArchiveWithoutSummary) {
    {
        Bench b("test-disagree");
        // The summary claims 99 records where 100 stand before it. The archive is then treated as
        // having no stars, and konec holds the 100 counted, without the two records after the
        // index.
        Lines a = sortedArchive({30, 50, 20}, 2, 3, 99);
        EXPECT_EQ(tested(b, a), 1);
        EXPECT_EQ(b.s->c1.nhv, 0);
        EXPECT_EQ(b.s->cc.konec, 100);
        EXPECT_EQ(b.shown(), disagreement("arch", 100, 99));
        EXPECT_EQ(nextLine(b), trimmed(a[0]));
    }
    {
        Bench b("test-plain");
        // Without a summary the whole file is unsorted: no stars, konec 3 with the empty line
        // counted, the words of the title set to asterisks, and no message, since this is no
        // error.
        Lines a = {data(5, "50000.1000"), "", data(3, "50000.2000")};
        EXPECT_EQ(tested(b, a), 0);
        EXPECT_EQ(b.s->c1.nhv, 0);
        EXPECT_EQ(b.s->cc.konec, 3);
        for (int w = 1; w <= 5; ++w) EXPECT_EQ(b.s->c1.nazev(w), nirvo::Word4("****"));
        EXPECT_EQ(b.shown(), Lines{});
        EXPECT_EQ(nextLine(b), trimmed(a[0]));
    }
}

TEST(StructureTest, DataLinesOfEveryShapeAreCounted) {
    // Columns 1-5 with a plus sign, blanks inside the number, a short line,
    // an empty line and a line end with a carriage return: all data lines.
    Lines a = sortedArchive({4}, 0);
    // Five lines go in after the first, which makes nine data lines and moves the summary to a[9]
    // and the index record to a[10]. Both are rewritten for nine records; were one of the odd
    // lines not counted, the test would report a disagreement.
    a.insert(a.begin() + 1, {"   +7" + a[1].substr(5), "  1 2" + a[1].substr(5), "  9", "", "  3\r"});
    a[9] = summary(-1, 1, 9, hjdOf(0, 1), hjdOf(0, 4));
    a[10] = index(10, hjdOf(0, 1), hjdOf(0, 4), 1, 9, "STAR 1");
    Bench b("test-shapes");
    ASSERT_EQ(tested(b, a), 0);
    EXPECT_EQ(b.s->c1.nm, 9);
    EXPECT_EQ(b.s->cc.konec, 0);
    EXPECT_EQ(b.shown(), Lines{});
    EXPECT_EQ(nextLine(b), trimmed(a[0]));
}

TEST(StructureTest, ALineThatColumnsOneToFiveCannotReadEndsTheRun) {
    Lines a = sortedArchive({5}, 0);
    a[3] = "   1x" + a[3].substr(5);
    Bench b("test-unreadable");
    try {
        tested(b, a);
        ADD_FAILURE() << "no failure";
    } catch (const rec::Failure& e) {
        EXPECT_NE(std::string(e.what()).find("arch, line 4: columns 1-5"), std::string::npos) << e.what();
    }
}

TEST(StructureTest, EveryStarIsFoundAtItsFirstRecord) {
    // Enough records that the positions kept grow sparser than every line.
    std::vector<int> counts;
    // Each seventh star has no records; the others have 1 to 61, star 1 for example 1 + 37 = 38.
    for (int j = 1; j <= 1900; ++j) counts.push_back(j % 7 == 0 ? 0 : 1 + (j * 37) % 61);
    Bench b("test-positions");
    Lines a = sortedArchive(counts, 3);
    ASSERT_EQ(tested(b, a), 0);
    const nirvo::c1& x = b.s->c1;
    ASSERT_EQ(x.nhv, 1900);
    EXPECT_GT(x.nm, 2 * nirvo::Checkpoints::capacity);
    // Going from the last star down makes each seek go backwards in the file. Stars without
    // records are passed over, as they have no first record of their own.
    for (int j = x.nhv; j >= 1; j -= 13) {
        if (x.nm2(j) == 0) continue;
        SCOPED_TRACE("star " + std::to_string(j));
        nirvo::seekStar(*b.s, b.io, j);
        EXPECT_EQ(nextLine(b), trimmed(a[static_cast<std::size_t>(x.nm1(j) - 1)]));
        // After the read, the line number kept by the file routines must also be that of the
        // star's first record, so a seek has to set the count as well as the position.
        EXPECT_EQ(b.io.line(nirvo::unit::archive), x.nm1(j));
    }
}

TEST(StructureTest, ArchivesThatMirdalenSortsFromTheExample) {
    for (std::string kind : {"sky", "dif"}) {
        SCOPED_TRACE(kind);
        Bench b("test-example");
        b.dir.putText("ubv.tab", fileText(std::string(EXAMPLES) + "/ubv/ubv.tab"));
        b.dir.putText("archive", fileText(std::string(EXAMPLES) + "/ubv/expected/ubv." + kind));
        // The sorter is run as a program, with its answers on standard input: the task, the table,
        // the archive, the output file and 0 to finish. It ends with status 7 here, which is the
        // expected result and not a failure.
        auto r = b.dir.run(MIRDALEN, "3\nubv.tab\narchive\nsorted\n0\n");
        ASSERT_EQ(r.status, 7) << r.errors;
        Lines a = b.dir.lines("sorted");
        ASSERT_EQ(tested(b, a), 0);
        const nirvo::c1& x = b.s->c1;
        int records = static_cast<int>(b.dir.lines("archive").size());
        EXPECT_EQ(x.id, kind == "sky" ? -1 : -2);
        EXPECT_EQ(x.nm, records);
        EXPECT_EQ(b.s->cc.konec, 0);
        // The sorted file is the records, one summary line and one index line for each star. With
        // indices from 0 the summary is a[records], so star j has its entry at a[records + j].
        ASSERT_EQ(static_cast<std::size_t>(records + 1 + x.nhv), a.size());
        for (int j = 1; j <= x.nhv; ++j) {
            SCOPED_TRACE("star " + std::to_string(j));
            const std::string& entry = a[static_cast<std::size_t>(records + j)];
            EXPECT_EQ(entry.substr(0, 7), col(x.hd(j), 7));
            nirvo::seekStar(*b.s, b.io, j);
            std::string first = nextLine(b);
            EXPECT_EQ(first.substr(0, 7), col(x.hd(j), 7));
            // The date is one column wider in the index than in the data, so the entry's first
            // blank is dropped before comparing. This checks that the seek reached the star's
            // earliest record as listed, not just one of its records.
            EXPECT_EQ(first.substr(7, 11), entry.substr(7, 12).substr(1));
        }
        EXPECT_EQ(b.shown(), Lines{});
    }
}

// ---------------------------------------------------------------- selection

TEST(Selection, DatesAndNightCodeDigits) {
    struct Case {
        const char* what;
        int in2, kobs, kq, kap, kcs;
        int code;
        double hjd;
        int result;
    };
    // The code is 230111: from the right, quality 1, absolute photometry 1, colour system 1,
    // extinction digit 0, and observatory 23 in front.
    const int code = 23 * 10000 + 111;
    // With in2 at 0 the code is not tested, but the date limits still are; both limits are
    // inclusive. Result 1 stands for a date too early as well as for a code refused, 2 only for a
    // date too late. A kobs of 0 accepts any observatory, and a digit may exceed what is asked, as
    // 2 does for kap 1.
    const Case cases[] = {
        {"no selection, any code", 0, 23, 3, 1, 1, 5, 50000.5, 0},
        {"all digits met", 1, 23, 1, 1, 1, code, 50000.5, 0},
        {"another observatory", 1, 22, 1, 1, 1, code, 50000.5, 1},
        {"any observatory", 1, 0, 1, 1, 1, code, 50000.5, 0},
        {"quality too low", 1, 23, 2, 1, 1, code, 50000.5, 1},
        {"absolute photometry asked, digit 2", 1, 23, 0, 1, 0, 23 * 10000 + 20, 50000.5, 0},
        {"absolute photometry asked, digit 0", 1, 23, 0, 1, 0, 23 * 10000 + 101, 50000.5, 1},
        {"colour system asked, digit 0", 1, 23, 0, 0, 1, 23 * 10000 + 11, 50000.5, 1},
        {"at the lower limit", 1, 23, 1, 1, 1, code, 50000.0, 0},
        {"at the upper limit", 1, 23, 1, 1, 1, code, 50001.0, 0},
        {"before the lower limit", 0, 0, 0, 0, 0, code, 49999.99999, 1},
        {"after the upper limit", 0, 0, 0, 0, 0, code, 50001.00001, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto sp = std::make_unique<State>();
        State& s = *sp;
        s.cc.od = 50000.0;
        s.cc.do_ = 50001.0;
        s.cc.in2 = c.in2;
        s.cc.kobs = c.kobs;
        s.cc.kq = c.kq;
        s.cc.kap = c.kap;
        s.cc.kcs = c.kcs;
        // The digits cannot be negative for these codes, so -7 shows whether k9k wrote them.
        s.cc.iq = s.cc.iap = s.cc.ics = s.cc.iex = s.cc.iobs = -7;
        EXPECT_EQ(nirvo::k9k(s, c.code, c.hjd), c.result);
        // A date outside the limits returns before the code is split. Inside them the digits are
        // stored even if the record is then refused or no selection is asked for.
        if (c.hjd < s.cc.od || c.hjd > s.cc.do_) {
            EXPECT_EQ(s.cc.iq, -7);
            EXPECT_EQ(s.cc.iobs, -7);
        } else {
            EXPECT_EQ(s.cc.iq, c.code % 10);
            EXPECT_EQ(s.cc.iap, c.code / 10 % 10);
            EXPECT_EQ(s.cc.ics, c.code / 100 % 10);
            EXPECT_EQ(s.cc.iex, c.code / 1000 % 10);
            EXPECT_EQ(s.cc.iobs, c.code / 10000);
        }
    }
    auto sp = std::make_unique<State>();
    State& s = *sp;
    s.cc.od = 0;
    // As a float, 99999.9 becomes 99999.8984375, since floats of this size are 1/128 apart. The
    // upper limit therefore falls between the two dates tried next, and 99999.8985 is already too
    // late.
    s.cc.do_ = 99999.9f;
    EXPECT_EQ(nirvo::k9k(s, 1, 99999.8984), 0);
    EXPECT_EQ(nirvo::k9k(s, 1, 99999.8985), 2);
    // The code is 485321, so the thousands digit is 5 and the observatory 48. The date 0.0 equals
    // the lower limit and is accepted.
    EXPECT_EQ(nirvo::k9k(s, 48 * 10000 + 5 * 1000 + 321, 0.0), 0);
    EXPECT_EQ(s.cc.iex, 5);
    EXPECT_EQ(s.cc.iobs, 48);
}

}  // namespace
