// nirvo end to end: the console dialogue, the first control record, the
// task records of every regime, the output file, the star of a listing and
// the archive test that runs before a task.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures.h"
#include "runner.h"

namespace {

using namespace nirvotest;
using testrun::Dir;

// Console lines up to the opening of the table, the same for the runs that begin with "0   3
// 3table". The tests add what their tasks write after them.
const Lines start = consoleStart(3, "table");


// Written at an unknown regime and also at the end of the control file. The number fills two
// columns, so -2 fits, but a wider number is not cut by col and such a case has to spell out its
// line.
Lines endOfRun(int regime) {
    return {" Non-existing regime" + col(regime, 2) + " asked for, terminating!"};
}

// A directory with the table "table", the observer table and the control
// records given.
struct Task {
    Dir dir;
    // The control records come from the caller; archives are added afterwards by the test, before
    // go() is called.
    explicit Task(const char* label, const Lines& ctl) : dir(label) {
        dir.put("table", twoStars());
        dir.put("ctl", ctl);
        // Three heading lines come before the observers. The listings checked below show the names
        // AAAA and BBBB from this file.
        dir.put("observer", {"Observers", "", "", "  1AAAA", "  2BBBB"});
    }
    // The name of the control file is the one answer given at the console; the rest of the input
    // comes from that file.
    testrun::Result go() const { return dir.run(NIRVO, "ctl\n"); }
};

// Runs with nothing but a first control record, so that its defaults and refusals show alone.
TEST(NirvoStart, FirstControlRecordAndItsDefaults) {
    struct Case {
        const char* what;
        std::string first;
        std::string tableFile;
        // Two lines mean that the record was accepted, one line that it was refused; the loop
        // below relies on that difference.
        Lines console;  // after the control file's name
    };
    const std::string three = " Number of colours processed :           3";
    const std::string four = " Number of colours processed :           4";
    // Zero or blank passbands mean 3, and the default table goes with the passbands: ubv.tab for
    // 3, uvby.TAB for 4. A variant of 0 is accepted as a default too, while 2 and -1 are refused.
    // A refused record ends the run before the table line is written.
    const Case cases[] = {
        {"named table", "0   3    3table", "table",
         {three, " Input table of objects (standard values) : table       "}},
        {"all defaults", "0", "ubv.tab", {three, " Input table of objects (standard values) : ubv.tab     "}},
        {"four passbands: the uvby table", "1   4    0", "uvby.TAB",
         {four, " Input table of objects (standard values) : uvby.TAB    "}},
        {"variant 1, passbands 0", "0   0    1t.tab", "t.tab",
         {three, " Input table of objects (standard values) : t.tab       "}},
        {"five passbands", "0   5    3table", "table",
         {" Number of colours    5 cannot be processed (only 3 or 4), terminating!"}},
        {"variant 2", "0   4    2table", "table",
         {" Colour-system variant    2 cannot be processed (only 1 or 3), terminating!"}},
        {"negative variant", "0   3   -1table", "table",
         {" Colour-system variant   -1 cannot be processed (only 1 or 3), terminating!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("nirvo-first");
        // The table is stored under the name that the case expects, so a wrong default name would
        // end in a missing file.
        dir.put(c.tableFile, twoStars());
        dir.put("ctl", {c.first});
        auto r = dir.run(NIRVO, "ctl\n");
        EXPECT_EQ(r.status, 0) << r.errors;
        Lines console = joined({" Input file of control records?", " ctl         "}, c.console);
        // An accepted record is followed by the end of the control file. No task has been read by
        // then, so the regime shown is 0.
        if (c.console.size() == 2) console.push_back(endOfRun(0)[0]);
        EXPECT_EQ(consoleOf(r), console);
        EXPECT_EQ(r.errors, "");
        // Without a task no output file may be created, not even the default one.
        EXPECT_FALSE(dir.exists("NIRVO.OUT"));
    }
}

// The answer has 15 characters, and its first 12 are "control.file". Only the file with the short
// name exists, so using the full answer would fail to open it.
TEST(NirvoStart, OnlyTwelveCharactersOfTheAnswerNameTheControlFile) {
    Dir dir("nirvo-long-answer");
    dir.put("table", twoStars());
    dir.put("control.file", {"0   3    3table"});
    auto r = dir.run(NIRVO, "control.fileXYZ\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(consoleOf(r), (Lines{" Input file of control records?", " control.file",
                                   " Number of colours processed :           3",
                                   " Input table of objects (standard values) : table       ", endOfRun(0)[0]}));
}

TEST(NirvoRegimes, StopsAndTheirMessages) {
    struct Case {
        const char* what;
        std::string record;
        // The exit status is the stop number modulo 256: STOP 777 gives 9, while STOP 1, 7 and 8
        // give their own numbers. The message about an unknown regime ends with status 0.
        int status;
        Lines console;
    };
    // The name-line flags are set, but no name line follows: these regimes stop first.
    const Case cases[] = {
        {"regime 0", "    0    1    1", 777 % 256, {"STOP 777"}},
        {"sorting", "    1    1    1", 1,
         {" Regime 1 (sorting the archives) is no longer provided.", " Use the program MIRDALEN", "STOP 1"}},
        {"bin to ASCII", "    7    1    1", 7,
         {" Regime 7 (bin to ASCII transfer) is no longer available.",
          " All archives are now stored in ASCII files", "STOP 7"}},
        {"ASCII to bin", "    8    1    1", 8,
         {" Regime 8 (ASCII to bin transfer) is no longer available.",
          " All archives are now stored in ASCII files", "STOP 8"}},
        {"regime 9", "    9    1    1", 0, endOfRun(9)},
        {"regime 12", "   12    1    1", 0, endOfRun(12)},
        {"negative regime", "   -2    1    1   12", 0, endOfRun(-2)},
        {"regime too wide for its field", "  100    1    1", 0, {" Non-existing regime** asked for, terminating!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Another task record follows the one under test. A run that went on past the stop would
        // reach it and show a different regime or fail for want of name lines.
        Task run("nirvo-regimes", {"0   3    3table", c.record, "    2    1    1"});
        auto r = run.go();
        EXPECT_EQ(r.status, c.status) << r.errors;
        EXPECT_EQ(consoleOf(r), joined(start, c.console));
        // These regimes must stop before the output file is opened, although their output flag is
        // 1.
        EXPECT_FALSE(run.dir.exists("NIRVO.OUT"));
    }
}

TEST(NirvoRegimes, EndOfTheControlFileShowsTheLastRegimeRead) {
    // The first task's archive fails its test, so the task is skipped and
    // the end of the file follows.
    Task run("nirvo-end", {"0   3    3table", "    6    1    0    0ALL", "arch"});
    // The archive has 3 data records and its summary says 2, enough to have the task skipped
    // without ending the run.
    run.dir.put("arch", shortSummary());
    auto r = run.go();
    EXPECT_EQ(r.status, 0) << r.errors;
    // No regime can be read at the end of the file, so the message names that of the skipped task,
    // 6.
    EXPECT_EQ(consoleOf(r), joined(start, joined(disagreement("arch", 3, 2), endOfRun(6))));
}

TEST(NirvoListingStar, NotInTheTableEndsTheRunBeforeTheNameLines) {
    struct Case {
        const char* what;
        std::string record;
        Lines console;
    };
    // HD 457 is next to the table's 456, so a search that took the nearest number would pass
    // wrongly. Names must agree in letter case and in leading blanks: "Star One" and " STAR ONE"
    // are both unknown. The message for a number closes with two blank lines, the one for a name
    // with none.
    const Case cases[] = {
        {"HD number", "    4    1    1    0" + hd(99999),
         {"", "", "     Star HD  99999 not found in the table", "", "", endOfRun(4)[0]}},
        {"HD number of the table's second star plus one", "    5    1    0    0" + hd(457),
         {"", "", "     Star HD    457 not found in the table", "", "", endOfRun(5)[0]}},
        {"name in other letter case", "    4    1    1    0Star One",
         {"", "", "     Star Star One     not found in the table", endOfRun(4)[0]}},
        {"name with a blank more", "    6    1    1    0 STAR ONE",
         {"", "", "     Star  STAR ONE    not found in the table", endOfRun(6)[0]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No name lines follow: a run that read them would fail at the end of the file.
        Task run("nirvo-star", {"0   3    3table", c.record});
        auto r = run.go();
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(consoleOf(r), joined(start, c.console));
        // The star is looked up before the output is opened, so an unknown star leaves no file
        // behind.
        EXPECT_FALSE(run.dir.exists("NIRVO.OUT"));
    }
}

TEST(NirvoArchiveName, NoArchiveNamedEndsTheRun) {
    struct Case {
        const char* what;
        std::string record;
        int regime;
    };
    // Both name flags are 0 in the first task, and no earlier task has left an archive name to go
    // on with. The stars asked for are in the table, as an unknown star would end the run with a
    // different message.
    const Case cases[] = {
        {"copy", "    2    0    0", 2},
        {"content with CHAN", "    3    0    0    0CHAN      1 1", 3},
        {"listing of a star found by HD number", "    4    0    0    0" + hd(123), 4},
        {"listing of a star found by name", "    5    0    0    0STAR TWO", 5},
        {"listing of all stars", "    6    0    0    0ALL", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Task run("nirvo-no-archive", {"0   3    3table", c.record});
        auto r = run.go();
        EXPECT_EQ(r.status, 0) << r.errors;
        // A missing archive name ends the run at once, with the regime of the task that lacked it.
        EXPECT_EQ(consoleOf(r), joined(start, {" No input archive file defined !!", endOfRun(c.regime)[0]}));
        EXPECT_FALSE(run.dir.exists("NIRVO.OUT"));
    }
}

// The structure test before a task: an archive that fails it gets its
// message, the task is skipped and the run goes on; each task on it tests
// it again.  The output file has received the task's banner already.
TEST(NirvoArchiveTest, FailedTestsSkipTheirTasks) {
    struct Case {
        const char* what;
        Lines archive;
        // Expected once per task, and therefore twice in the run below.
        Lines message;
    };
    // A star's records run from its first number n for its count m, and the next star must start
    // at n + m. With 3 data records, start 2 and count 3 would reach record 4, past the end; after
    // start 1 and count 1, a start of 3 leaves out record 2. The counts must also add up: 1 + 1
    // gives 2 against the summary's 3. A summary line cut before its count of data is read as 0,
    // hence "3" against "0".
    const Case cases[] = {
        {"summary counts fewer data", shortSummary(), disagreement("arch", 3, 2)},
        {"summary counts more data", withSummary(-1, 2, 4, 1), disagreement("arch", 3, 4)},
        {"blank line before the summary counts as data",
         {data(123, "57050.1000"), "", data(456, "57051.2000"), summary(-1, 2, 2, "57050.1000", "57051.2000")},
         disagreement("arch", 3, 2)},
        {"fewer index records than stars", withSummary(-1, 3, 3, 2),
         {"", "     Error in archive arch         - disagreement in number     of stars :         2         3", "",
          ""}},
        {"summary announces more than 2000 stars", withSummary(-1, 2001, 3, 2),
         {"", "     Error in archive arch         - more than 2000 stars in the index :      2001", "", ""}},
        {"archive cut short in its summary record",
         {data(123, "57050.1000"), data(456, "57051.2000"), data(456, "57051.3000"), "   -1      2"},
         disagreement("arch", 3, 0)},
        {"archive cut short in its index",
         {data(123, "57050.1000"), data(456, "57051.2000"), data(456, "57051.3000"),
          summary(-1, 2, 3, "57050.1000", "57051.3000"), index(123, "57050.1000", "57050.1000", 1, 1, "STAR ONE"),
          "    456  57051.20"},
         {"", "     Error in archive arch         - star index disagrees with the sorted part at HD     456", "", ""}},
        {"negative number of stars", withSummary(-1, -1, 3, 0),
         {"", "     Error in archive arch         - disagreement in number     of stars :         0        -1", "",
          ""}},
        {"index past the sorted part",
         {data(123, "57050.1000"), data(456, "57051.2000"), data(456, "57051.3000"),
          summary(-1, 2, 3, "57050.1000", "57051.3000"), index(123, "57050.1000", "57050.1000", 1, 1, "STAR ONE"),
          index(456, "57051.2000", "57051.3000", 2, 3, "STAR TWO")},
         {"", "     Error in archive arch         - star index disagrees with the sorted part at HD     456", "", ""}},
        {"index before the sorted part",
         {data(123, "57050.1000"), summary(-1, 1, 1, "57050.1000", "57050.1000"),
          index(123, "57050.1000", "57050.1000", 0, 1, "STAR ONE")},
         {"", "     Error in archive arch         - star index disagrees with the sorted part at HD     123", "", ""}},
        {"index leaves a gap",
         {data(123, "57050.1000"), data(456, "57051.2000"), data(456, "57051.3000"),
          summary(-1, 2, 3, "57050.1000", "57051.3000"), index(123, "57050.1000", "57050.1000", 1, 1, "STAR ONE"),
          index(456, "57051.3000", "57051.3000", 3, 1, "STAR TWO")},
         {"", "     Error in archive arch         - star index disagrees with the sorted part at HD     456", "", ""}},
        {"index covers fewer data than the summary",
         {data(123, "57050.1000"), data(456, "57051.2000"), data(456, "57051.3000"),
          summary(-1, 2, 3, "57050.1000", "57051.3000"), index(123, "57050.1000", "57050.1000", 1, 1, "STAR ONE"),
          index(456, "57051.2000", "57051.2000", 2, 1, "STAR TWO")},
         {"", "     Error in archive arch         - the star index counts         2 data, the summary         3", "",
          ""}},
        {"data records but no star",
         {data(123, "57050.1000"), summary(-1, 0, 1, "57050.1000", "57050.1000")},
         {"", "     Error in archive arch         - the star index counts         0 data, the summary         1", "",
          ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second task has both name flags at 0 and so takes over the archive and output of the
        // first. It is there to show that the run goes on and that the failed archive is tested
        // afresh.
        Task run("nirvo-failed-test", {"0   3    3table", "    4    1    1    0" + hd(123), "arch", "out",
                                      "    6    0    0    0ALL"});
        run.dir.put("arch", c.archive);
        auto r = run.go();
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(consoleOf(r), joined(start, joined(joined(c.message, c.message), endOfRun(6))));
        // One banner for each of the two tasks, the second behind the first, and nothing else,
        // since neither task did its work.
        EXPECT_EQ(run.dir.lines("out"), (Lines{"", banner, "", banner}));
        EXPECT_EQ(run.dir.lines("arch"), c.archive);
    }
}

// With CHAN in the star field a content task takes a third name line, for the new table. If a
// skipped task left it unread, "newtab" would be taken for the next task record.
TEST(NirvoArchiveTest, AContentTaskWithChanReadsItsThreeNameLines) {
    Task run("nirvo-chan-names", {"0   3    3table", "    3    1    1    0CHAN     1 1", "arch", "out", "newtab",
                                  "    4    0    0    0" + hd(123)});
    run.dir.put("arch", shortSummary());
    auto r = run.go();
    EXPECT_EQ(r.status, 0) << r.errors;
    Lines message = disagreement("arch", 3, 2);
    // The second message and the closing regime 4 show that the record after the name lines was
    // read as a task.
    EXPECT_EQ(consoleOf(r), joined(start, joined(joined(message, message), endOfRun(4))));
    EXPECT_EQ(run.dir.lines("out"), (Lines{"", banner, "", banner}));
    // The new table must not be created when the archive fails its test.
    EXPECT_FALSE(run.dir.exists("newtab"));
}

// How often the archive test ran on the good archive: once per line saying
// that its sorted part is followed by its one unsorted line.
int testsOfGood(const testrun::Result& r) {
    // The program says this line once for a test passed, so counting it counts the tests. It works
    // just for an archive named "good" with exactly one unsorted record.
    int n = 0;
    for (const std::string& l : consoleOf(r))
        n += l == " Sorted part of archive  good         is followed by       1 not sorted data";
    return n;
}

// A consistent archive: 3 data records, 2 stars, an index that covers them, and one more record
// behind the index. That last record is what makes the program write the line counted by
// testsOfGood.
Lines good() {
    Lines a = withSummary(-1, 2, 3, 2);
    a.push_back(data(789, "57060.0000"));
    return a;
}

TEST(NirvoArchiveTest, TheSameArchiveIsTestedAgainOnlyAfterACopy) {
    // The four tasks all read "good". The first listing tests it, the second listing and the copy
    // rely on that test, and the listing after the copy tests again, which makes 2.
    Task run("nirvo-tested-once", {"0   3    3table", "    4    1    1    0" + hd(123), "good", "out",
                                   "    6    0    0    0ALL", "    2    0    1", "copy", "    4    0    1    0" + hd(456),
                                   "out2"});
    run.dir.put("good", good());
    auto r = run.go();
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(testsOfGood(r), 2) << r.console;
    EXPECT_EQ(consoleOf(r).back(), endOfRun(4)[0]);
    // Neither the listings nor the copy may change the archive they share.
    EXPECT_EQ(run.dir.lines("good"), good());
}

TEST(NirvoArchiveTest, TheCopyOfOneTaskIsTheArchiveOfTheNext) {
    // The second task reads the file that the first one wrote, so the copy must be complete on
    // disk before the next archive is opened.
    Task run("nirvo-copy-then-list", {"0   3    3table", "    2    1    1", "good", "copy", "    4    1    1    0" + hd(456),
                                      "copy", "list"});
    run.dir.put("good", good());
    auto r = run.go();
    EXPECT_EQ(r.status, 0) << r.errors;
    // Gathers the lines of single measurements, known by the beginning of their dates, and leaves
    // out headings and banner.
    Lines listed;
    for (const std::string& l : run.dir.lines("list"))
        if (l.rfind("  5705", 0) == 0) listed.push_back(l);
    // Both records of HD 456 must be found through the new index. The two differences equal 0.500
    // - 8.104 = -7.604 and 0.100 - 0.500 = -0.400, from the three values in each record.
    EXPECT_EQ(listed, (Lines{"  57051.2000    0.000  0.25  8.104  0.500  0.100 -7.604 -0.400  1.200   1     BBBBAAAA",
                             "  57051.3000    0.000  0.25  8.104  0.500  0.100 -7.604 -0.400  1.200   1     BBBBAAAA"}))
        << r.console;
}

TEST(NirvoArchiveTest, AFailedTestLeavesNoTestedArchiveBehind) {
    // Without the mend the third task would take the good archive as tested
    // and work on the index that the failed test emptied.
    Task run("nirvo-failed-then-good", {"0   3    3table", "    4    1    1    0" + hd(123), "good", "out",
                                        "    4    1    0    0" + hd(123), "arch", "    4    1    0    0" + hd(123),
                                        "good"});
    run.dir.put("good", good());
    run.dir.put("arch", shortSummary());
    auto r = run.go();
    EXPECT_EQ(r.status, 0) << r.errors;
    // One test for the first task and one for the third; the failed archive is not counted, as its
    // name differs.
    EXPECT_EQ(testsOfGood(r), 2) << r.console;
    Lines console = consoleOf(r);
    Lines message = disagreement("arch", 3, 2);
    // Looks for the message as an unbroken run of lines, wherever it stands among the output of
    // the two listings.
    auto at = std::search(console.begin(), console.end(), message.begin(), message.end());
    EXPECT_NE(at, console.end()) << r.console;
    EXPECT_EQ(console.back(), endOfRun(4)[0]);
}

// Files that hold no sorted part pass the test; the listing reports them.
TEST(NirvoArchiveTest, FilesWithoutSortedPartReachTheTask) {
    struct Case {
        const char* what;
        Lines archive;
    };
    // None of these files has a summary record, so there is nothing for the structure test to
    // compare. The order of the data does not matter: even records in order of HD number count as
    // not sorted without a summary.
    const Case cases[] = {
        {"empty file", {}},
        {"archive as the reduction program writes it", {data(456, "57051.2000"), data(123, "57050.1000")}},
        {"sorted archive cut short before its summary", {data(123, "57050.1000"), data(456, "57051.2000")}},
        {"a table of objects", twoStars()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Task run("nirvo-no-sorted-part", {"0   3    3table", "    4    1    1    0" + hd(123), "arch", "out"});
        // An empty file is written as text without a single character, not as a list of lines.
        if (c.archive.empty()) run.dir.putText("arch", "");
        else run.dir.put("arch", c.archive);
        auto r = run.go();
        EXPECT_EQ(r.status, 0) << r.errors;
        // The complaint comes from the listing and not from the archive test, so its wording and
        // blank lines are different.
        EXPECT_EQ(consoleOf(r), joined(start, {"", "", "     Error - archive arch         not sorted", endOfRun(4)[0]}));
        EXPECT_EQ(run.dir.lines("out"), (Lines{"", banner}));
        EXPECT_EQ(run.dir.lines("arch"), c.archive);
    }
}

// A task's date limits as the task loop hands them on: an upper limit of 0
// is none, both limits are inclusive, and the index's reduced HJDs compare
// with them in double precision.
TEST(NirvoDateLimits, ListedRecordsOfAStar) {
    // The expected lines of the two records of HD 456 in good(). They differ in the date alone, so
    // the dates tell which records passed the limits.
    const std::string at2 = "  57051.2000    0.000  0.25  8.104  0.500  0.100 -7.604 -0.400  1.200   1     BBBBAAAA";
    const std::string at3 = "  57051.3000    0.000  0.25  8.104  0.500  0.100 -7.604 -0.400  1.200   1     BBBBAAAA";
    struct Case {
        const char* what;
        // Typed as text to keep apart a field left blank and a field holding "0"; both mean that
        // there is no limit.
        std::string od, upper;
        Lines archive;
        Lines listed;
    };
    // The star's first and last dates are the same and equal the lower limit, so a comparison in
    // the index that left out equality would lose the star before its record was read.
    const Lines onlyAtLimit = {data(123, "57050.1000"), data(456, "57051.2000"),
                               summary(-1, 2, 2, "57050.1000", "57051.2000"),
                               index(123, "57050.1000", "57050.1000", 1, 1, "STAR ONE"),
                               index(456, "57051.2000", "57051.2000", 2, 1, "STAR TWO")};
    // The limits 57051.2 and 57051.3 are exactly the dates of the two records. With both limits at
    // 57051.3 the window has no width and must still keep one record. A date rounded to single
    // precision could fall on the wrong side of its limit.
    const Case cases[] = {
        {"lower limit at the first record, no upper limit", "57051.2", "0", good(), {at2, at3}},
        {"no lower limit, upper limit at the first record", "0", "57051.2", good(), {at2}},
        {"both limits at the last record", "57051.3", "57051.3", good(), {at3}},
        {"the star's only record at the lower limit", "57051.2", "", onlyAtLimit, {at2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Task run("nirvo-limits",
                 {"0   3    3table", task(4, 1, 1, "    0", hd(456), "", c.od, c.upper), "arch", "out"});
        run.dir.put("arch", c.archive);
        auto r = run.go();
        EXPECT_EQ(r.status, 0) << r.errors;
        // Keeps just the measurement lines, as banner and headings are not the subject here.
        Lines listed;
        for (const std::string& l : run.dir.lines("out"))
            if (l.rfind("  5705", 0) == 0) listed.push_back(l);
        EXPECT_EQ(listed, c.listed);
    }
}

TEST(NirvoOutput, TasksOfOneOutputFollowEachOtherAndAnOldFileIsRewritten) {
    // Six tasks on one archive name. The tasks without an output flag go on in the file named
    // before, and "third" is named twice in a row, which must not start it afresh.
    Task run("nirvo-output", {"0   3    3table", "    4    1    1    0" + hd(123), "arch", "first", "    3    0    0",
                             "    2    0    1", "second", "    4    0    0    0" + hd(456), "    5    0    1    0ALL",
                             "third", "    6    0    1    0ALL", "third"});
    run.dir.put("arch", shortSummary());
    // The old file has five lines, more than the run writes into it, so a leftover line would show
    // if the file were not emptied first.
    run.dir.put("first", {"old line 1", "old line 2", "old line 3", "old line 4", "old line 5"});
    run.dir.put("second", {"old line 1", "old line 2", "old line 3", "old line 4", "old line 5"});
    auto r = run.go();
    EXPECT_EQ(r.status, 0) << r.errors;
    Lines console = start;
    // One message for each of the six tasks, since a failed archive is not remembered as tested.
    for (int k = 0; k < 6; ++k) console = joined(console, disagreement("arch", 3, 2));
    EXPECT_EQ(consoleOf(r), joined(console, endOfRun(6)));
    EXPECT_EQ(run.dir.lines("first"), (Lines{"", banner, "", banner}));
    // The copy task sets its output back to its beginning, so the task after
    // it writes its banner over the copy's.
    EXPECT_EQ(run.dir.lines("second"), (Lines{"", banner}));
    // Naming the same file again adds the second banner behind the first.
    EXPECT_EQ(run.dir.lines("third"), (Lines{"", banner, "", banner}));
}

TEST(NirvoOutput, WithoutAnOutputNameTheDefaultFile) {
    // Both tasks are copies without an output name. Each sets the file back to its beginning, so
    // the second writes over the first and one banner remains.
    Task run("nirvo-default-output", {"0   3    3table", "    2    1    0", "arch", "    2    0    0"});
    run.dir.put("arch", shortSummary());
    // The old line is longer than the banner, so text left over from it would be seen.
    run.dir.put("NIRVO.OUT", {"an older run's output, longer than the banner"});
    auto r = run.go();
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(run.dir.lines("NIRVO.OUT"), (Lines{"", banner}));
}

TEST(NirvoOutput, AnOutputNamedLikeTheArchiveIsRefused) {
    // The refused task leaves the earlier output name in force for the next;
    // another spelling of the archive's name is refused too.
    Task run("nirvo-same-name", {"0   3    3table", "    4    1    1    0" + hd(123), "arch", "out",
                                "    2    0    1", "arch", "    3    1    1    0CHAN     1", "arch2", "./arch2",
                                "newtab", "    6    0    0    0ALL"});
    run.dir.put("arch", shortSummary());
    run.dir.put("arch2", shortSummary());
    auto r = run.go();
    EXPECT_EQ(r.status, 0) << r.errors;
    // The name must be passed already filled up to 12 columns, as it stands in the message.
    auto refused = [](const std::string& name) {
        return Lines{"", "     Output file " + name + " is the archive of the task - task refused", ""};
    };
    // No disagreement message comes with the two refusals, so the output name is checked before
    // the archive is tested. The last message is about "arch2", the archive in force by then.
    Lines console = joined(start, disagreement("arch", 3, 2));
    console = joined(console, refused("arch        "));
    console = joined(console, refused("./arch2     "));
    console = joined(console, disagreement("arch2", 3, 2));
    EXPECT_EQ(consoleOf(r), joined(console, endOfRun(6)));
    EXPECT_EQ(run.dir.lines("arch"), shortSummary());
    EXPECT_EQ(run.dir.lines("arch2"), shortSummary());
    // The banner of the last task follows that of the first, so the refused tasks left the earlier
    // output open and unchanged.
    EXPECT_EQ(run.dir.lines("out"), (Lines{"", banner, "", banner}));
    EXPECT_FALSE(run.dir.exists("newtab"));
}

TEST(NirvoExample, ListingOfAStarOfTheSortedExampleArchive) {
    // EXAMPLES comes from the build and is the directory of the example files; the files needed
    // are copied so that the run writes into its own directory.
    const std::string example = std::string(EXAMPLES) + "/ubv/";
    Dir dir("nirvo-example");
    for (const char* f : {"ubv.tab", "ubv.nir", "observer"}) dir.putText(f, fileText(example + f));
    dir.putText("ubv.sky", fileText(example + "expected/ubv.sky"));
    // The listing needs a sorted archive, so mirdalen first makes ubv.srt from the expected
    // reduction result. The test cannot go on if that fails.
    auto sorted = dir.run(MIRDALEN, "3\nubv.tab\nubv.sky\nubv.srt\n0\n");
    ASSERT_EQ(sorted.status, 7) << sorted.errors;
    auto r = dir.run(NIRVO, "ubv.nir\n");
    EXPECT_EQ(r.status, 777 % 256) << r.errors;
    EXPECT_EQ(consoleOf(r), (Lines{" Input file of control records?", " ubv.nir     ",
                                   " Number of colours processed :           3",
                                   " Input table of objects (standard values) : ubv.tab     ", " Producing ....", "",
                                   "     List of measurements for star CHECK STAR   (HD 199190)",
                                   "          from abs. archive ubv.srt     ", "          Individual measurements",
                                   "          all colours", "", "STOP 777"}));
    // The whole listing is compared line by line with the stored one, so a change in its format
    // needs a new expected file.
    EXPECT_EQ(dir.lines("ubv.nrv"), testrun::split(fileText(example + "expected/ubv.nrv")));
}

TEST(NirvoOutput, AnOutputNamedLikeAnInputFileOfTheRunIsRefused) {
    // Also spelled otherwise: the names are those of one file.
    for (std::string name : {"ctl", "table", "observer", "./ctl", "./table", "./observer"}) {
        SCOPED_TRACE(name);
        // The refused task leaves "good" as the archive for the second task, which names an output
        // of its own and must work normally.
        Task run("nirvo-input-named", {"0   3    3table", "    4    1    1    0" + hd(123), "good", name,
                                       "    4    0    1    0" + hd(456), "out"});
        run.dir.put("good", good());
        // Read before the run, as the input files must come out of it unchanged.
        Lines ctl = run.dir.lines("ctl"), table = run.dir.lines("table"), observer = run.dir.lines("observer");
        auto r = run.go();
        EXPECT_EQ(r.status, 0) << r.errors;
        Lines console = consoleOf(r);
        // Makes sure that the first seven lines can be taken: four of the start and three of the
        // refusal, with more to follow from the second task.
        ASSERT_GT(console.size(), 7u);
        EXPECT_EQ(Lines(console.begin(), console.begin() + 7),
                  joined(start, {"", "     Output file " + pad(name, 12) + " is an input file of the run - task refused",
                                ""}));
        // The refused task did not test the archive; the one test is that of the second task.
        EXPECT_EQ(testsOfGood(r), 1);
        EXPECT_EQ(run.dir.lines("ctl"), ctl);
        EXPECT_EQ(run.dir.lines("table"), table);
        EXPECT_EQ(run.dir.lines("observer"), observer);
        EXPECT_EQ(run.dir.lines("out")[1], banner);
    }
}

TEST(NirvoBadInput, UnreadableOrMissingFilesEndTheRunWithTheDiagnostic) {
    struct Case {
        const char* what;
        // An empty list means that no control file is written at all.
        Lines ctl;
        std::string answers;
        std::string diagnostic;  // a part of standard error
        Lines console;           // after the control file's echo
        // Tells a listing or content task, whose output stays after a failure, from a run that
        // failed before opening its output or while making a copy.
        bool banner;             // the output file holds one banner; else there is none
    };
    const Lines opened = {" Number of colours processed :           3",
                          " Input table of objects (standard values) : table       "};
    const Case cases[] = {
        {"no answer", {"0   3    3table"}, "", "console", {}, false},
        {"control file missing", {}, "nothere\n", "file nothere: cannot open the existing file", {}, false},
        {"empty control file", {}, "empty\n", "file empty, line 0: end of file", {}, false},
        {"first record unreadable", {"x   3    3table"}, "ctl\n", "file ctl, line 1: columns 1-1", {}, false},
        {"table missing", {"0   3    3nothere"}, "ctl\n", "file nothere: cannot open the existing file",
         {" Number of colours processed :           3"}, false},
        {"task record unreadable", {"0   3    3table", "    4    1    1    0ALL         1.x"}, "ctl\n",
         "file ctl, line 2: columns 33-40", opened, false},
        {"selection field unreadable", {"0   3    3table", "    2    1    1  1x1"}, "ctl\n",
         "file ctl, line 2: columns 16-20", opened, false},
        {"table line unreadable", {"0   3    3badtable", "    4    1    1    0" + hd(456)}, "ctl\n",
         "file badtable, line 1: columns 30-36",
         {" Number of colours processed :           3",
          " Input table of objects (standard values) : badtable    "},
         false},
        {"archive missing", {"0   3    3table", "    2    1    1", "nothere", "out"}, "ctl\n",
         "file nothere: cannot open the existing file", opened, false},
        {"archive name line missing", {"0   3    3table", "    2    1    1"}, "ctl\n",
         "file ctl, line 2: end of file", opened, false},
        {"new table name line missing", {"0   3    3table", "    3    1    1    0CHAN", "arch", "out"}, "ctl\n",
         "file ctl, line 4: end of file", opened, true},
        {"archive line unreadable", {"0   3    3table", "    2    1    1", "garbage", "out"}, "ctl\n",
         "file garbage, line 1: columns 1-5", opened, false},
        {"task record unreadable after a task", {"0   3    3table", "    2    1    1", "arch", "out", "    x"},
         "ctl\n", "file ctl, line 5: columns 1-5", joined(opened, disagreement("arch", 3, 2)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("nirvo-bad-input");
        dir.put("table", twoStars());
        dir.put("arch", shortSummary());
        // Control characters make the first field unreadable as a number. The blank after the
        // second escape also ends it.
        dir.put("garbage", {"ab\x01\x7f xyz", "more"});
        dir.putText("empty", "");
        dir.put("badtable", {object(1, "  8.0x0  0.500  0.100  0.000", 123, "STAR ONE"), twoStars()[1]});
        if (!c.ctl.empty()) dir.put("ctl", c.ctl);
        auto r = dir.run(NIRVO, c.answers);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.errors.find("nirvo: " + c.diagnostic), std::string::npos) << r.errors;
        Lines console = consoleOf(r);
        // A failed run must still have asked its question, and the next line needs that first
        // element.
        ASSERT_GE(console.size(), 1u);
        EXPECT_EQ(console[0], " Input file of control records?");
        // Skips the question and the echoed name. Without an answer there is no echo to skip, and
        // the cases without a control file are judged by their diagnostic alone.
        if (!c.answers.empty() && !c.ctl.empty()) {
            EXPECT_EQ(Lines(console.begin() + 2, console.end()), c.console);
        }
        // A listing begun stays; the output of a copy, a sorted archive, does not.
        if (c.banner) {
            EXPECT_EQ(dir.lines("out"), (Lines{"", banner}));
        } else {
            EXPECT_FALSE(dir.exists("out"));
        }
        // Archive and table must survive whatever the failure was.
        EXPECT_EQ(dir.lines("arch"), shortSummary());
        EXPECT_EQ(dir.lines("table"), twoStars());
    }
}

}  // namespace
