// The archive copy end to end: the records that each selection keeps, the
// new summary and star index records, the unsorted part, the console lines,
// and copies that cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_check.h"
#include "runner.h"
#include "small_archives.h"

namespace {

using namespace copytest;
using nirvotest::consoleOf;
using nirvotest::trimmed;
using testrun::Dir;


// The star index counts the records of the sorted part from 1, and k follows that count, so R(3)
// is sky[2]. Nothing checks k: R(0) would wrap round to a huge index.
const std::string& R(int k) { return sky[static_cast<std::size_t>(k - 1)]; }
// Counts from 1 like R, but within the unsorted part alone: U(2) is skyUnsorted[1], the last line
// of the archive.
const std::string& U(int k) { return skyUnsorted[static_cast<std::size_t>(k - 1)]; }

// These blank lines stand between the lines about the selection and the result of the copy, also
// when no selection line was written.
const Lines gap4 = {"", "", "", ""};
Lines copying(const std::string& archive) { return {" Copying archive " + pad(archive, 12) + " to copy        "}; }
// Told when the sorted part gave at least one record. The counts are those of the copy, in 7 and 5
// columns, and the two blank lines at the end belong to the message.
Lines created(int records, int stars) {
    return {"     Created archive copy         contains" + col(records, 7) + "  abs. data (sorted)",
            "                for" + col(stars, 5) + " stars", "", ""};
}
// The number is that of the accepted records, not of those present: with two unsorted records and
// the selection of station 2 it is 1.
Lines notSorted(int n) { return {"     Archive contains" + col(n, 7) + " not sorted data", "", "", ""}; }
// Leads in the count of unsorted records when the archive has a sorted part as well. An archive
// without one gets the count alone.
const Lines moreover = {"     moreover"};

// A run of one copy task from "arch" to "copy" with the table "table".
struct CopyRun {
    // The directory has to exist and hold its files before the run that fills r, so r is assigned
    // in the constructor's body.
    Dir dir;
    testrun::Result r;
    // The run is over when the constructor returns. The two name lines are written whatever the
    // record says, so the record must have its archive and output flags set to 1. The closing
    // record of regime 0 ends the run with STOP 777.
    CopyRun(const char* label, const Lines& archive, const std::string& record) : dir(label) {
        dir.put("table", skyTable);
        dir.put("arch", archive);
        dir.put("ctl", {"0   3    3table", record, "arch", "copy", "    0"});
        r = dir.run(NIRVO, "ctl\n");
    }
};

TEST(Copy, WithoutSelectionEveryRecordStaysInItsPart) {
    CopyRun run("copy-all", skyArchive(), task(2, 1, 1, "    0", "ALL COPIED"));
    ASSERT_EQ(run.r.status, 9) << run.r.errors;
    // 77-column records; the HJDs of the summary and index records as read,
    // to the fourth decimal (51234.5678, not 51234.5664).
    Lines expected = sky +
                     Lines{"   -1      5         9  51234.5000  51236.5000ALL COPIED  " + blanks(8),
                           "   1001  51234.5678  51236.3000       1       3STAR A" + blanks(14),
                           "   1002  51235.4100  51235.4100       4       1STAR B" + blanks(14),
                           "   1003  51235.4200  51236.3100       5       2STAR C" + blanks(14),
                           "   1004  51235.5000  51235.5000       7       1" + blanks(20),
                           "   1005  51234.5000  51236.5000       8       2STAR E" + blanks(14)} +
                     skyUnsorted;
    EXPECT_EQ(run.dir.lines("copy"), expected);
    EXPECT_EQ(consoleOf(run.r), consoleStart(3, "table") + followedBy("arch", 2) + copying("arch") + gap4 + created(9, 5) +
                                    notInTable(1004) + moreover + notSorted(2) + stop777);
    EXPECT_EQ(testrun::inconsistency(run.dir.file("copy")), "");
    EXPECT_EQ(run.dir.lines("arch"), skyArchive());
}

// One selection with what it must yield. The copy is written out in its full order: kept records,
// new summary, new index, then the accepted unsorted records.
struct Selection {
    const char* what;
    std::string record;
    Lines told;  // the console lines of the selection
    Lines copy;
    // Counts of the sorted part of the copy alone; they go into the console line and must agree
    // with the summary record in the copy.
    int records, stars;
    // These records are the last lines of the copy, so the number also tells how many lines to cut
    // off before comparing with the sorted-again archive.
    int unsorted;      // accepted records of the unsorted part
    bool withMissing;  // HD 1004, which the table lacks, is among the stars
};

TEST(Copy, EachSelectionKeepsItsRecords) {
    const std::vector<Selection> cases = {
        // Records exactly at either limit are inside the window.
        {"window",
         task(2, 1, 1, "    0", "", "", "51235.41", "51236.30"),
         {"          selected only data for JD  51235.4 -  51236.3"},
         {R(3), R(4), R(5), R(7), "   -1      4         4  51235.4100  51236.3000" + blanks(20),
          "   1001  51236.3000  51236.3000       1       1STAR A" + blanks(14),
          "   1002  51235.4100  51235.4100       2       1STAR B" + blanks(14),
          "   1003  51235.4200  51235.4200       3       1STAR C" + blanks(14),
          "   1004  51235.5000  51235.5000       4       1" + blanks(20)},
         4,
         4,
         0,
         true},
        // HD 1002 keeps no record of its sorted part: no index record, the
        // first record numbers run on without a gap.
        {"station",
         task(2, 1, 1, "  200"),
         {"          selected only data from station N.   2"},
         {R(3), R(6), "   -1      2         2  51236.3000  51236.3100" + blanks(20),
          "   1001  51236.3000  51236.3000       1       1STAR A" + blanks(14),
          "   1003  51236.3100  51236.3100       2       1STAR C" + blanks(14), U(2)},
         2,
         2,
         1,
         false},
        // Quality digit 5 passes a minimum of 3.
        {"quality",
         task(2, 1, 1, "  030"),
         {"          copied are only data of quality >=  3"},
         {R(3), R(8), "   -1      2         2  51234.5000  51236.3000" + blanks(20),
          "   1001  51236.3000  51236.3000       1       1STAR A" + blanks(14),
          "   1005  51234.5000  51234.5000       2       1STAR E" + blanks(14), U(2)},
         2,
         2,
         1,
         false},
        {"absolute photometry and colour system",
         task(2, 1, 1, "  003"),
         {"          copied are only data from nights for absolute photometry",
          "          copied are only data from nights defining colour system"},
         {R(2), R(3), R(5), R(6), R(7), R(8), "   -1      4         6  51234.5000  51236.3100" + blanks(20),
          "   1001  51235.4000  51236.3000       1       2STAR A" + blanks(14),
          "   1003  51235.4200  51236.3100       3       2STAR C" + blanks(14),
          "   1004  51235.5000  51235.5000       5       1" + blanks(20),
          "   1005  51234.5000  51234.5000       6       1STAR E" + blanks(14), U(1), U(2)},
         6,
         4,
         2,
         true},
        {"station, quality and absolute photometry",
         task(2, 1, 1, "  121"),
         {"          selected only data from station N.   1",
          "          copied are only data from nights for absolute photometry",
          "          copied are only data of quality >=  2"},
         {R(2), R(5), R(7), R(8), "   -1      4         4  51234.5000  51235.5000" + blanks(20),
          "   1001  51235.4000  51235.4000       1       1STAR A" + blanks(14),
          "   1003  51235.4200  51235.4200       2       1STAR C" + blanks(14),
          "   1004  51235.5000  51235.5000       3       1" + blanks(20),
          "   1005  51234.5000  51234.5000       4       1STAR E" + blanks(14), U(1)},
         4,
         4,
         1,
         true},
    };
    for (const Selection& c : cases) {
        SCOPED_TRACE(c.what);
        CopyRun run("copy-selection", skyArchive(), c.record);
        ASSERT_EQ(run.r.status, 9) << run.r.errors;
        EXPECT_EQ(run.dir.lines("copy"), c.copy);
        Lines console =
            consoleStart(3, "table") + followedBy("arch", 2) + copying("arch") + c.told + gap4 + created(c.records, c.stars);
        if (c.withMissing) console = console + notInTable(1004);
        if (c.unsorted > 0) console = console + moreover + notSorted(c.unsorted);
        EXPECT_EQ(consoleOf(run.r), console + stop777);
        EXPECT_EQ(testrun::inconsistency(run.dir.file("copy")), "");
        if (c.withMissing) continue;
        // The copy sorts again to itself: mirdalen writes the same records,
        // summary and index (in its own widths) and leaves the unsorted part out.
        auto m = run.dir.run(MIRDALEN, "3\ntable\ncopy\nresorted\n0\n");
        ASSERT_EQ(m.status, 7) << m.errors;
        Lines resorted = run.dir.lines("resorted");
        Lines sortedPart(c.copy.begin(), c.copy.end() - c.unsorted);
        ASSERT_EQ(resorted.size(), sortedPart.size());
        for (std::size_t i = 0; i < resorted.size(); ++i) EXPECT_EQ(trimmed(resorted[i]), trimmed(sortedPart[i])) << i;
    }
}

TEST(Copy, NothingAccepted) {
    struct Case {
        const char* what;
        Lines archive;
        std::string record;
        Lines console;
        Lines copy;
    };
    const Lines all = skyArchive();
    // Cuts off the two unsorted records. Both iterators must belong to one vector, which is why
    // the archive is held in a variable first.
    const Lines sortedOnly(all.begin(), all.end() - 2);
    // An upper limit left blank is shown as 99999.9. The limits take more columns here than in the
    // selection line, so the two texts cannot share one string.
    const Lines none = {"     Archive contains no data for JD   60000.0 -   99999.9",
                        "               with properties required"};
    // The limit 60000 lies after the whole archive and refuses both parts. The upper limit 51234
    // lies before the first sorted record at 51234.5 but still lets U(2) through; that record then
    // replaces the banner at the beginning of the file.
    const std::vector<Case> cases = {
        // The output keeps the banner that the task wrote before going back
        // to the beginning of the file.
        {"no unsorted part",
         sortedOnly,
         task(2, 1, 1, "    0", "", "", "60000"),
         copying("arch") + Lines{"          selected only data for JD  60000.0 -  99999.9"} + gap4 + none,
         {"", banner}},
        {"unsorted part refused too",
         skyArchive(),
         task(2, 1, 1, "    0", "", "", "60000"),
         followedBy("arch", 2) + copying("arch") + Lines{"          selected only data for JD  60000.0 -  99999.9"} +
             gap4 + none,
         {"", banner}},
        // A record of the unsorted part is copied alone.
        {"only the unsorted part",
         skyArchive(),
         task(2, 1, 1, "    0", "", "", "", "51234"),
         followedBy("arch", 2) + copying("arch") + Lines{"          selected only data for JD      0.0 -  51234.0"} +
             gap4 +
             Lines{"     Archive contains no data for JD       0.0 -   51234.0",
                   "               with properties required"} +
             moreover + notSorted(1),
         {U(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopyRun run("copy-none", c.archive, c.record);
        ASSERT_EQ(run.r.status, 9) << run.r.errors;
        // An archive without an unsorted part gets no "followed by" line from its test, so that
        // line is part of the case and not of the common start.
        EXPECT_EQ(consoleOf(run.r), consoleStart(3, "table") + c.console + stop777);
        EXPECT_EQ(run.dir.lines("copy"), c.copy);
    }
}

TEST(Copy, ArchiveWithoutSortedPartCopiesItsAcceptedRecords) {
    // Without a summary record these lines have no sorted part, whatever their order. Two of them
    // are of station 1, and U(2) is of station 2.
    const Lines plain = {R(1), R(4), U(2)};
    struct Case {
        std::string selection;
        Lines told;
        int count;
        Lines copy;
    };
    // The count is told also when it is 0; no summary or index records.
    for (const Case& c : {Case{"  100", {"          selected only data from station N.   1"}, 2, {R(1), R(4)}},
                          Case{"  300", {"          selected only data from station N.   3"}, 0, {"", banner}}}) {
        SCOPED_TRACE(c.selection);
        CopyRun run("copy-plain", plain, task(2, 1, 1, c.selection));
        ASSERT_EQ(run.r.status, 9) << run.r.errors;
        // Neither the "followed by" line nor the "moreover" appears, as both belong to archives
        // with a sorted part.
        EXPECT_EQ(consoleOf(run.r), consoleStart(3, "table") + copying("arch") + c.told + gap4 + notSorted(c.count) + stop777);
        EXPECT_EQ(run.dir.lines("copy"), c.copy);
    }
}

TEST(Copy, FourPassbandsKeepTheSixthWordOfTheLastIndexRecord) {
    Dir dir("copy-four");
    dir.put("table4", {"   1 12000.  1  2  3 +10  0  0  7.000  0.400  1.200  0.500      2001STAR Y",
                       "   2 12000.  1  2  3 +10  0  0  7.500  0.300  1.200  0.700      2002STAR Z", "   0"});
    const Lines records = {"   2001 52000.1234   1002000   10112  7.000  7.400  8.600  8.100 1.100  0.000      0",
                           "   2001 52001.2345   1002000   10112  7.020  7.420  8.640  8.100 1.200  0.000      0",
                           "   2002 52000.5000   1002000   10011  7.500  7.800  9.000 99.999 1.300  0.000      0"};
    // The name field is 24 columns wide here, six words of four characters. "STAR Z" and its
    // blanks fill the first five words, and XTRA is the sixth.
    dir.put("arch", records + Lines{"   -1      2         3  52000.1234  52001.2345",
                                    "   2001  52000.1234  52001.2345       1       2STAR Y",
                                    "   2002  52000.5000  52000.5000       3       1STAR Z              XTRA"});
    dir.put("ctl", {"1   4    3table4", task(2, 1, 1, "    0", "FOUR"), "arch", "copy", "    0"});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 9) << r.errors;
    // The sixth word of the last index record moves to the end of the new summary: FOUR, 16 blanks
    // and XTRA make up 24 columns. The index record of STAR Z is written with blanks in its place.
    const Lines copy = records + Lines{"   -1      2         3  52000.1234  52001.2345FOUR" + blanks(16) + "XTRA",
                                       "   2001  52000.1234  52001.2345       1       2STAR Y" + blanks(18),
                                       "   2002  52000.5000  52000.5000       3       1STAR Z" + blanks(18)};
    EXPECT_EQ(dir.lines("copy"), copy);
    EXPECT_EQ(consoleOf(r), consoleStart(4, "table4") + copying("arch") + gap4 + created(3, 2) + stop777);
}

// Both copies are made in one run, so a label kept from the first task would show in the second.
TEST(Copy, EachCopyOfARunHasItsOwnLabel) {
    Dir dir("copy-labels");
    dir.put("table", skyTable);
    dir.put("arch", skyArchive());
    // The second copy, of the first one, has a blank star field.
    dir.put("ctl", {"0   3    3table", task(2, 1, 1, "  200", "FIRST"), "arch", "copy", task(2, 1, 1), "copy", "copy2",
                    "    0"});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 9) << r.errors;
    Lines first = dir.lines("copy");
    // Guards the access to the summary record, which stands at index 2 after the two kept records.
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[2], "   -1      2         2  51236.3000  51236.3100FIRST       " + blanks(8));
    // The second copy may differ from the first in its label alone, as the task has no selection.
    Lines second = first;
    second[2] = "   -1      2         2  51236.3000  51236.3100" + blanks(20);
    EXPECT_EQ(dir.lines("copy2"), second);
}

TEST(Copy, IndexThatDoesNotFollowTheSortedPartIsRefused) {
    Lines archive = skyArchive();
    // Index 12 is the third star index record, after 9 data records and the summary. HD 1002 ends
    // at record 4, so HD 1003 has to start at 5; the 6 leaves a gap.
    archive[12] = "   1003  51235.4200  51236.3100       6       2STAR C";
    CopyRun run("copy-index", archive, task(2, 1, 1));
    ASSERT_EQ(run.r.status, 9) << run.r.errors;
    // The archive test refuses the archive before the copy starts.
    const Lines refused = {
        "", "     Error in archive arch         - star index disagrees with the sorted part at HD    1003", "", ""};
    EXPECT_EQ(consoleOf(run.r), consoleStart(3, "table") + refused + stop777);
    // The output was opened and given its banner before the archive was tested.
    EXPECT_EQ(run.dir.lines("copy"), (Lines{"", banner}));
}

TEST(Copy, OutputNamedLikeItsArchiveIsRefused) {
    Dir dir("copy-same");
    dir.put("table", skyTable);
    dir.put("arch", skyArchive());
    dir.put("ctl", {"0   3    3table", task(2, 1, 1), "arch", "arch", "    0"});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 9) << r.errors;
    const Lines refused = {"", "     Output file arch         is the archive of the task - task refused", ""};
    EXPECT_EQ(consoleOf(r), consoleStart(3, "table") + refused + stop777);
    // The refusal must come before the output is opened for writing, or the archive itself would
    // be lost.
    EXPECT_EQ(dir.lines("arch"), skyArchive());
}

// A value that its field of the copy cannot hold, as seven digits without a
// decimal point read as 9999.999: the copy would hold asterisks, which the
// next task and mirdalen cannot read.  The run is refused with the record's
// line, star and field named, and the copy begun (over an older file) is
// removed; the run stops without code.
TEST(Copy, ValueTooWideForItsFieldRefusesTheRunAndLeavesNoCopy) {
    struct Case {
        const char* what;
        Lines archive;
        Lines console;  // after the head lines of the run
    };
    Lines unsorted = skyArchive();
    unsorted[16].replace(57, 6, "999999");  // the air mass of the second unsorted record
    const std::vector<Case> cases = {
        {"passband value in the sorted part",
         {" 172167 57276.2867   1002000   111129999999  3.424  3.416 1.011  0.000      0",
          "   -1      1         1  57276.2867  57276.2867",
          " 172167  57276.2867  57276.2867       1       1STAN A"},
         copying("arch") + gap4 +
             Lines{" Data record       1 of arch         (HD     172167): the passband value (F7.3) does not fit its "
                   "field"}},
        // After the sorted part, its summary and index have been written.
        {"air mass in the unsorted part",
         unsorted,
         followedBy("arch", 2) + copying("arch") + gap4 + created(9, 5) + notInTable(1004) +
             Lines{" Data record      17 of arch         (HD       1002): the air mass (F6.3) does not fit its field"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("copy-too-wide");
        dir.put("table", skyTable);
        dir.put("arch", c.archive);
        dir.put("copy", {"an older file"});
        dir.put("ctl", {"0   3    3table", "    2    1    1    0", "arch", "copy", "    0"});
        auto r = dir.run(NIRVO, "ctl\n");
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(consoleOf(r), consoleStart(3, "table") + c.console);
        EXPECT_FALSE(dir.exists("copy"));
        EXPECT_EQ(dir.lines("arch"), c.archive);
    }
}

TEST(Copy, FailingMidwayLeavesNoOutput) {
    struct Case {
        const char* what;
        std::size_t line;  // index of the unreadable line
    };
    // In the sorted part (first reading) and in the unsorted part, when the
    // sorted part has been written.
    for (Case c : {Case{"sorted part", 4}, Case{"unsorted part", 16}}) {
        SCOPED_TRACE(c.what);
        Lines archive = skyArchive();
        // Replaces three characters by three, so the other columns stay where they were and just
        // this field becomes unreadable.
        archive[c.line].replace(40, 3, "x.0");
        Dir dir("copy-fails");
        dir.put("table", skyTable);
        dir.put("arch", archive);
        // With an older file in place, its absence after the run shows that a failed copy leaves
        // neither a partial output nor the old content.
        dir.put("copy", {"an older file"});
        dir.put("ctl", {"0   3    3table", task(2, 1, 1), "arch", "copy", "    0"});
        auto r = dir.run(NIRVO, "ctl\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.errors.find("file arch, line " + std::to_string(c.line + 1)), std::string::npos) << r.errors;
        EXPECT_FALSE(dir.exists("copy"));
        EXPECT_EQ(dir.lines("arch"), archive);
    }
}

}  // namespace
