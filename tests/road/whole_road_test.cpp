// The whole road of one night, as the README walks it: a TUG raw file through
// tugimport into a night data file, reduced by korta into an all-sky
// archive, merged by mirdalen with the archive of the ubv example, tested,
// copied with a selection, tabulated with a new table of objects and listed
// by nirvo, and reduced by korta again with the new table.  Every file is
// compared with examples/road/expected/; beside that, the files are checked
// against one another where their relation is plain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "filetext.h"
#include "runner.h"

namespace {

using testrun::Dir;
using testrun::fileText;
using Lines = std::vector<std::string>;

const std::string road = std::string(EXAMPLES) + "/road/";

Lines expected(const std::string& name) { return testrun::split(fileText(road + "expected/" + name)); }

void expectFile(const Dir& dir, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(dir.exists(name));
    Lines got = dir.lines(name), want = expected(name);
    EXPECT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

// The data lines of a sorted archive: those before its summary record.
Lines sortedPart(const Lines& archive) {
    Lines data;
    for (const std::string& l : archive) {
        if (l.size() >= 5 && (l.substr(0, 5) == "   -1" || l.substr(0, 5) == "   -2")) break;
        data.push_back(l);
    }
    return data;
}

// Columns 1-18 (HD number, reduced HJD) of each line, the key of the sort.
bool byStarAndTime(const std::string& a, const std::string& b) {
    long ha = std::stol(a.substr(0, 7)), hb = std::stol(b.substr(0, 7));
    if (ha != hb) return ha < hb;
    return std::stod(a.substr(7, 11)) < std::stod(b.substr(7, 11));
}

double field(const std::string& line, std::size_t start, std::size_t width) {
    return std::stod(line.substr(start, width));
}

// The line of a file that begins with the given text.
std::string lineStarting(const Lines& lines, const std::string& head) {
    for (const std::string& l : lines)
        if (l.compare(0, head.size(), head) == 0) return l;
    ADD_FAILURE() << "no line begins with " << head;
    return std::string(200, ' ');
}

std::string padded(std::string l) {
    l.resize(std::max<std::size_t>(l.size(), 84), ' ');
    return l;
}

TEST(WholeRoad, FromTheRawFileToTheSecondReductionWithTheNewTable) {
    Dir dir("whole-road");
    testrun::copy(dir, road,
                  {"tug.raw", "TUG.CON", "tug.ans", "road.ctl", "road.tab", "road.nir", "observer", "again.ctl"});
    dir.putText("ubv.sky", fileText(std::string(EXAMPLES) + "/ubv/expected/ubv.sky"));
    const Lines inputs[] = {dir.lines("tug.raw"), dir.lines("road.tab"), dir.lines("ubv.sky")};

    // The raw file becomes the night data file.
    auto r = dir.run(TUGIMPORT, fileText(road + "tug.ans"));
    ASSERT_EQ(r.status, 7) << r.errors;
    expectFile(dir, "tug.dat");
    // Worked out from the raw file's first lines, t = 2 s: counts 9485, 9509
    // and 9526 ending at 18 0 5 give (28520 / 3) / 2 = 4753.3333 at 18 h 0 min
    // 5 - 1.5 x 2 = 2 s; the sky line after it, 6 6 6 at 18 0 11, gives 3.0
    // at 8 s.  Code 0 is the first number of TUG.CON, 1.
    Lines night = dir.lines("tug.dat");
    ASSERT_GE(night.size(), 6u);
    EXPECT_EQ(Lines(night.begin(), night.begin() + 6),
              (Lines{"Night 25/15  TUG 0.4-m UBV Ozdemir ", "clear, steady, road example             ",
                     "20.  9 2015 366",
                     "2.02222222                       36.       51.                   0.0  Tubitak",
                     "1   1 18  0   2.0000 4753.3333", "1  -1 18  0   8.0000    3.0000"}));
    EXPECT_EQ(night.back(), "    0");

    // korta reduces the night into its listing and all-sky archive.
    r = dir.run(KORTA, "road.ctl\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    expectFile(dir, "road.lst");
    expectFile(dir, "road.sky");
    // The night was made (examples/road/make_road.py) with first-order
    // extinction 0.161, 0.262 and 0.474 mag per air mass, which the solution
    // recovers; the standard stars come out at their catalogue magnitudes.
    std::string kPrime = lineStarting(dir.lines("road.lst"), " first-order:");
    const double made[] = {0.161, 0.262, 0.474};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(field(kPrime, 13 + 10 * c, 10), made[c], 0.003) << kPrime;
    for (const std::string& t : dir.lines("road.tab")) {
        if (t.size() < 67 || t.substr(3, 2) != " 7") continue;
        double v = field(t, 29, 7), b = v + field(t, 36, 7), u = b + field(t, 43, 7);
        for (const std::string& l : dir.lines("road.sky")) {
            if (std::stol(l.substr(0, 7)) != std::stol(t.substr(57, 10))) continue;
            EXPECT_NEAR(field(l, 36, 7), v, 0.02) << l;
            EXPECT_NEAR(field(l, 43, 7), b, 0.02) << l;
            EXPECT_NEAR(field(l, 50, 7), u, 0.02) << l;
        }
    }
    // Night code 66 x 10000 + 1000 (extinction solved) + key option 9 = 12,
    // observers 1, 2, 0; all-sky records carry 0.000 and 0 at their end.
    for (const std::string& l : dir.lines("road.sky")) {
        EXPECT_EQ(l.substr(18, 18), "   1002000  661012") << l;
        EXPECT_EQ(l.substr(63), "  0.000      0") << l;
    }

    // mirdalen merges it with the example's all-sky archive.
    r = dir.run(MIRDALEN, "3\nroad.tab\nroad.sky\nroad.srt\n1\nubv.sky\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    expectFile(dir, "road.srt");
    // Its sorted part is the records of both archives, padded to 84 columns,
    // ordered by star and time.
    Lines both = dir.lines("road.sky");
    for (const std::string& l : dir.lines("ubv.sky")) both.push_back(l);
    std::transform(both.begin(), both.end(), both.begin(), padded);
    std::stable_sort(both.begin(), both.end(), byStarAndTime);
    EXPECT_EQ(sortedPart(dir.lines("road.srt")), both);
    EXPECT_EQ(dir.lines("road.srt")[both.size()], "   -1     15       340  57276.2867  57286.5295");

    // nirvo: a copy of the TUG station's records, the content table with a
    // new table of objects, the variable's measurements one by one and as
    // floating means over 0.2 days.
    r = dir.run(NIRVO, "road.nir\n");
    ASSERT_EQ(r.status, 777 % 256) << r.errors;
    for (const char* f : {"tug.srt", "road.cnt", "road.new", "road.ind", "road.flt"}) expectFile(dir, f);
    // The copy keeps exactly the records of station 66, in their order, each
    // written in the 77 columns of an archive data record.
    Lines tug;
    for (const std::string& l : sortedPart(dir.lines("road.srt")))
        if (l.substr(28, 4) == "  66") tug.push_back(l);
    Lines copied = sortedPart(dir.lines("tug.srt"));
    ASSERT_EQ(copied.size(), 75u);
    for (std::size_t i = 0; i < copied.size(); ++i) EXPECT_EQ(copied[i], tug[i].substr(0, 77));
    // The variable's row of the content table: all 39 records weigh 1.0
    // (quality digit 2 in the nights of both archives); means and rms of one
    // measurement (divisor n - 1) of each passband, worked out from the
    // sorted archive's records, and the colour indices of the means.
    int n = 0;
    double sum[3] = {}, squares[3] = {};
    for (const std::string& l : sortedPart(dir.lines("road.srt"))) {
        if (l.compare(0, 7, " 199280") != 0) continue;
        ++n;
        for (int c = 0; c < 3; ++c) {
            double v = field(l, 36 + 7 * c, 7);
            sum[c] += v;
            squares[c] += v * v;
        }
    }
    ASSERT_EQ(n, 39);
    std::string row = lineStarting(dir.lines("road.cnt"), "  10 VARIABLE ");
    EXPECT_EQ(row.substr(0, 38), "  10 VARIABLE     57276.4 57286.5   39");
    double mean[3];
    for (int c = 0; c < 3; ++c) {
        mean[c] = sum[c] / n;
        double rms = std::sqrt((squares[c] - n * mean[c] * mean[c]) / (n - 1));
        EXPECT_NEAR(field(row, 38 + 20 * c, 7), mean[c], 0.0005) << "passband " << c + 1;
        EXPECT_NEAR(field(row, 45 + 20 * c, 6), rms, 0.0005) << "passband " << c + 1;
        EXPECT_EQ(row.substr(51 + 20 * c, 7), "  39.00");
    }
    EXPECT_NEAR(field(row, 98, 7), mean[1] - mean[0], 0.0005);
    EXPECT_NEAR(field(row, 105, 7), mean[2] - mean[1], 0.0005);
    // Its means replace the catalogue values in the new table.
    EXPECT_EQ(lineStarting(dir.lines("road.new"), " 23"),
              " 23 12000. 20 56 30  44 20  5  7.556  0.648  0.184  0.000    199280VARIABLE    ");

    // The variable's first measurement, by hand: phase (57276.3739 -
    // 57275.31) / 0.734 = 1.449, weight 1.00 for quality digit 2, B-V =
    // 8.301 - 7.624, U-B = 8.493 - 8.301, station 1, observers 0, 2, 1 of
    // the triple 1002000 as blanks, OBS2 and OBS1.
    EXPECT_EQ(lineStarting(dir.lines("road.ind"), "  57276.3739"),
              "  57276.3739    1.449  1.00  7.624  8.301  8.493  0.677  0.192  1.002   1     OBS2OBS1");
    // Its first floating mean: the six records from 57276.3739 to 57276.4943
    // lie within 0.2 days; mean time 57276.4346, phase 1.532, V = 44.915 / 6
    // = 7.486 with rms sqrt(0.08683 / 5) = 0.132 from the individual lines.
    std::string window = lineStarting(dir.lines("road.flt"), " 57276.4346");
    EXPECT_EQ(window.substr(0, 44), " 57276.4346    1.532   6   6.00  7.486 0.132");

    // Types 1 and 3 (the variable and the check star) take their means in the
    // new table; every other line is the old table's.
    Lines old = dir.lines("road.tab"), fresh = dir.lines("road.new");
    ASSERT_EQ(fresh.size(), old.size());
    for (std::size_t i = 0; i + 1 < old.size(); ++i) {
        bool meanType = old[i].substr(3, 2) == " 1" || old[i].substr(3, 2) == " 3";
        EXPECT_EQ(fresh[i] == old[i], !meanType) << old[i];
        EXPECT_EQ(fresh[i].substr(0, 29), old[i].substr(0, 29));
        EXPECT_EQ(fresh[i].substr(57), old[i].substr(57));
    }

    // korta again, with the new table: the archive is the same, the table
    // echo and the variable's and check star's catalogue lines are the means.
    r = dir.run(KORTA, "again.ctl\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    expectFile(dir, "again.lst");
    expectFile(dir, "again.sky");
    EXPECT_EQ(dir.lines("again.sky"), dir.lines("road.sky"));

    // No input of the road was changed.
    EXPECT_EQ(dir.lines("tug.raw"), inputs[0]);
    EXPECT_EQ(dir.lines("road.tab"), inputs[1]);
    EXPECT_EQ(dir.lines("ubv.sky"), inputs[2]);
}

}  // namespace
