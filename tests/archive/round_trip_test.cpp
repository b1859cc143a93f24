// The example's nights from reduction to a new table of objects and back:
// korta, mirdalen, a nirvo run that copies with a selection, tabulates the
// copy's content with "CHAN" and lists fixed means from it, then a second
// korta run with the new table of objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive_check.h"
#include "listing_fixtures.h"
#include "runner.h"
#include "small_archives.h"

namespace {

using namespace copytest;
using nirvotest::consoleOf;
using nirvotest::heading;
using nirvotest::trimmed;
using testrun::Dir;
using testrun::fileText;

// The path ends in a slash, so file names are appended directly, as in example +
// "expected/ubv.sky". EXAMPLES must be a string macro set by the build.
const std::string example = std::string(EXAMPLES) + "/ubv/";

Lines fileLines(const std::string& path) { return testrun::split(fileText(path)); }
// The copy keeps its bare name, because the control files and the console answers below name files
// without a directory.
void copyIn(const Dir& dir, const std::string& name) { dir.putText(name, fileText(example + name)); }

// The records of the example's all-sky archive from HJD 57276.36 to
// 57277.55, in the order of a sorted archive: by HD number, within a star
// by HJD.
Lines selectedRecords() {
    // Filters the expected archive, not the one korta writes, so the result fits the nirvo run
    // only once the test has found both files equal.
    Lines sky = fileLines(example + "expected/ubv.sky");
    Lines kept;
    for (const std::string& l : sky) {
        // Counted from 0, columns 0 to 6 hold the HD number and 7 to 17 the HJD. std::stod throws
        // on a field that is not a number, so a malformed line ends the test rather than being
        // skipped.
        double hjd = std::stod(l.substr(7, 11));
        // Both limits are inclusive and must match those in the copy task of two.nir. The earliest
        // record kept, 57276.3617, lies just above 57276.36, and the latest, 57277.5453, just
        // below 57277.55.
        if (hjd >= 57276.36 && hjd <= 57277.55) kept.push_back(l);
    }
    // A stable sort leaves records with the same star and the same HJD in the order of ubv.sky, so
    // the expected order is fully determined.
    std::stable_sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
        int ha = std::stoi(a.substr(0, 7)), hb = std::stoi(b.substr(0, 7));
        return ha != hb ? ha < hb : std::stod(a.substr(7, 11)) < std::stod(b.substr(7, 11));
    });
    return kept;
}


// Summary and star index records of the copy: 140 records of 15 stars.
const Lines copyIndex = {
    "   -1     15       140  57276.3617  57277.5453TWO NIGHTS  " + blanks(8),
    "    358  57276.4034  57277.5322       1      10STAN G      " + blanks(8),
    "   6860  57276.4063  57277.5352      11      10STAN H      " + blanks(8),
    "  12533  57276.4091  57277.5379      21      10STAN J      " + blanks(8),
    " 172167  57276.3617  57277.4492      31       7STAN A      " + blanks(8),
    " 183912  57276.3668  57277.5038      38       9STAN I      " + blanks(8),
    " 187642  57276.4210  57277.4589      47       7STAN B      " + blanks(8),
    " 197345  57276.4241  57277.5453      54      11STAN C      " + blanks(8),
    " 199081  57276.3710  57277.5014      65      15COMP 1      " + blanks(8),
    " 199190  57276.3768  57277.4868      80       5CHECK STAR  " + blanks(8),
    " 199280  57276.3739  57277.4985      85      15VARIABLE    " + blanks(8),
    " 199478  57276.3856  57277.4956     100       5COMP 2      " + blanks(8),
    " 204867  57276.4340  57277.5214     105       8STAN D      " + blanks(8),
    " 206778  57276.4302  57277.5177     113       9EXT STAR    " + blanks(8),
    " 209750  57276.3968  57277.5255     122       9STAN E      " + blanks(8),
    " 218045  57276.4005  57277.5292     131      10STAN F      " + blanks(8),
};

// Every night has quality digit 2: the means are plain means and the rms
// errors sample standard deviations.
const Lines contentRows = {
    "   1 STAN G       57276.4 57277.5   10  5.461 0.004  10.00  5.351 0.005  10.00  4.890 0.004  10.00 -0.110 -0.461",
    "   2 STAN H       57276.4 57277.5   10  5.459 0.004  10.00  7.040 0.004  10.00  9.001 0.006  10.00  1.581  1.961",
    "   3 STAN J       57276.4 57277.5   10  5.660 0.003  10.00  7.029 0.003  10.00  8.610 0.004  10.00  1.369  1.581",
    "   4 STAN A       57276.4 57277.4    7  3.429 0.003   7.00  3.428 0.005   7.00  3.418 0.001   7.00 -0.001 -0.010",
    "   5 STAN I       57276.4 57277.5    9  6.478 0.003   9.00  7.608 0.004   9.00  8.231 0.005   9.00  1.130  0.624",
    "   6 STAN B       57276.4 57277.5    7  4.170 0.004   7.00  4.391 0.003   7.00  4.479 0.003   7.00  0.222  0.088",
    "   7 STAN C       57276.4 57277.5   11  4.651 0.004  11.00  4.741 0.003  11.00  4.509 0.004  11.00  0.090 -0.233",
    "   8 COMP 1       57276.4 57277.5   15  6.214 0.004  15.00  6.626 0.004  15.00  6.661 0.006  15.00  0.413  0.035",
    "   9 CHECK STAR   57276.4 57277.5    5  7.107 0.003   5.00  7.631 0.006   5.00  7.711 0.005   5.00  0.524  0.080",
    "  10 VARIABLE     57276.4 57277.5   15  7.396 0.135  15.00  7.988 0.184  15.00  8.137 0.212  15.00  0.592  0.150",
    "  11 COMP 2       57276.4 57277.5    5  6.853 0.004   5.00  7.958 0.004   5.00  8.922 0.006   5.00  1.105  0.964",
    "  12 STAN D       57276.4 57277.5    8  6.311 0.005   8.00  7.140 0.004   8.00  7.646 0.006   8.00  0.829  0.506",
    "  13 EXT STAR     57276.4 57277.5    9  5.788 0.003   9.00  7.319 0.005   9.00  9.021 0.004   9.00  1.530  1.702",
    "  14 STAN E       57276.4 57277.5    9  6.350 0.004   9.00  7.331 0.003   9.00  8.061 0.004   9.00  0.981  0.730",
    "  15 STAN F       57276.4 57277.5   10  5.888 0.004  10.00  5.850 0.004  10.00  5.831 0.003  10.00 -0.038 -0.019",
};

// The fixed means of VARIABLE over 0.1 day from HJD 57276.06: five windows
// of three records each; phases with the period 0.5 day from 57276.0.
const Lines meansHeading =
    heading("VARIABLE     (HD 199280)", "abs. archive two.srt     ", "          Fixed means by    0.100 day(s)",
            "           for JD  57276.1 -  99999.9") +
    Lines{"", "          Ephemeris used : PER = 0.50000000      T =  57276.0000", ""};
// The phase is (HJD - T) / PER with the whole cycles kept: (57277.4917 - 57276.0) / 0.5 = 2.983.
// The standard U is V + (B-V) + (U-B) = 7.396 + 0.592 + 0.150 = 8.138, built from the rounded
// values in the table, so it differs by 0.001 from the mean 8.137 in contentRows.
const Lines meansLines = {
    "",
    "     HJD       phase   N weight    V     rms    B     rms    U     rms   B-V    U-B     X    sta  observers",
    "",
    // The standard values of the new table of objects.
    "     Standard values" + std::string(11, ' ') + "  7.396" + std::string(6, ' ') + "  7.988" + std::string(6, ' ') +
        "  8.138" + std::string(6, ' ') + "  0.592  0.150",
    "",
    " 57276.3817    0.763   3   3.00  7.605 0.018  8.272 0.028  8.467 0.024  0.667  0.194  1.006    1     OBS2OBS1",
    " 57276.4875    0.975   3   3.00  7.366 0.016  7.948 0.024  8.091 0.019  0.582  0.143  1.192    1     OBS2OBS1",
    " 57276.5934    1.187   3   3.00  7.252 0.001  7.792 0.003  7.912 0.008  0.539  0.121  1.888    1     OBS2OBS1",
    " 57277.3858    2.772   3   3.00  7.281 0.009  7.831 0.010  7.957 0.020  0.550  0.126  1.010    1     OBS2OBS1",
    " 57277.4917    2.983   3   3.00  7.475 0.016  8.095 0.020  8.259 0.029  0.620  0.164  1.216    1     OBS2OBS1",
};

// The programs work as a chain in one directory, each reading what an earlier one wrote. A wrong
// exit status therefore stops the test through ASSERT, while most content checks use EXPECT so
// that one run can show several differences.
TEST(RoundTrip, ReductionArchiveCopyContentNewTableAndReductionAgain) {
    Dir dir("round-trip");
    for (const char* f : {"ubv.ctl", "ubv.dat", "ubv.tab", "observer"}) copyIn(dir, f);
    auto k = dir.run(KORTA, "ubv.ctl\n");
    // A finished run is expected to end with a non-zero status here: 7 for korta and mirdalen, 9
    // for nirvo. A status of 0 would fail the test.
    ASSERT_EQ(k.status, 7) << k.errors;
    ASSERT_EQ(dir.lines("ubv.sky"), fileLines(example + "expected/ubv.sky"));
    auto m = dir.run(MIRDALEN, "3\nubv.tab\nubv.sky\nubv.srt\n0\n");
    ASSERT_EQ(m.status, 7) << m.errors;

    const std::string listing =
        task(5, 0, 1, "    0", "HD    199280", "    0.1 ", "57276.06", "", "0.5", "57276.0");
    // CHAN with the flag of type 1 in column 31.
    const std::string content = task(3, 1, 1, "    0", "CHAN      1");
    // The order of the tasks matters. The copy creates two.srt, the content task reads it and
    // writes two.cnt and new.tab, and the listing names just its output two.mns: it goes on with
    // the archive and the new table left by the content task.
    dir.put("two.nir", {"0   3    3ubv.tab", task(2, 1, 1, "  121", "TWO NIGHTS", "", "57276.36", "57277.55"),
                        "ubv.srt", "two.srt", content, "two.srt", "two.cnt", "new.tab", listing, "two.mns", "    0"});
    auto r = dir.run(NIRVO, "two.nir\n");
    ASSERT_EQ(r.status, 9) << r.errors;

    // The copy, a sorted archive of its own that mirdalen sorts to the same
    // records, summary and index.
    Lines records = selectedRecords();
    // The count must hold before going on: the positions in copyIndex rest on it, and
    // records.size() serves below as the index of the summary record.
    ASSERT_EQ(records.size(), 140u);
    // The summary and index follow the data records. Index positions count from 1: HD 358 has 10
    // records from 1, HD 6860 starts at 11, and HD 218045 with 10 records from 131 ends at 140.
    EXPECT_EQ(dir.lines("two.srt"), records + copyIndex);
    EXPECT_EQ(testrun::inconsistency(dir.file("two.srt")), "");
    auto again = dir.run(MIRDALEN, "3\nubv.tab\ntwo.srt\nresorted\n0\n");
    ASSERT_EQ(again.status, 7) << again.errors;
    Lines resorted = dir.lines("resorted");
    Lines copy = dir.lines("two.srt");
    // The loop uses one index for both files, so their lengths must agree first.
    ASSERT_EQ(resorted.size(), copy.size());
    for (std::size_t i = 0; i < copy.size(); ++i) {
        if (i == records.size()) continue;  // the summary: without the label
        EXPECT_EQ(trimmed(resorted[i]), trimmed(copy[i])) << i;
    }
    EXPECT_EQ(resorted[records.size()], "   -1     15       140  57276.3617  57277.5453");

    EXPECT_EQ(dir.lines("two.cnt"),
              (Lines{"", banner, "", "     Content of the archive two.srt     ", "",
                     "     Archive contains   140  abs. data for JD  57276.4 -  57277.5", "",
                     "     for following   15 stars       REM.:  rms - error of one meas.", "",
                     "            star   JD min  JD max   N.    V  rms(V)   w(V)    B  rms(B)   w(B)    U  rms(U)   "
                     "w(U)    B-V    U-B",
                     "", ""} +
               contentRows));
    // VARIABLE, of type 1, gets its means; the end record comes back with zeros.
    Lines table = fileLines(example + "ubv.tab");
    // V, B-V and U-B are those of row 10 in contentRows. The other stars also have new means
    // there, but their lines in the table must stay as they were, because the CHAN flag limits the
    // change to type 1.
    table[13] = " 23 12000. 20 56 30  44 20  5  7.396  0.592  0.150  0.000    199280VARIABLE    ";
    table[15] = zeroEnd(3);
    EXPECT_EQ(dir.lines("new.tab"), table);
    EXPECT_EQ(dir.lines("two.mns"), (Lines{"", banner} + meansHeading + meansLines));

    // The console rounds the limits to one decimal, 57276.36 to 57276.4 and 57277.55 to 57277.6,
    // but the selection uses the full values: the record at 57276.3617 is copied although it lies
    // before the printed limit.
    const Lines copying = {" Copying archive ubv.srt      to two.srt     ",
                           "          selected only data for JD  57276.4 -  57277.6",
                           "          selected only data from station N.   1",
                           "          copied are only data from nights for absolute photometry",
                           "          copied are only data of quality >=  2",
                           "",
                           "",
                           "",
                           "",
                           "     Created archive two.srt      contains    140  abs. data (sorted)",
                           "                for   15 stars",
                           "",
                           ""};
    const Lines viewing = {"", "     Viewing content of archive two.srt     ....",
                           "", "",
                           "", "     NEW MEAN abs. VALUES INCLUDED IN THE STAR TABLE new.tab     ",
                           "", ""};
    Lines console = {" Input file of control records?", " two.nir     ", " Number of colours processed :           3",
                     " Input table of objects (standard values) : ubv.tab     "};
    // The messages must come in the order of the tasks. The heading of the means goes to the
    // console as well as to two.mns, hence the shared meansHeading.
    EXPECT_EQ(consoleOf(r), console + copying + viewing + Lines{" Producing ...."} + meansHeading + stop777);

    // The next reduction with the new table: the same archives; in the
    // listing only VARIABLE's means minus catalogue values change, now
    // against 7.396, 7.988 and 8.138.
    Dir next("round-trip-again");
    // A fresh directory keeps the first run's archives from passing as output of the second. The
    // observer file is left out, and korta must still finish with 7.
    copyIn(next, "ubv.dat");
    next.putText("new.tab", dir.text("new.tab"));
    Lines ctl = fileLines(example + "ubv.ctl");
    // Makes sure that the third line of the control file is the table name before it is replaced.
    ASSERT_EQ(ctl[2], "ubv.tab");
    ctl[2] = "new.tab";
    next.put("ubv.ctl", ctl);
    auto k2 = next.run(KORTA, "ubv.ctl\n");
    ASSERT_EQ(k2.status, 7) << k2.errors;
    // Equal archives show that the catalogue values of VARIABLE do not enter the reduction itself.
    for (const char* f : {"ubv.sky", "ubv.dif", "ubv.ext"})
        EXPECT_EQ(next.lines(f), fileLines(example + "expected/" + f)) << f;
    Lines lst = fileLines(example + "expected/ubv.lst");
    // Indices count from 0 and are tied to the present layout of ubv.lst, so a line added or
    // removed above them shifts all three. The columns begin with V, B, U, B-V and U-B: 0.016 -
    // 0.012 = 0.004 and 0.019 - 0.016 = 0.003. Elsewhere these differences can be off by 0.001
    // from rounding.
    lst[432] =
        "  Mean-standard:                  0.012    0.016    0.019    0.004    0.003             0.012    0.004    "
        "0.001";
    lst[813] =
        "  Mean-standard:                  0.094    0.126    0.144    0.031    0.018             0.095    0.030    "
        "0.021";
    lst[1192] =
        "  Mean-standard:                  0.213    0.291    0.333    0.078    0.042             0.212    0.080    "
        "0.043";
    // Comparing the whole listing also proves that no line besides the three replaced ones depends
    // on the changed table.
    EXPECT_EQ(next.lines("ubv.lst"), lst);
}

}  // namespace
