// trevolin end to end: free-layout archive data records rewritten in fixed
// columns for three and four passbands, the tail of a sorted archive copied
// as text, and the record cut short by the end of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner.h"

namespace {

using testrun::Dir;
using Lines = std::vector<std::string>;

// The whole console output of a run without a refused answer, up to its STOP line. Tests append
// what they expect after it.
const Lines prompts = {" Input file ", " Output file?", " Numbers of passbands in the archive (3 or 4)?"};

Lines consoleOf(const testrun::Result& r) { return testrun::split(r.console); }

// The input has two data records, then a line starting with -1 that opens the tail. From there on
// lines are text: one that looks like a data record is copied as it stands, and short ones are
// filled to 59 columns.
TEST(Trevolin, RewritesRecordsAndCopiesTheTailWhole) {
    Dir dir("trevolin-tail");
    // Laid out for four passbands and 84 columns long, although the run is told three. It would
    // not come out unchanged if it were read as a record after the tail has begun.
    const std::string unsorted =
        "     55 57300.0000   1002003   10110  8.100  0.500  0.100  0.200 1.200  0.050  12345";
    const std::string managerSummary =
        "   -1      1         1  57000.0000  57000.0000ALL STARS       xxxxCHAN      yyyy";
    // Blanks at the end of a long tail line are part of it.
    const std::string blankEnded = "   -2      1         1  57000.0000  57000.0000 NOTE" + std::string(20, ' ');
    // With three passbands a record has ten values. The second one takes three from its first line
    // and seven from the next, so the 7 and 8 left over are dropped. In the first, 57123.45678
    // becomes 57123.4568.
    dir.put("free", {
                        "12345 57123.45678 1002003 10110 8.1234 0.456 0.789 1.234 0.0 0",
                        "",
                        "4567, 57124.1, 1002003",
                        "  10110 99.999 0.5 0.25 1.5 -0.012 98765 7 8",
                        "   -1      2         2  57123.4568  57124.1000",
                        "  12345  57123.4568  57123.4568       1       1STAR ONE    ",
                        "",
                        unsorted,
                        managerSummary,
                        blankEnded,
                    });
    auto r = dir.run(TREVOLIN, "free\nfixed\n3\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    Lines console = prompts;
    console.push_back("STOP 7");
    EXPECT_EQ(consoleOf(r), console);
    // The blank line between the data records is gone, while the one inside the tail comes out as
    // 59 blanks. The last three lines are longer than 59 columns and gain nothing.
    EXPECT_EQ(dir.lines("fixed"), (Lines{
                                      "  12345 57123.4568   1002003   10110  8.123  0.456  0.789 1.234  0.000      0",
                                      "   4567 57124.1000   1002003   10110 99.999  0.500  0.250 1.500 -0.012  98765",
                                      "   -1      2         2  57123.4568  57124.1000             ",
                                      "  12345  57123.4568  57123.4568       1       1STAR ONE    ",
                                      std::string(59, ' '),
                                      unsorted,
                                      managerSummary,
                                      blankEnded,
                                  }));
}

struct Case {
    const char* what;
    std::string answers;  // passband count, as typed
    Lines input;
    Lines output;
};

TEST(Trevolin, RecordLayouts) {
    // Four passbands make eleven values to a record, here spread as six, four and one over three
    // lines. In the second case the first line already opens the tail, so no record is written,
    // and its 22 columns are filled with 37 blanks to 59.
    const Case cases[] = {
        {"four passbands, one record over three lines",
         "4\n",
         {"1234567 57001.5 1002003 10110 -0.1 0.2", "0.3 0.4 1.1", "0.05 12345"},
         {"1234567 57001.5000   1002003   10110 -0.100  0.200  0.300  0.400 1.100  0.050  12345"}},
        {"an archive that is all tail", "3\n", {"-2 1 1 57000.1 57000.1"}, {"-2 1 1 57000.1 57000.1" + std::string(37, ' ')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("trevolin-layouts");
        dir.put("free", c.input);
        auto r = dir.run(TREVOLIN, "free\nfixed\n" + c.answers);
        ASSERT_EQ(r.status, 7) << r.errors;
        EXPECT_EQ(dir.lines("fixed"), c.output);
    }
}

// The answers 5 and 3 show that a refused count is asked for again within the same run, without
// asking for the file names anew.
TEST(Trevolin, PassbandCountOtherThanThreeOrFourIsRefused) {
    Dir dir("trevolin-passbands");
    dir.put("free", {"   321 57000.0001 0 20000 9 0.5 0.1 1.2 0 0"});
    auto r = dir.run(TREVOLIN, "free\nfixed\n5\n3\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    Lines console = prompts;
    console.insert(console.end(), {" The number of passbands must be 3 or 4.", prompts[2], "STOP 7"});
    EXPECT_EQ(consoleOf(r), console);
    EXPECT_EQ(dir.lines("fixed"),
              Lines{"    321 57000.0001         0   20000  9.000  0.500  0.100 1.200  0.000      0"});
}

// The last record has only eight of its ten values when the file ends. The complete record before
// it must not survive as an output that looks finished.
TEST(Trevolin, RecordCutShortByTheEndOfTheFileIsReported) {
    Dir dir("trevolin-cut");
    dir.put("cut", {"   321 57000.0001 0 20000 9 0.5 0.1 1.2 0 0", "12345 57123.4567 1002003 10110 8.1 0.4",
                    "0.7 1.2"});
    auto r = dir.run(TREVOLIN, "cut\nfixed\n3\n");
    EXPECT_EQ(r.status, 13);
    Lines console = prompts;
    // The file name is filled to twelve columns in the message, so cut is followed by nine blanks
    // and the separating one.
    console.insert(console.end(),
                   {" The file cut          ends inside an archive data record; it is not written", "STOP 13"});
    EXPECT_EQ(consoleOf(r), console);
    // The record written before the cut one does not stay behind alone.
    EXPECT_FALSE(dir.exists("fixed"));
}

// A value that its fixed-column field cannot hold would be written as
// asterisks, which the archive sorter refuses: the run ends at its record.
TEST(Trevolin, ValueBeyondItsFieldStopsTheRunAtItsRecord) {
    const std::string good = "321 57000.0001 0 20000 9 0.5 0.1 1.2 0 0";
    struct Case {
        std::string record;
        std::string hd, field;
    };
    // The written width decides, sign and decimals included: -10 becomes -10.000, seven columns
    // for a field of six. Rounding counts too, since 999.9996 becomes 1000.000, eight columns for
    // a field of seven.
    const Case cases[] = {
        {"12345678 57000.1 0 20000 9 0.5 0.1 1.2 0 0", "12345678", "HD number (I7)"},
        {"55 -1e20 0 20000 9 0.5 0.1 1.2 0 0", "55", "reduced HJD (F11.4)"},
        {"55 999999.99995 0 20000 9 0.5 0.1 1.2 0 0", "55", "reduced HJD (F11.4)"},
        {"55 -100000 0 20000 9 0.5 0.1 1.2 0 0", "55", "reduced HJD (F11.4)"},
        {"55 57000.1 -1000000000 20000 9 0.5 0.1 1.2 0 0", "55", "observer triple (I10)"},
        {"55 57000.1 0 100000000 9 0.5 0.1 1.2 0 0", "55", "night code (I8)"},
        {"55 57000.1 0 20000 9 99999 0.1 1.2 0 0", "55", "passband value (F7.3)"},
        {"55 57000.1 0 20000 9 0.5 -100 1.2 0 0", "55", "passband value (F7.3)"},
        {"55 57000.1 0 20000 9 0.5 0.1 100 0 0", "55", "air mass (F6.3)"},
        {"55 57000.1 0 20000 9 0.5 0.1 -10 0 0", "55", "air mass (F6.3)"},
        {"55 57000.1 0 20000 9 0.5 0.1 1.2 999.9996 0", "55", "air-mass difference (F7.3)"},
        {"55 57000.1 0 20000 9 0.5 0.1 1.2 0 10000000", "55", "comparison HD number (I7)"},
    };
    for (const Case& c : cases) {
        Dir dir("trevolin-wide");
        // The record under test stands between two good ones, so the message must name record 2
        // and the run must stop with output already begun.
        dir.put("wide", {good, c.record, good});
        auto r = dir.run(TREVOLIN, "wide\nfixed\n3\n");
        EXPECT_EQ(r.status, 13) << c.record;
        Lines console = prompts;
        // The message shows the HD number right-justified in eleven columns, wide enough for the
        // eight digits that its own field refuses.
        std::string hd = std::string(11 - c.hd.size(), ' ') + c.hd;
        console.insert(console.end(), {" Data record       2 of wide         (HD" + hd + "): the " + c.field +
                                           " does not fit its field",
                                       "STOP 13"});
        EXPECT_EQ(consoleOf(r), console) << c.record;
        // The records written before the refused one do not stay behind.
        EXPECT_FALSE(dir.exists("fixed")) << c.record;
    }
    // The widest values that still fit, in three and in four passbands.
    Dir dir("trevolin-widest");
    // A minus sign takes a column, so the lower limits have one digit fewer: 9999999 but -999999
    // in I7, 999.999 but -99.999 in F7.3. Full fields leave no blank between them, and the
    // expected lines can be told apart only by column.
    dir.put("widest", {"9999999 999999.9999 999999999 99999999 999.999 -99.999 -99.999 99.999 -99.999 9999999",
                       "0 -99999.9999 -99999999 -9999999 -99.999 999.999 0 -9.999 999.999 -999999"});
    auto r = dir.run(TREVOLIN, "widest\nfixed\n3\n");
    ASSERT_EQ(r.status, 7) << r.console;
    EXPECT_EQ(dir.lines("fixed"),
              (Lines{"9999999999999.9999 99999999999999999999.999-99.999-99.99999.999-99.9999999999",
                     "      0-99999.9999 -99999999-9999999-99.999999.999  0.000-9.999999.999-999999"}));
    // A directory of its own, so that the output compared below cannot be the one from the
    // three-passband run.
    Dir four("trevolin-widest4");
    // The four values after the night code fill the passband fields to both limits, including the
    // fourth, which exists only in this layout.
    four.put("widest", {"1 2 3 4 -99.999 999.999 -99.999 999.999 0 0 0"});
    r = four.run(TREVOLIN, "widest\nfixed\n4\n");
    ASSERT_EQ(r.status, 7) << r.console;
    EXPECT_EQ(four.lines("fixed"),
              Lines{"      1     2.0000         3       4-99.999999.999-99.999999.999 0.000  0.000      0"});
}

// A refused record leaves no output, whether records were written before it
// or it is the first.
TEST(Trevolin, RefusedRecordLeavesNoOutput) {
    const std::string first = "172167 57276.2867 1002000 11112 3.426 3.424 3.416 1.011 0.0 0";
    // The eighth value, 99999, stands in the place of the air mass and would need nine columns in
    // F6.3.
    const std::string wide = "172167 57276.3617 1002000 11112 3.430 3.436 3.417 99999 0.0 0";
    const struct {
        Lines input;
        // Number of the refused record as the message counts it, starting from 1.
        int k;
    } cases[] = {{{first, wide}, 2}, {{wide, first}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        Dir dir("trevolin-refused");
        dir.put("f.arc", c.input);
        auto r = dir.run(TREVOLIN, "f.arc\no.out\n3\n");
        EXPECT_EQ(r.status, 13) << r.errors;
        Lines console = prompts;
        console.insert(console.end(), {" Data record       " + std::to_string(c.k) +
                                           " of f.arc        (HD     172167): the air mass (F6.3) does not fit its field",
                                       "STOP 13"});
        EXPECT_EQ(consoleOf(r), console);
        EXPECT_FALSE(dir.exists("o.out"));
    }
}

TEST(Trevolin, TailLineTooLongToCopyIsRefused) {
    // Also when its column 1025 is a blank: the line is never cut.
    for (const std::string& line : {std::string(1025, 'x'), std::string(1024, 'x') + " " + std::string(100, 'y')}) {
        Dir dir("trevolin-long");
        // The -1 opens the tail, so the long line is taken as text to copy and not as values of a
        // record.
        dir.put("free", {"-1", line});
        auto r = dir.run(TREVOLIN, "free\nfixed\n3\n");
        EXPECT_EQ(r.status, 13);
        EXPECT_NE(r.console.find(" A line of the tail is longer than 1024 columns\nSTOP 13\n"), std::string::npos);
        EXPECT_FALSE(dir.exists("fixed"));
    }
    Dir dir("trevolin-long");
    // Exactly 1024 columns, the longest line accepted. The y in the last one would reveal a copy
    // that stops a column early.
    const std::string longest = std::string(1023, 'x') + "y";
    dir.put("free", {"-1", longest});
    auto r = dir.run(TREVOLIN, "free\nfixed\n3\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(dir.lines("fixed"), (Lines{"-1" + std::string(57, ' '), longest}));
}

}  // namespace
