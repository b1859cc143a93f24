// esoimport end to end: the dialogue, both modes of conversion, the fatal
// error lines, the faults of bad raw files and tables, and the nights
// reduced by korta.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "filetext.h"
#include "nightfiles.h"
#include "reduce.h"
#include "reduction/blocks.h"
#include "runner.h"
#include "runstops.h"
#include "textfmt.h"

namespace {

using testrun::Dir;
using Lines = std::vector<std::string>;

using blocks::operator+;
using testrun::fmt;

// The two lines of a measurement: day fraction (six columns as written),
// integration time, object name, flag; filter letter and counts.
Lines measurement(const char* f, int t, const char* name, char flag, char filter, const char* counts) {
    // The reader is column-bound, so the widths matter: the day fraction fills columns 12-17, the
    // time 41-43, the name 46-53 and the flag stands in 55. On the second line the filter is in
    // column 5 and the counts are in 11-18. Day fraction and counts are passed as text, so that a
    // case can write forms such as "9.E+20" or "1.5E+08"; longer text would shift every field
    // after it.
    return {fmt("%11s%6s%23s%3d  %-8s %c", "obs.  1998", f, "", t, name, flag),
            fmt("    %c     %8s", filter, counts)};
}
// The flag '*' marks a star; the name must be found in TAB.CON, unless the case is about a missing
// object.
Lines star(const char* f, int t, const char* name, char filter, const char* counts) {
    return measurement(f, t, name, '*', filter, counts);
}
// Flag 'B' marks a sky reading. Its name SKY has no entry in tabCon, and none is needed.
Lines sky(const char* f, int t, char filter, const char* counts) {
    return measurement(f, t, "SKY", 'B', filter, counts);
}

// One title line, then two lines for each full measurement: measurement k, counted from 0, sits at
// indices 2k+1 and 2k+2. The index arithmetic in the tests below relies on this layout.
Lines raw(const std::vector<Lines>& measurements) {
    Lines all = {"ESO 0.5-m uvby  La Silla  5/6 March 1998"};
    for (const Lines& m : measurements) all.insert(all.end(), m.begin(), m.end());
    return all;
}

// HD 12345 is entered twice, and the records expected below carry 5, so the first entry counts.
// ZERO and TOOWIDE are in the table but must be reported as missing: a running number has to be
// above 0 and fit the four columns a record gives it, which 10000 does not.
const Lines tabCon = {"HD 12345       5", "HD 999         7", "HD 12345      12", "ZERO           0",
                      "TOOWIDE    10000", "ALSO         12", "OTHER        13"};

// Two data sequences: HD 12345 with the filters in the order b y v u (sky
// u v y b), HD 999 in the order y b u v.
const Lines sequences = raw({
    star(".51230", 10, "HD 12345", 'b', "250000"),
    star(".51245", 10, "HD 12345", 'y', "300000"),
    star(".51260", 10, "HD 12345", 'v', "150000"),
    star(".51275", 10, "HD 12345", 'u', "60000"),
    sky(".51290", 10, 'u', "2000"),
    sky(".51305", 10, 'v', "3000"),
    sky(".51320", 10, 'y', "5000"),
    sky(".51335", 10, 'b', "4000"),
    star(".52000", 20, "HD 999", 'y', "1000000"),
    star(".52025", 20, "HD 999", 'b', "800000"),
    star(".52050", 20, "HD 999", 'u', "100000"),
    star(".52075", 20, "HD 999", 'v', "400000"),
    sky(".52100", 20, 'y', "10000"),
    sky(".52125", 20, 'b', "8000"),
    sky(".52150", 20, 'u', "4000"),
    sky(".52175", 20, 'v', "6000"),
});

const Lines header = {"Night 25/98  ESO 0.5-m uvby OBSERVER", "clear sky, some wind                    ",
                      " 5.  3 1998 412"};
// Four answers in the order of the questions: night number, observer, comment, date. They follow
// the names of the raw file and the night file.
const std::string headerAnswers = "25/98\nOBSERVER\nclear sky, some wind\n5 3 1998\n";

// Each rate: counts / t corrected for the dead time 5.8e-8 s (x = r exp(-t r)
// solved for r), star less sky; each time: (f - t/2 s) in hours + 8.
const Lines sequenceRecords = {
    "1   5 20 17  50.6800   29552.3", "2   5 20 17  37.7200   24636.3", "3   5 20 18  16.6000    5802.1",
    "4   5 20 18   3.6400   14713.1", "1   7 20 28  38.0000   49645.6", "2   7 20 28  59.6000   39693.1",
    "3   7 20 29  21.2000    4801.4", "4   7 20 29  42.8000   19723.2",
};

// The first argument is the running number, 5 and 7 as in tabCon, so that korta finds the stars of
// the records written here.
const Lines objects = {reduce::object(5, 7, -30, 12345, "STAR FIVE"), reduce::object(7, 8, -20, 999, "STAR SEVEN")};

// Two nights in one run, the second without a complete data sequence. A sequence is four star and
// four sky measurements. Its records come out as filters 1 to 4 for y, b, u, v, whatever the order
// in the raw file: HD 12345 was measured b y v u, yet y is written first.
TEST(Esoimport, DataSequencesSkySubtractedAndDeadTimeCorrected) {
    Dir dir("eso-sequence");
    dir.put("TAB.CON", tabCon);
    dir.put("raw1", sequences);
    // The second raw file ends after six measurements of its group.
    dir.put("raw2", raw({star(".61230", 10, "HD 12345", 'b', "250000"), star(".61245", 10, "HD 12345", 'y', "300000"),
                         star(".61260", 10, "HD 12345", 'v', "150000"), star(".61275", 10, "HD 12345", 'u', "60000"),
                         sky(".61290", 10, 'u', "2000"), sky(".61305", 10, 'v', "3000")}));
    // Tube and mode are answered once, the rest for each night. "Y" goes on to another file and
    // "n" ends the run. The second night also tries an empty comment and a date with commas.
    auto r = dir.run(ESOIMPORT,
                     "1\n0\nraw1\nnight1\n" + headerAnswers + "Y\nraw2\nnight2\n26/98\nOBS\n\n6,3,1998\nn\n");
    // Status 7 is the normal end, shown on the screen as STOP 7.
    ASSERT_EQ(r.status, 7) << r.errors;
    // First record traced: y gives 300000 / 10 = 30000 per second, corrected to 30052.3; the sky's
    // 500 stays 500.0, leaving 29552.3. The time is .51245 * 24 + 8 = 20h 17m 55.68s, less half of
    // 10 s, so 50.68. The line "    0" closes a night that ended normally.
    EXPECT_EQ(dir.lines("night1"), header + sequenceRecords + Lines{"    0"});
    // Six measurements make no sequence, so only the header and the end record remain. The empty
    // comment becomes 40 blanks.
    EXPECT_EQ(dir.lines("night2"),
              (Lines{"Night 26/98  ESO 0.5-m uvby OBS     ", std::string(40, ' '), " 6.  3 1998 412", "    0"}));
    // The program shows the first line of the raw file filled to 80 columns; the title has 40
    // characters, hence 40 blanks more.
    const std::string first = "ESO 0.5-m uvby  La Silla  5/6 March 1998" + std::string(40, ' ');
    // The dialogue is cut in two because the night's own title line, which differs between the
    // nights, is shown between the observer's answer and the question for comments.
    const Lines night = {"  Input file of ESO 0.5-m data?",
                         " Output KORTA data file?",
                         first,
                         " Night No.? (max. 6 characters, e.g.: 25/92)",
                         " Observer? (max. 8 characters)"};
    const Lines rest = {" Comments on quality, weather etc. (max. 40 characters!)",
                        " <                                     >",
                        " Date of the beginning of the night (day, month, year)?"};
    // These two questions stand outside the part that is repeated for each night.
    Lines console = {"  The photomultiplier used (1 - EMI, 2 - HAMA):", "  Mode of the transformation? (0 or 1):"};
    console = console + night + Lines{"Night 25/98  ESO 0.5-m uvby OBSERVER"} + rest;
    console = console + Lines{" Next file to be transformed? (y/n)"} + night +
              Lines{"Night 26/98  ESO 0.5-m uvby OBS     "} + rest;
    // The warning precedes the question for the next file, as the raw file is converted once the
    // date is known. It names the last measurement read, the sixth.
    console = console + Lines{" Warning: the raw file ends inside a data sequence at GJD =  0.61305, its measurements "
                              "left out",
                              " Next file to be transformed? (y/n)", "STOP 7"};
    // The whole screen is compared, so an additional or missing line fails as well.
    EXPECT_EQ(testrun::split(r.console), console);

    reduce::expectClean(dir, "night1", 4, -1, objects);
}

// A wrong tube is refused at once and asked for again, unlike a wrong mode, which ends the run.
// With the longer dead time, the y star rate of 30000 becomes 30069.5, and 29569.5 after the sky,
// against 29552.3 for the first tube.
TEST(Esoimport, TubeAskedAgainUntilOneOrTwo) {
    Dir dir("eso-tube");
    dir.put("TAB.CON", tabCon);
    // The title and the first eight measurements, 1 + 2 * 8 = 17 lines: the data sequence of HD
    // 12345 alone.
    dir.put("raw", Lines(sequences.begin(), sequences.begin() + 17));
    // 3 and 0 are refused as tubes and 2 is accepted; the 0 after it is the mode.
    auto r = dir.run(ESOIMPORT, "3\n0\n2\n0\nraw\nnight\n" + headerAnswers + "n\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    Lines console = testrun::split(r.console);
    ASSERT_GE(console.size(), 4u);
    EXPECT_EQ(Lines(console.begin(), console.begin() + 5),
              (Lines{"  The photomultiplier used (1 - EMI, 2 - HAMA):",
                     " Error: 3-unvalid tube choice (must be 1/2)",
                     "  The photomultiplier used (1 - EMI, 2 - HAMA):",
                     " Error: 0-unvalid tube choice (must be 1/2)",
                     "  The photomultiplier used (1 - EMI, 2 - HAMA):"}));
    // The dead time of the second tube, 7.7e-8 s.
    EXPECT_EQ(dir.lines("night"),
              (header + Lines{"1   5 20 17  50.6800   29569.5", "2   5 20 17  37.7200   24648.3",
                              "3   5 20 18  16.6000    5802.8", "4   5 20 18   3.6400   14717.3", "    0"}));
}

// In mode 1 each measurement becomes a record of its own, in the order of the raw file. Neither
// sky nor dead time is applied: 300000 / 10 stays 30000.0, where mode 0 gives 29552.3.
TEST(Esoimport, SingleMeasurementsWithSkyReadings) {
    Dir dir("eso-single");
    dir.put("TAB.CON", tabCon);
    dir.put("raw", raw({star(".61000", 10, "HD 12345", 'y', "300000"), star(".61010", 10, "HD 12345", 'b', "250000"),
                        star(".61020", 10, "HD 12345", 'u', "60000"), star(".61030", 10, "HD 12345", 'v', "150000"),
                        sky(".61040", 10, 'y', "5000"), sky(".61050", 10, 'b', "4000"), sky(".61060", 10, 'u', "2000"),
                        sky(".61070", 10, 'v', "3000")}));
    auto r = dir.run(ESOIMPORT, "1\n1\nraw\nnight\n" + headerAnswers + "n\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    // Uncorrected rates; sky readings with running number -1.
    EXPECT_EQ(dir.lines("night"),
              (header + Lines{"1   5 22 38  19.0000   30000.0", "2   5 22 38  27.6400   25000.0",
                              "3   5 22 38  36.2800    6000.0", "4   5 22 38  44.9200   15000.0",
                              "1  -1 22 38  53.5600     500.0", "2  -1 22 39   2.2000     400.0",
                              "3  -1 22 39  10.8400     200.0", "4  -1 22 39  19.4800     300.0", "    0"}));
    // Only running number 5 occurs in this night, so the table for korta holds just that star.
    reduce::expectClean(dir, "night", 4, 1, {objects[0]});
}

// A high rate is written with a warning, while a rate or time that its field cannot hold is left
// out and the run goes on. The rate has ten columns: 40000000.0 just fits, 150000000. fits only
// without its decimal, and 1.0E+12 needs thirteen digits.
TEST(Esoimport, WarningAboveTheRateLimitAndRatesTooWideForTheirField) {
    Dir dir("eso-limits");
    dir.put("TAB.CON", tabCon);
    // The integration times of 1 s make counts and rates equal, which puts the first two exactly
    // at the limit and 0.1 above it. The fourth is halved by its 2 s.
    dir.put("raw", raw({star(".62000", 1, "HD 12345", 'y', "500000"), sky(".62010", 1, 'y', "500000.1"),
                        star(".62020", 1, "HD 12345", 'b', "1.5E+08"), star(".62030", 2, "HD 12345", 'u', "8.0E+07"),
                        star(".62040", 1, "HD 12345", 'v', "1.0E+12"), star("-5.000", 1, "HD 12345", 'v', "100")}));
    auto r = dir.run(ESOIMPORT, "1\n1\nraw\nnight\n" + headerAnswers + "n\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("night"),
              (header + Lines{"1   5 22 52  47.5000  500000.0", "1  -1 22 52  56.1400  500000.1",
                              "2   5 22 53   4.7800150000000.", "3   5 22 53  12.920040000000.0", "    0"}));
    const std::string console = r.console;
    const std::string warning = "  !!!  Counts above the accepted limit  !!!\n";
    // A rate of exactly 500000 draws no warning; only rates above it do.
    EXPECT_EQ(console.find(" Warning: Star:HD 12345GJD=  0.62000y-filter:"), std::string::npos);
    // Sky readings are held to the same limit as stars. The name is printed eight columns wide, so
    // SKY is followed by blanks before GJD.
    EXPECT_NE(console.find(" Warning: Star:SKY     GJD=  0.62010y-filter:\n" + warning), std::string::npos);
    EXPECT_NE(console.find(" Warning: Star:HD 12345GJD=  0.62020b-filter:\n" + warning), std::string::npos);
    // The leading newline in the text searched for makes sure that the message starts a line of
    // its own.
    EXPECT_NE(console.find("\n Error: count rate too large for the record at GJD =  0.62040, left out\n"),
              std::string::npos);
    // Hours of (-5 days) * 24 + 8 do not fit the record.
    EXPECT_NE(console.find("\n Error: time outside the record at GJD = -5.00000, left out\n"), std::string::npos);
}

// The raw file with the line at `at` replaced.
Lines replaced(Lines raw, std::size_t at, const std::string& line) {
    // The lines are taken by value, so the shared sequences stay as they are for the other tests.
    raw[at] = line;
    return raw;
}

// What a night cannot hold is left out with a message on the screen, in mode
// 1 the measurement, in mode 0 its whole data sequence; so is a measurement
// or data sequence that the end of the raw file cuts short.
TEST(Esoimport, MeasurementsLeftOutAndRawFilesCutShort) {
    // In the cases on sequences, one of the two is lost and the other must still be written in
    // full. This is the half for HD 12345.
    const Lines firstSequence(sequenceRecords.begin(), sequenceRecords.begin() + 4);
    // A time of 0 or below is reported at the measurement itself, 0.51305 in the second case. A
    // rate without a solution shows only when the sequence is complete, so it is reported at the
    // last measurement: the fault is in the b star at .52025, the message says 0.52175. There
    // 1.0E+12 / 20 = 5E+10 per second, while r exp(-t r) never exceeds 1 / (e * 5.8e-8), about
    // 6.3E+06.
    const struct {
        const char* what;
        int mode;
        Lines raw;
        Lines records;        // of the night, before its end record
        std::string message;  // on the screen,
        bool shown;           // or never there
    } cases[] = {
        {"an integration time of 0", 1,
         raw({star(".61000", 0, "HD 12345", 'y', "300000"), star(".61010", 10, "HD 12345", 'b', "250000")}),
         {"2   5 22 38  27.6400   25000.0"}, " Error: integration time 0 or below at GJD =  0.61000, left out\n", true},
        {"an integration time below 0", 0,
         replaced(sequences, 2 * 6 + 1, fmt("%11s%6s%23s%3d  %-8s %c", "", ".51305", "", -5, "SKY", 'B')),
         Lines(sequenceRecords.begin() + 4, sequenceRecords.end()),
         " Error: integration time 0 or below at GJD =  0.51305, its data sequence left out\n", true},
        // Counts beyond what the dead-time correction gives a true rate for.
        {"counts beyond the dead-time correction", 0, replaced(sequences, 2 * 9 + 2, "    b      1.0E+12"),
         firstSequence,
         "\n Error: count rate beyond the dead-time correction at GJD =  0.52175, its data sequence left out\n", true},
        {"the first line of a measurement without its second", 1,
         raw({star(".61000", 10, "HD 12345", 'y', "300000")}) + Lines{star(".61010", 10, "HD 12345", 'b', "1")[0]},
         {"1   5 22 38  19.0000   30000.0"},
         " Warning: the raw file ends inside a measurement at GJD =  0.61010, left out\n", true},
        {"a complete data sequence, then one cut in its first measurement", 0,
         Lines(sequences.begin(), sequences.begin() + 18), firstSequence,
         " Warning: the raw file ends inside a data sequence at GJD =  0.52000, its measurements left out\n", true},
        // A raw file of its first line alone is a night without measurements.
        {"the first line alone", 0, Lines(sequences.begin(), sequences.begin() + 1), {}, "Warning", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("eso-left-out");
        dir.put("TAB.CON", tabCon);
        dir.put("raw", c.raw);
        // The first tube throughout, as the expected rates depend on its dead time.
        auto r = dir.run(ESOIMPORT, "1\n" + std::to_string(c.mode) + "\nraw\nnight\n" + headerAnswers + "n\n");
        ASSERT_EQ(r.status, 7) << r.errors;
        // The end record is required in every case: leaving measurements out does not make the
        // night a failed one.
        EXPECT_EQ(dir.lines("night"), header + c.records + Lines{"    0"});
        // For the raw file of one line, shown is false and the message is just "Warning", so no
        // warning of any kind may appear.
        EXPECT_EQ(r.console.find(c.message) != std::string::npos, c.shown) << r.console;
    }
}

// One fault that ends the run with STOP 13. The last line of written must stand both in the night
// and on the screen.
struct Fatal {
    const char* what;
    int mode;
    Lines measurements;  // after the raw file's first line
    Lines written;       // after the night header
};

std::vector<Fatal> fatals() {
    // The sequence of HD 12345 without its title line, so measurement k starts here at index 2k,
    // not at 2k+1.
    Lines group = Lines(sequences.begin() + 1, sequences.begin() + 17);
    // A copy of the group with measurement `at`, counted from 0, exchanged: 0 to 3 are the stars,
    // 4 to 7 the skies.
    auto with = [&](int at, const Lines& m) {
        Lines g = group;
        g[2 * at] = m[0];
        g[2 * at + 1] = m[1];
        return g;
    };
    // The fourth star, index 3. A sequence is checked as it is read, so the error names the
    // measurement that breaks it rather than the last of the group.
    const std::string sequence = " Error in data sequence at GJD =  0.51275";
    // HD 1234 is the beginning of an entry, yet must not match it. The second line of four blanks
    // ends before the filter's column. The number fields widen or lose decimals as needed: a day
    // fraction has eight columns, so 100.5 keeps four decimals, 12345 keeps two and 9.E+20 turns
    // to an exponent; a mode has two columns, and six once it is longer, as with -10.
    return {
        {"upper-case filter", 1, star(".51230", 10, "HD 12345", 'Y', "250000"),
         {" Error: Undifined filter at GJD=  0.51230"}},
        {"short second line", 1, {star(".51230", 10, "HD 12345", 'y', "250000")[0], "    "},
         {" Error: Undifined filter at GJD=  0.51230"}},
        {"object not in the table", 1, star(".51230", 10, "HD 1234", 'y', "250000"),
         {" Error: Star HD 1234  is missing in table of objects"}},
        {"running number 0 in the table", 1, star(".51230", 10, "ZERO", 'y', "250000"),
         {" Error: Star ZERO     is missing in table of objects"}},
        {"running number too wide for its field", 0, with(0, star(".51230", 10, "TOOWIDE", 'b', "250000")),
         {" Error: Star TOOWIDE  is missing in table of objects"}},
        {"star/sky flag", 1, measurement(".51230", 10, "HD 12345", 'S', 'y', "250000"),
         {" ERROR: undifined star/sky parameter at GJD: 0.51230"}},
        {"sky among the stars", 0, with(3, sky(".51275", 10, 'u', "60000")), {sequence}},
        {"star among the skies", 0, with(4, star(".51290", 10, "HD 12345", 'u', "2000")),
         {" Error in data sequence at GJD =  0.51290"}},
        {"running numbers 12 12 12 13", 0,
         Lines(group.begin(), group.begin() + 6) + star(".51275", 10, "OTHER", 'u', "60000") +
             Lines(group.begin() + 8, group.end()),
         {sequence}},
        {"a filter twice among the stars", 0, with(3, star(".51275", 10, "HD 12345", 'y', "60000")), {sequence}},
        {"a filter twice among the skies", 0, with(7, sky(".51335", 10, 'u', "4000")),
         {" Error in data sequence at GJD =  0.51335"}},
        {"mode 5", 5, group, {" Error: 5-unvalid mode choice (must be 0/1)"}},
        // Values too wide for the fields of their lines are shown whole, never as asterisks.
        {"mode -5", -5, group, {" Error:-5-unvalid mode choice (must be 0/1)"}},
        {"mode 123", 123, group, {" Error:   123-unvalid mode choice (must be 0/1)"}},
        {"mode -10", -10, group, {" Error:   -10-unvalid mode choice (must be 0/1)"}},
        {"mode 32767", 32767, group, {" Error: 32767-unvalid mode choice (must be 0/1)"}},
        {"a day fraction too wide for five decimals", 1, star("12345.", 10, "HD 12345", 'Y', "250000"),
         {" Error: Undifined filter at GJD= 12345.00"}},
        {"a day fraction too wide for any decimals", 1, star("9.E+20", 10, "HD 12345", 'Y', "250000"),
         {" Error: Undifined filter at GJD=  9.0D+20"}},
        {"a negative day fraction too wide", 0, with(3, sky("-9999.", 10, 'u', "60000")),
         {" Error in data sequence at GJD = -9999.00"}},
        {"a day fraction of 100.5", 1, measurement("100.5", 10, "HD 12345", 'S', 'y', "250000"),
         {" ERROR: undifined star/sky parameter at GJD:100.5000"}},
    };
}

// A fatal error leaves the night file in place with the error as its last line. A wrong mode is
// found this late too: the dialogue runs to its end and the header is written first.
TEST(Esoimport, FatalErrorsEndTheNightWithTheirLine) {
    for (const Fatal& c : fatals()) {
        SCOPED_TRACE(c.what);
        Dir dir("eso-fatal");
        dir.put("TAB.CON", tabCon);
        // The lines of the case go in as a single block, since raw only appends what it is given
        // beneath the title.
        dir.put("raw", raw({c.measurements}));
        auto r = dir.run(ESOIMPORT, "1\n" + std::to_string(c.mode) + "\nraw\nnight\n" + headerAnswers + "n\n");
        EXPECT_EQ(r.status, 13) << r.errors;
        Lines console = testrun::split(r.console);
        ASSERT_GE(console.size(), 2u);
        // STOP 13 is the last line on the screen, so the error is the one before it.
        EXPECT_EQ(console[console.size() - 2], c.written.back());
        EXPECT_EQ(console.back(), "STOP 13");
        // No end record follows the error line.
        EXPECT_EQ(dir.lines("night"), header + c.written);
        // The error line stays for the observer to see: korta stops on it.
        reduce::Reduced k = reduce::reduce(dir, "night", 4, 1, objects);
        stops::expectRefused(k.run, "file night, line 4:");
    }
}

TEST(Esoimport, KortaStopsOnTheErrorLineNamingFileAndLine) {
    Dir dir("eso-error-line");
    dir.put("TAB.CON", tabCon);
    dir.put("raw", raw({star(".51230", 10, "HD 12345", 'y', "250000"), star(".51240", 10, "HD 1", 'b', "250000")}));
    auto r = dir.run(ESOIMPORT, "1\n1\nraw\nnight\n" + headerAnswers + "n\n");
    ASSERT_EQ(r.status, 13);
    // Three header lines, the record of the y measurement and the error line.
    ASSERT_EQ(dir.lines("night").size(), 5u);
    reduce::Reduced k = reduce::reduce(dir, "night", 4, 1, objects);
    stops::expectRefused(k.run, "file night, line 5:");
}

// The limit from both sides: 201 entries stop the run before a night is made, 200 do not.
TEST(Esoimport, TableOfMoreThanTwoHundredEntriesStops) {
    Dir dir("eso-table-full");
    Lines table;
    // The names fill eight columns and the numbers eight more, as in tabCon.
    for (int i = 1; i <= 201; ++i) table.push_back(fmt("STAR%-4d%8d", i, i));
    dir.put("TAB.CON", table);
    dir.put("raw", sequences);
    auto r = dir.run(ESOIMPORT, "1\n0\nraw\nnight\n" + headerAnswers + "n\n");
    stops::expectStoppedWithoutNight(dir, r, " Error: TAB.CON holds more than 200 objects");
    table.pop_back();
    dir.put("TAB.CON", table);
    // HD 12345 is not in this table, so a failed search for it shows that reading the table went
    // through.
    r = dir.run(ESOIMPORT, "1\n1\nraw\nnight\n" + headerAnswers + "n\n");
    EXPECT_EQ(r.status, 13);  // 200 entries are read; HD 12345 is not among them
    EXPECT_EQ(dir.lines("night").back(), " Error: Star HD 12345 is missing in table of objects");
}

// A run that ends on an unreadable count in its second night keeps the
// first night, complete, and leaves nothing of the second.
TEST(Esoimport, RunEndedInItsSecondNightKeepsTheFirst) {
    Dir dir("eso-second-night");
    dir.put("TAB.CON", tabCon);
    dir.put("raw", sequences);
    Lines bad = sequences;
    bad[4] = "    y     12x45678";
    dir.put("bad", bad);
    // A lower-case "y" goes on to the next file just as "Y" does.
    auto r = dir.run(ESOIMPORT, "1\n0\nraw\nnight1\n" + headerAnswers + "y\nbad\nnight2\n" + headerAnswers + "n\n");
    stops::expectRefused(r, "file bad, line 5");
    EXPECT_EQ(dir.lines("night1"), header + sequenceRecords + Lines{"    0"});
    // An unreadable count is not a fatal error of the STOP 13 kind, which would leave the night
    // with its error line.
    EXPECT_FALSE(dir.exists("night2"));
}

// Several runs share one directory. Each needs an output name not yet used, because an existing
// night would be refused before the fault under test is reached.
TEST(Esoimport, FilesAndUnreadableInput) {
    Dir dir("eso-files");
    dir.put("TAB.CON", tabCon);
    dir.put("raw", sequences);
    dir.put("night", {"an existing file"});
    // An existing output file is not overwritten.
    auto r = dir.run(ESOIMPORT, "1\n0\nraw\nnight\n" + headerAnswers + "n\n");
    stops::expectRefused(r, "night");
    // The refused run must leave the old content untouched.
    EXPECT_EQ(dir.lines("night"), Lines{"an existing file"});
    // A missing raw file.
    r = dir.run(ESOIMPORT, "1\n0\nnone\nnew\n" + headerAnswers + "n\n");
    stops::expectRefused(r, "none");
    // Counts that are not a number: the read diagnostic names the raw line.
    Lines bad = sequences;
    bad[4] = "    y     12x45678";
    dir.put("bad", bad);
    r = dir.run(ESOIMPORT, "1\n0\nbad\nnight2\n" + headerAnswers + "n\n");
    stops::expectRefused(r, "line 5");
    // An empty raw file has no first line to show; the answers end early.
    dir.put("empty", {});
    // Only the two file names are answered. Status 2 is the end of a run whose input runs out in
    // the middle of the dialogue.
    r = dir.run(ESOIMPORT, "1\n0\nempty\nnight3\n");
    EXPECT_EQ(r.status, 2);
    // Here the input ends later, after the night number and before the observer.
    r = dir.run(ESOIMPORT, "1\n0\nraw\nnight4\n25/98\n");
    EXPECT_EQ(r.status, 2);
    // Without TAB.CON.
    std::remove(dir.file("TAB.CON").c_str());
    // This comes last because the runs before it need the table.
    r = dir.run(ESOIMPORT, "1\n0\nraw\nnight5\n" + headerAnswers + "n\n");
    stops::expectRefused(r, "TAB.CON");
}

}  // namespace

namespace {

// The example night of the README: its answers, raw file and table, the
// night data file expected, and korta's control-record file and table.
TEST(Esoimport, ExampleNight) {
    // The files are copied into the test's directory and the run works there, so the examples
    // themselves are not written to.
    Dir dir("eso-example");
    const std::string from = std::string(EXAMPLES) + "/eso";
    testrun::copy(dir, from, {"eso.raw", "TAB.CON", "eso.ans", "eso.ctl", "eso.tab"});
    // The stored answers are the entire input, the name of the output file eso.dat among them.
    auto r = dir.run(ESOIMPORT, dir.text("eso.ans"));
    ASSERT_EQ(r.status, 7) << r.errors;
    const Lines expected = testrun::split(testrun::fileText(from + "/expected/eso.dat"));
    // The expected file of the example is first held against the values of this test, so the two
    // cannot drift apart; only then is the program's output compared with it.
    EXPECT_EQ(expected, header + sequenceRecords + Lines{"    0"});
    EXPECT_EQ(dir.lines("eso.dat"), expected);
    // The night just written goes on to korta with the example's own control file, which ties both
    // programs of the example together.
    nightfiles::expectReduced(dir, "eso.ctl", "eso.lst");
}

}  // namespace
