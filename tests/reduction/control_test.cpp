// The spine of korta: dialogue, control-file head, key-option decoding,
// coefficient records and their listing, passes and the end of the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "control.h"
#include "blocks.h"
#include "filetext.h"
#include "runner.h"

namespace {

using testrun::Dir;
using testrun::fileText;
using blocks::count;
using blocks::hyphens;
using blocks::key;
using Lines = blocks::Lines;

// The braces pass the one block as a list of blocks, so this checks a single run of lines within a
// longer text.
bool contains(const Lines& all, const Lines& part) { return blocks::inOrder(all, {part}); }

// A night header of three passbands at observatory 1, and the end-of-night record.
Lines night(const std::string& title) {
    // Day, month, year, number of passbands (3) and observatory (1) stand in fixed columns, so the
    // blanks count. No observation record precedes the closing zero, which is why an empty table
    // of stars is enough for the runs that use this night.
    return {title, "second title", "15. 10 2015 3 1", "    0"};
}

// The start of a listing is compared with these lines one by one, so the blank lines before and
// after the frame belong to the expected text.
const Lines banner = {
    "",
    "",
    "               * * * * * * * * * * * * * * * * * * * * * * * * *",
    "               *                                               *",
    "               *     K O R T A                     IBM PC 486  *",
    "               *                                               *",
    "               *   R e l e a s e   18           21 April 2016  *",
    "               *                                               *",
    "               * * * * * * * * * * * * * * * * * * * * * * * * *",
    "",
    "",
};

// The line that frames the message about too many gains, above and below it.
const std::string question = " ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ?";

// Decoding of key-option records straight through the library.
class Decode : public ::testing::Test {
protected:
    Dir dir{"decode"};
    // The state outlives a call of open(), which replaces only the files. Within a test the
    // decoded digits therefore carry over from record to record, and several tests rely on that.
    std::unique_ptr<korta::State> st = std::make_unique<korta::State>();
    std::unique_ptr<rec::Files> io;

    // The order matters: the old Files object goes first, so that it no longer holds the listing,
    // then the listing is removed, because createNew needs a name that does not exist yet. On the
    // first call there is nothing to close or remove, and both steps do nothing.
    void open(const Lines& ctl) {
        dir.put("ctl", ctl);
        io.reset();
        std::remove(dir.file("list").c_str());
        io = std::make_unique<rec::Files>();
        io->openExisting(korta::unit::ctl, dir.file("ctl"));
        io->createNew(korta::unit::list, dir.file("list"));
    }
    // True means that a block follows, false that the record marks the end of a pass. The end of
    // the run comes as a thrown rec::Stop and not as a return value.
    bool next() { return korta::keyOptions(*st, *io); }
    Lines listing() {
        // The files are closed before the listing is read back, so that it is complete. After this
        // call io is null, and next() may not be called until open() has run again.
        io.reset();
        return dir.lines("list");
    }
};

}  // namespace

TEST_F(Decode, ListingLevelStaysThreeUntilAFieldIsGiven) {
    // The twelfth field is read digit by digit from the right: 21010 gives k12k 0, k12v 1, k12b 0,
    // k12u 1 and k12w 2. In the last record the eleventh field 12 splits in the same way into
    // listing level 2 and key11 1.
    open({key({10}), key({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 21010}), key({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}),
          key({10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0})});
    ASSERT_TRUE(next());
    EXPECT_EQ(st->klice.k11k, 3);
    EXPECT_EQ(st->k12v, 0);
    // nzam tells whether the digits have been taken. It is still 0 here because both fields of the
    // first record were zero, and the next record, with a nonzero twelfth field, sets it to 1.
    EXPECT_EQ(st->nzam, 0);
    // A blank eleventh field beside a nonzero twelfth field gives level 0.
    ASSERT_TRUE(next());
    EXPECT_EQ(st->klice.k11k, 0);
    EXPECT_EQ(st->klice.k12k, 0);
    EXPECT_EQ(st->k12v, 1);
    EXPECT_EQ(st->k12b, 0);
    EXPECT_EQ(st->k12u, 1);
    EXPECT_EQ(st->k12w, 2);
    EXPECT_EQ(st->klice.k22k, 0);
    EXPECT_EQ(st->nzam, 1);
    // Not re-armed: the digits stay.
    ASSERT_TRUE(next());
    EXPECT_EQ(st->klice.k11k, 0);
    EXPECT_EQ(st->k11t, 2);
    // Key option 2 above 0 re-arms the decoding.
    ASSERT_TRUE(next());
    EXPECT_EQ(st->klice.k11k, 2);
    EXPECT_EQ(st->key11, 1);
    EXPECT_EQ(st->k12v, 0);
    EXPECT_EQ(st->k12w, 0);
}

TEST_F(Decode, ColourTermDigitsAndSecondOrderFlag) {
    // 1111 has only four digits, so the fifth, k12w, is 0. The units digit is the second-order
    // flag, and k22k comes out with the same value as k12k.
    open({key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1111})});
    ASSERT_TRUE(next());
    EXPECT_EQ(st->klice.k12k, 1);
    EXPECT_EQ(st->k12v, 1);
    EXPECT_EQ(st->k12b, 1);
    EXPECT_EQ(st->k12u, 1);
    EXPECT_EQ(st->k12w, 0);
    EXPECT_EQ(st->klice.k22k, 1);
}

TEST_F(Decode, KeyOptionOneDigits) {
    struct Case {
        int k1k;
        bool endOfPass;
        int msys, kl1, units;
    };
    // The hundreds digit gives msys, the tens digit kl1 and the units digit the option itself,
    // where 5 ends the pass: 315 gives 3, 1 and 5. Without a hundreds digit msys is 3, as for 13
    // and 98.
    const Case cases[] = {{315, true, 3, 1, 5}, {5, true, 3, 0, 5}, {105, true, 1, 0, 5},
                          {13, false, 3, 1, 3}, {121, false, 1, 2, 1}, {98, false, 3, 9, 8}};
    Lines ctl;
    for (const Case& c : cases) ctl.push_back(key({c.k1k}));
    open(ctl);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k1k);
        // An end-of-pass record gives false but does not use up the file: the next call goes on
        // with the following record, so ending and ordinary cases can be mixed in one control
        // file.
        EXPECT_EQ(next(), !c.endOfPass);
        EXPECT_EQ(st->msys, c.msys);
        EXPECT_EQ(st->kl1, c.kl1);
        EXPECT_EQ(st->klice.k1k, c.units);
        EXPECT_EQ(st->klicek1, c.k1k);
        // Only kl1 = 0 fixes mdig, at 2. For other values of kl1 the comparison is of mdig with
        // itself and holds whatever it is.
        EXPECT_EQ(st->mdig, c.kl1 == 0 ? 2 : st->mdig);
    }
}

TEST_F(Decode, UndefinedColourSystemDigitIsReported) {
    // The hundreds digits are 2 and 0. Each is reported on its own line and replaced by 3, while
    // the other digits are still used: 210 leaves kl1 at 1, and 99 leaves the units digit at 9.
    open({key({210}), key({99})});
    ASSERT_TRUE(next());
    EXPECT_EQ(st->msys, 3);
    EXPECT_EQ(st->kl1, 1);
    ASSERT_TRUE(next());
    EXPECT_EQ(st->msys, 3);
    EXPECT_EQ(st->klice.k1k, 9);
    Lines l = listing();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "     Error  7   Undefined colour-system digit     2 in the key-option record; 3 is used");
    EXPECT_EQ(l[1], "     Error  7   Undefined colour-system digit     0 in the key-option record; 3 is used");
}

TEST_F(Decode, UndefinedColourTermDigitIsReported) {
    // The colour-term digit in question is the tens digit: 3 in 30, and -2 in -20, since the sign
    // stays with the digit. Key option 2 is 1 in the second record to re-arm the decoding;
    // otherwise the digits of the first record would stay and there would be no second message.
    open({key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 30}), key({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 3, -20})});
    ASSERT_TRUE(next());
    EXPECT_EQ(st->k12v, 0);
    ASSERT_TRUE(next());
    EXPECT_EQ(st->k12v, 0);
    Lines l = listing();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "     Error  7   Undefined colour-term digit     3 in the key-option record; 0 is used");
    EXPECT_EQ(l[1], "     Error  7   Undefined colour-term digit    -2 in the key-option record; 0 is used");
}

TEST_F(Decode, PassStateFollowsKeyOptionSeven) {
    struct Case {
        int from, k7k, to;
    };
    // Only the states 0 and 2 react: -1 turns 0 into 2, and -2 or less turns 2 into 0. The states
    // 1 and -1 stay as they are, and a key option 7 of 0 changes nothing.
    const Case cases[] = {{0, -1, 2}, {0, -2, 0}, {2, -1, 2}, {2, -2, 0}, {2, -5, 0},
                          {1, -1, 1}, {-1, -1, -1}, {1, -2, 1}, {0, 0, 0}, {2, 0, 2}};
    Lines ctl;
    for (const Case& c : cases) ctl.push_back(key({10, 0, 0, 0, 0, 0, c.k7k}));
    open(ctl);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " with " + std::to_string(c.k7k));
        // The starting state is set by hand before each record, so no case depends on the result
        // of the one before.
        st->dtc.l123 = c.from;
        ASSERT_TRUE(next());
        EXPECT_EQ(st->dtc.l123, c.to);
    }
}

TEST_F(Decode, GainCountAndObserverTriple) {
    // The sign of key option 4 is dropped from the count, and 40 is not yet cut to the maximum of
    // 32 at this stage. The observer triple is packed as 12 * 1000000 + 345 * 1000 + 6 = 12345006.
    // The label is kept in pairs of characters, so pair 5 holds characters 9 and 10, "XT".
    open({key({10, 0, 0, -40}, {12, 345, 6}, "LABEL TEXT"), key({5, 0, 0, 8})});
    ASSERT_TRUE(next());
    EXPECT_EQ(st->data.nkal, 40);
    EXPECT_EQ(st->kobs, 12345006);
    EXPECT_EQ(st->kte(1).view(), "LA");
    EXPECT_EQ(st->kte(5).view(), "XT");
    // An end-of-pass record still changes the gain count.
    EXPECT_FALSE(next());
    EXPECT_EQ(st->data.nkal, 8);
}

TEST_F(Decode, EndOfFileAndNegativeOptionEndTheRun) {
    // An empty control file and a negative first field are two ways to the same ordinary end, stop
    // code 7. Each round opens fresh files but keeps the state.
    for (const Lines& ctl : {Lines{}, Lines{key({-1})}}) {
        open(ctl);
        try {
            next();
            FAIL() << "the run went on";
        } catch (const rec::Stop& s) {
            EXPECT_TRUE(s.hasCode);
            EXPECT_EQ(s.code, 7);
        }
    }
}

// ---------------------------------------------------------------- whole runs

TEST(KortaSpine, DialogueBannerAndDefaultListing) {
    Dir d("spine");
    // The three numbers of the first record switch the difference, sky and extinction archives on.
    // Each one that is 1 adds a file name after the listing's name; with all at 0 the key-option
    // records follow at once.
    d.put("ctl", {" 0 0 0", "night", "table", "list", key({0})});
    d.put("night", night("first night"));
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.console, " Vstupni soubor ridicich udaju?\n Input file with control records?\nSTOP 7\n");
    Lines l = d.lines("list");
    // The slice below would run past the end of a shorter listing, so the size has to stop the
    // test here.
    ASSERT_GE(l.size(), banner.size());
    EXPECT_EQ(Lines(l.begin(), l.begin() + banner.size()), banner);
    // Listing level 3 until a field says otherwise: coefficients and gains.
    const std::string zeros = "   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000";
    EXPECT_TRUE(contains(l, {"     The colour coefficients H",
                             "              B-V       U-B     (B-V)^2   (B-V)^3       X ", "      V:" + zeros,
                             "      B:" + zeros, "      U:" + zeros, "      W:" + zeros, ""}));
    const std::string eight = "   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000";
    EXPECT_TRUE(contains(l, {"     Gains in magnitudes:",
                             "  10.00000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000",
                             eight, eight, eight, hyphens,
                             "     High voltage     0 V     Non-linearity coefficient 0.00000000", hyphens, ""}));
}

TEST(KortaSpine, ListingLevelZeroWritesNoBanner) {
    Dir d("level0");
    // The twelfth field 10 beside a zero eleventh field counts as a given listing level, namely 0,
    // in place of the default 3.
    d.put("ctl", {" 0 0 0", "night", "table", "list", key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10})});
    d.put("night", night("first night"));
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(d.lines("list"), Lines{});
}

TEST(KortaSpine, FortyGainsAreCappedAtThirtyTwo) {
    Dir d("gains");
    Lines ctl = {" 0 0 0", "night", "table", "list", key({0, 0, 0, -40})};
    // Five gain records of eight; the fifth belongs to the block and is read too.
    for (int r = 0; r < 5; ++r) {
        // Record r holds (8r + k) / 2 for k = 1 to 8, so the fourth ends at 16.0 and the fifth
        // runs from 16.5 to 20.0. Since all values differ, the listing shows exactly which gains
        // were kept.
        std::string s;
        char b[16];
        for (int k = 1; k <= 8; ++k) {
            std::snprintf(b, sizeof b, "%10.5f", (r * 8 + k) * 0.5);
            s += b;
        }
        ctl.push_back(s);
    }
    ctl.push_back(key({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
    d.put("ctl", ctl);
    // The second block keeps the header and reads the next night's records.
    Lines n = night("gain night");
    n.push_back("    0");
    d.put("night", n);
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    Lines l = d.lines("list");
    EXPECT_TRUE(contains(l, {question,
                             "     Error  1     40 gains are requested, which is more than the allowed maximum 32",
                             question}));
    // The hyphens directly after the row ending in 16.0 show that the gains of the fifth record
    // are not listed.
    EXPECT_TRUE(contains(l, {"     Gains in magnitudes:",
                             "   0.50000   1.00000   1.50000   2.00000   2.50000   3.00000   3.50000   4.00000",
                             "   4.50000   5.00000   5.50000   6.00000   6.50000   7.00000   7.50000   8.00000",
                             "   8.50000   9.00000   9.50000  10.00000  10.50000  11.00000  11.50000  12.00000",
                             "  12.50000  13.00000  13.50000  14.00000  14.50000  15.00000  15.50000  16.00000",
                             hyphens}));
    // The second block (the record after the fifth gain record) is read as a block.
    EXPECT_EQ(count(l, "     Gains in magnitudes:"), 2);
}

TEST(KortaSpine, DeadTimeBlockAndColourCoefficients) {
    Dir d("dead");
    // Key option 2 = 1 announces the coefficient records, one for each of the four passbands of
    // this night. The first record also carries the dead-time coefficient in its sixth field; it
    // is not a colour coefficient, so the sixth column of the V row below stays 0.
    d.put("ctl", {" 0 0 0", "night", "table", "list", key({0, 1}),
                  "   0.01000   0.02000   0.03000   0.04000   0.05000   5.0E-08",
                  "  -0.10000   1.10000   0.00000   0.00000   0.00000",
                  "   0.00000   0.00000   0.00000   0.00000   0.00000",
                  "   0.00000   0.00000   0.00000   0.00000   0.00000"});
    // Integration time 10 in columns 41-50.
    d.put("night", {"dead night", "second title", "15. 10 2015 4 1" + std::string(25, ' ') + "       10.", "    0"});
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    Lines l = d.lines("list");
    EXPECT_TRUE(contains(l, {"     The colour coefficients H",
                             "              B-V       U-B     (B-V)^2   (B-V)^3       X ",
                             "      V:   0.01000   0.02000   0.03000   0.04000   0.05000   0.00000",
                             "      B:  -0.10000   1.10000   0.00000   0.00000   0.00000   0.00000"}));
    // DTC is DTK divided by the integration time: 5.0E-08 / 10 = 5.0E-09.
    EXPECT_TRUE(contains(l, {"     Dead-time information:", "",
                             "     DTK =  5.000D-08     DTC =  5.000D-09     TINT =  10.", "",
                             "     DTK... dead-time coeffient specified on input,",
                             "     DTC... dead-time coeficient used in calculations", "",
                             "     If integration time TINT is not specified (TINT=0), DTC=DTK",
                             "     (given in units of integration time used) is applied", ""}));
}

TEST(KortaSpine, EndOfFileInsideACoefficientRecordIsAnInputError) {
    Dir d("eof");
    // Three passbands need three coefficient records, and only the first is there. The end of the
    // file is normal where a key-option record is due, but here it is a failure, reported with the
    // number of the last record, 6.
    d.put("ctl", {" 0 0 0", "night", "table", "list", key({0, 1}),
                  "   0.01000   0.02000   0.03000   0.04000   0.05000"});
    d.put("night", night("short"));
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, rec::failureStatus);
    EXPECT_NE(r.errors.find("file ctl, line 6: end of file"), std::string::npos) << r.errors;
}

TEST(KortaSpine, ExistingOutputFileStopsTheRun) {
    Dir d("exists");
    d.put("ctl", {" 1 0 0", "night", "table", "list", "diff", key({0})});
    d.put("night", night("n"));
    d.put("table", {});
    d.put("diff", {"earlier archive"});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, rec::failureStatus);
    EXPECT_NE(r.errors.find("diff"), std::string::npos) << r.errors;
    // The old contents must survive: the run may fail only on creating the file, not after
    // emptying it.
    EXPECT_EQ(d.lines("diff"), Lines{"earlier archive"});
}

TEST(KortaSpine, MissingInputFileStopsTheRun) {
    Dir d("missing");
    d.put("ctl", {" 0 0 0", "night", "table", "list"});
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, rec::failureStatus);
    EXPECT_NE(r.errors.find("file night"), std::string::npos) << r.errors;
    // The input files are opened before the listing is created, so a run that fails on a missing
    // night file leaves no listing behind.
    EXPECT_FALSE(d.exists("list"));
}

TEST(KortaSpine, ArchivesAreEndedAtTheEndOfTheRun) {
    Dir d("archives");
    // Level 0 keeps the listing empty like the three archives, and here the run is ended by a
    // negative key option instead of the end of the file.
    d.put("ctl", {" 1 1 1", "night", "table", "list", "diff", "sky", "ext", key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}),
                  key({-1})});
    d.put("night", night("n"));
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7);
    for (const char* f : {"diff", "sky", "ext", "list"}) {
        // The archives have to exist although nothing was written to them, so this is checked
        // apart from their being empty.
        EXPECT_TRUE(d.exists(f)) << f;
        EXPECT_EQ(d.text(f), "") << f;
    }
}

TEST(KortaSpine, TooManyReadingDigitsAreCappedAtNine) {
    Dir d("digits");
    d.put("ctl", {" 0 0 0", "night", "table", "list", key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})});
    // The last two columns, "10", are the number of reading digits and follow observatory 1
    // without a blank. The value is cut to 9 with a message, and the run still reaches its normal
    // end.
    d.put("night", {"digits night", "second title", "15. 10 2015 3 110", "    0"});
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(count(d.lines("list"),
                    "     Error  9   A reading with  10 digits below its gain code is not possible; 9 are used"),
              1);
}

// ---------------------------------------------------------------- passes

namespace {

const std::string example = std::string(EXAMPLES) + "/ubv/";

// The shipped example with its control-file head replaced.
void exampleWithHead(const Dir& d, const Lines& head) {
    // The head of the shipped control file is seven records long: the archive switches and six
    // file names. The new head may have another length, but it must name the data and the table as
    // they are stored below.
    Lines ctl = testrun::split(fileText(example + "ubv.ctl"));
    ctl.erase(ctl.begin(), ctl.begin() + 7);
    ctl.insert(ctl.begin(), head.begin(), head.end());
    d.put("ubv.ctl", ctl);
    d.putText("ubv.dat", fileText(example + "ubv.dat"));
    d.putText("ubv.tab", fileText(example + "ubv.tab"));
}

}  // namespace

TEST(KortaPasses, HeadOfFiveRecordsIsSkippedAfterEachRewind) {
    Dir d("head");
    // The sky archive is off, so the head is one record shorter than the shipped one. If a rewind
    // skipped a fixed seven records, later passes would lose their first key-option record, and
    // the archives would differ from the expected ones.
    exampleWithHead(d, {" 1 0 1", "ubv.dat", "ubv.tab", "ubv.lst", "ubv.dif", "ubv.ext"});
    auto r = d.run(KORTA, "ubv.ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    EXPECT_FALSE(d.exists("ubv.sky"));
    // Every pass after the first began at the first key-option record again.
    EXPECT_GE(count(testrun::split(r.console), "    4.iteration"), 1) << r.console;
    EXPECT_EQ(d.lines("ubv.dif"), testrun::split(fileText(example + "expected/ubv.dif")));
    EXPECT_EQ(d.lines("ubv.ext"), testrun::split(fileText(example + "expected/ubv.ext")));
}

TEST(KortaPasses, FitThatKeepsMovingStopsAtThePassLimit) {
    Dir d("limit");
    exampleWithHead(d, {" 0 0 0", "ubv.dat", "ubv.tab", "ubv.lst"});
    std::string here = std::filesystem::current_path();
    // The control file names its files without a directory, and the passes run inside this
    // process, so the working directory itself has to be the test's.
    std::filesystem::current_path(d.path());
    std::FILE* in = std::fopen("answers", "w+");
    std::fputs("ubv.ctl\n", in);
    // Going back to the start lets the dialogue read the answer just written; a stream open for
    // update also needs this step between writing and reading.
    std::rewind(in);
    std::FILE* out = std::fopen("screen", "w+");
    // This value stays if the passes return without a stop, and the check for 13 then fails.
    int code = -1;
    {
        // The inner block ends the life of io before the two streams it uses are closed and before
        // the listing is read.
        rec::Files io(0, nullptr, in, out);
        try {
            korta::passes(io, 2);
        } catch (const rec::Stop& s) {
            code = s.code;
        }
    }
    std::fclose(in);
    std::fclose(out);
    // The directory is restored before the first assertion, since a failing ASSERT leaves the test
    // at once and later tests would run in the wrong place.
    std::filesystem::current_path(here);
    EXPECT_EQ(code, 13);
    const std::string limit = "     Error  8   The colour coefficients have not converged in   2 passes";
    Lines listing = d.lines("ubv.lst");
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.back(), limit);
    Lines screen = d.lines("screen");
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(screen.back(), limit);
    // The limit counts whole passes: the second is carried out and reported, and the run stops
    // before a third begins.
    EXPECT_EQ(count(screen, "    2.iteration"), 1);
    EXPECT_EQ(count(screen, "    3.iteration"), 0);
}
