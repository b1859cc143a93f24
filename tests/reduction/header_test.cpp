// Night header: the night parameter record and the observatory record or
// built-in table row, the derived night geometry, the night heading of the
// listing at its listing levels, and the refusal of unusable headers.
#include "reduction/header.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "blocks.h"
#include "runner.h"

namespace {

using namespace blocks;
using testrun::Dir;

// The first visible line of a date box; the tests count it to find how many headings a run wrote,
// so no other listing line may equal it.
const std::string o49 = std::string(15, ' ') + std::string(49, 'o');
const std::string o80(80, 'o');

// Date box and key-option line of a block.
Lines dateBox(const std::string& date, const std::string& titles, const std::string& keyRecord) {
    // The titles argument must already fill 80 columns: each title record gives 40, padded with
    // blanks. The key record is repeated as the program prints it, fields of the block's date run
    // together where a number fills its three columns, as in "  1 22333".
    return {"", "", o49, "                           Date:" + date, o80, titles, o80,
            "                                   Key option:", keyRecord, hyphens};
}

// Observatory and correction lines.
Lines observatory(const std::string& name, const std::string& coordinates, const std::string& pas) {
    // The three arguments are compared as text, so their blanks count. The PAS line carries both
    // corrections of the formula above it, PAS in hours and CTIME in minutes.
    return {"                                Observatory " + name,
            "                            h       m                       o       /",
            "  Geographic coordinates:" + coordinates,
            hyphens,
            "     Corrections to the U.T.:   U.T.(hours) = Local time + PAS + CTIME/60;",
            "               PAS =" + pas,
            equals};
}

// The first title is 35 characters and is padded to 40; the second has 19 and needs 21 blanks to
// bring the line to 80.
const std::string titles1 = "Title record one of the first night     Second title record" + std::string(21, ' ');

// Four blocks share three headers: the second block has 10 in key option 1, whose tens digit keeps
// the header already read. The level 2 set by the first block stays in force, since the later
// blocks have 0 in field eleven and still get their observatory lines.
TEST(NightHeading, SeveralNightsAtListingLevelTwo) {
    Dir d("heading");
    Lines ctl = {" 0 0 0", "night", "table", "list",
                 key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, {1, 22, 333}, "Brno 2016"),
                 key({10}, {1, 22, 333}, "same night"),
                 key({0}, {4, 5, 6}, "Own obs."),
                 key({300}, {0, 0, 7}, "La Silla")};
    d.put("ctl", ctl);
    // Text after column 40 of a title record is dropped, here "ignored". The observatory number
    // stands in columns 14-15; a negative value there sends the program to columns 18-20, so "-1
    // 25" means 25, whose own record follows. In the third header 12 is taken directly and the -7
    // has no effect.
    d.put("night", {
                       "Title record one of the first night     ignored",
                       "Second title record",
                       "28.  2 2016 4 2    0       1.5     1500.        0.       10.",
                       "    0",
                       "    0",  // the block that keeps the header
                       "Night at an observatory of its own",
                       "second title",
                       "31. 12 2015 3-1   25     -12.0        0.       2.5       20.",
                       "       -0.       30.        0.      -33.       20.        0.       3.5Testobs ",
                       "    0",
                       "Night at La Silla",
                       "",
                       "28.  2 2015  12 3 -7",
                       "    0",
                   });
    // An empty table is enough, because the nights hold no observations, only their closing 0
    // records.
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    // Status 7 marks a run that got to its end; the refused headers further down end with 2.
    EXPECT_EQ(r.status, 7) << r.errors;
    Lines l = d.lines("list");
    Lines brnoLines = observatory("  Brno  ", "  1   6.353  east of Greenwich   49  12.250  north ",
                                  "  -1.0000 hours   CTIME =     1.500 minutes");
    // The second date of the box is the next calendar day: 28 February gives 29 in 2016 but 1 in
    // 2015, and 31 December gives 1 while the year shown stays 2015. The latitude of Testobs is
    // -33 degrees plus 20 minutes, hence 32 40 south. La Silla comes from the built-in table:
    // -0.1964873935 day times 24 is -4.7157 h, or 4 h 42.942 m west.
    std::vector<Lines> expected = {
        dateBox("  2016 -  2 - 28./29.", titles1,
                "    0    0    0    0    0    0    0    0    0    0    2    0  1 22333 Brno 2016 ") +
            brnoLines,
        dateBox("  2016 -  2 - 28./29.", titles1,
                "   10    0    0    0    0    0    0    0    0    0    0    0  1 22333 same night") +
            brnoLines,
        dateBox("  2015 - 12 - 31./ 1.", "Night at an observatory of its own      second title" + std::string(28, ' '),
                "    0    0    0    0    0    0    0    0    0    0    0    0  4  5  6 Own obs.  ") +
            observatory("Testobs ", "  0  30.000  west of Greenwich   32  40.000  south ",
                        "   3.5000 hours   CTIME =   -12.000 minutes"),
        dateBox("  2015 -  2 - 28./ 1.", "Night at La Silla" + std::string(63, ' '),
                "  300    0    0    0    0    0    0    0    0    0    0    0  0  0  7 La Silla  ") +
            observatory("La Silla", "  4  42.942  west of Greenwich   29  15.237  south ",
                        "   5.0000 hours   CTIME =     0.000 minutes"),
    };
    EXPECT_TRUE(inOrder(l, expected));
    // Exactly one box per block: this count would show a heading written twice or one too many.
    EXPECT_EQ(count(l, o49), 4);
}

// The level given by the first block also holds for the two after it. Field seven decides for the
// single block: with -1 it writes no heading, with -2 it does.
TEST(NightHeading, ListingLevelOneAndSilentBlocks) {
    Dir d("levels");
    d.put("ctl", {" 0 0 0", "night", "table", "list", key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {}, "level 1"),
                  key({10, 0, 0, 0, 0, 0, -1}, {}, "silent"), key({10, 0, 0, 0, 0, 0, -2}, {}, "loud")});
    // One header serves all three blocks, but each block needs its own closing 0 record, the
    // silent one too.
    d.put("night", {"Level one", "", "15. 10 2015 3 1", "    0", "    0", "    0"});
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    Lines l = d.lines("list");
    const std::string title = "Level one" + std::string(71, ' ');
    EXPECT_TRUE(inOrder(l, {dateBox("  2015 - 10 - 15./16.", title,
                                    "    0    0    0    0    0    0    0    0    0    0    1    0  0  0  0 level 1   "),
                            dateBox("  2015 - 10 - 15./16.", title,
                                    "   10    0    0    0    0    0   -2    0    0    0    0    0  0  0  0 loud      ")}));
    EXPECT_EQ(count(l, o49), 2);
    EXPECT_EQ(count(l, equals), 0);  // no observatory lines below level 2
}

// With no earlier block to set a level, 0 in field eleven means no heading at all, unlike a 0 that
// follows a block with level 1 or 2.
TEST(NightHeading, ListingLevelZeroWritesNoHeading) {
    Dir d("level0");
    d.put("ctl", {" 0 0 0", "night", "table", "list", key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10})});
    d.put("night", {"Level zero", "", "15. 10 2015 3 1", "    0"});
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(count(d.lines("list"), o49), 0);
}

// Each refusal must show in two places: a numbered error line in the listing and a reason in the
// error output that names the record.
TEST(NightHeading, UnusableHeadersStopTheRun) {
    struct Case {
        Lines night;
        // Usually the plain key k; the Error 14 case needs a key that keeps a header when none has
        // been read.
        std::string firstKey;
        std::string error;
        std::string reason;
    };
    const std::string k = key({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    const Case cases[] = {
        {{"t", "", "15. 13 2015 3 1", "    0"}, k,
         "     Error 11   Month    13 of the night date is outside 1 to 12", "line 3: month 13 outside 1 to 12"},
        {{"t", "", "15.  0 2015 3 1", "    0"}, k,
         "     Error 11   Month     0 of the night date is outside 1 to 12", "line 3: month 0 outside 1 to 12"},
        {{"t", "", "15. 10 2015 5 1", "    0"}, k, "     Error 12   Number of passbands     5 is outside 0 to 4",
         "number of passbands 5 outside 0 to 4"},
        {{"t", "", "15. 10 2015-1 1", "    0"}, k, "     Error 12   Number of passbands    -1 is outside 0 to 4",
         "number of passbands -1 outside 0 to 4"},
        {{"t", "", "15. 10 2015 3-1 0 -5", "    0"}, k, "     Error 13   Observatory number    -5 is not defined",
         "observatory number -5 is not defined"},
        {{"    0"}, key({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
         "     Error 14   No night header has been read before this block (tens digit of key option 1 above 0)",
         "file ctl, line 5: a block keeps a night header, but none has been read"},
        // Values that no night can have, each refused where it is read.
        {{"t", "", "9e9  9 2015 3 1 0  0   0.00000   0.00000   0.00000   0.00000", "    0"}, k,
         "     Error 17   Day  9.000D+09 of the night date is outside 1 to 30",
         "line 3: day of the night date outside its month"},
        {{"t", "", " 0. 10 2015 3 1", "    0"}, k, "     Error 17   Day  0.000D+00 of the night date is outside 1 to 31",
         "line 3: day of the night date outside its month"},
        {{"t", "", "29.  2 2015 3 1", "    0"}, k, "     Error 17   Day  2.900D+01 of the night date is outside 1 to 28",
         "line 3: day of the night date outside its month"},
        {{"t", "", "32.  1 2015 3 1", "    0"}, k, "     Error 17   Day  3.200D+01 of the night date is outside 1 to 31",
         "line 3: day of the night date outside its month"},
        {{"t", "", "15. 1020150 3 1", "    0"}, k,
         "     Error 18   Year 20150 of the night date gives Julian Dates that the archive cannot hold",
         "line 3: year 20150 beyond the archive's dates"},
        {{"t", "", "15. 10 1500 3 1", "    0"}, k,
         "     Error 18   Year  1500 of the night date gives Julian Dates that the archive cannot hold",
         "line 3: year 1500 beyond the archive's dates"},
        {{"t", "", "10.  9 2015 3 1 0  0 6.186E+13   0.00000   0.00000   0.00000", "    0"}, k,
         "     Error 19   Time correction CTIME  6.186D+13 minutes is more than a day",
         "line 3: time correction CTIME more than a day"},
        {{"t", "", "10.  9 2015 3 1 0  0  -1441.     0.00000   0.00000   0.00000", "    0"}, k,
         "     Error 19   Time correction CTIME -1.441D+03 minutes is more than a day",
         "line 3: time correction CTIME more than a day"},
        {{"t", "", "10.  9 2015 3 1 0  0   0.00000   0.00000  -0.01000   0.00000", "    0"}, k,
         "     Error  4   Integration time TINT -1.000D-02 is negative", "line 3: negative integration time"},
        {{"t", "", "10.  9 2015 3 1 0  0   0.00000   9.9E+10   0.00000   0.00000", "    0"}, k,
         "     Error 20   High voltage  9.900D+10 V is more than 99999 V", "line 3: high voltage more than 99999 V"},
        {{"t", "", "10.  9 2015 325 0  0   0.00000   0.00000   0.00000   0.00000",
          "  -9.9E+10   5.00000  48.00000  43.00000  10.00000  45.00000  -1.00000MYOBS", "    0"},
         k, "     Error  5   Observatory longitude -9.900D+10 h or latitude  4.318D+01 degrees is not on the Earth",
         "line 4: observatory not on the Earth"},
        {{"t", "", "10.  9 2015 325 0  0   0.00000   0.00000   0.00000   0.00000",
          "  -1.00000   5.00000  48.00000   9.9E+12  10.00000  45.00000  -1.00000MYOBS", "    0"},
         k, "     Error  5   Observatory longitude -1.097D+00 h or latitude  9.900D+12 degrees is not on the Earth",
         "line 4: observatory not on the Earth"},
        {{"t", "", "10.  9 2015 325 0  0   0.00000   0.00000   0.00000   0.00000",
          "  -1.00000   5.00000  48.00000  43.00000  10.00000  45.00000     -25.0MYOBS", "    0"},
         k, "     Error  6   Zone correction PAS -2.500D+01 h of the observatory is more than a day",
         "line 4: zone correction of the observatory more than a day"},
    };
    for (const Case& c : cases) {
        Dir d("refused");
        d.put("ctl", {" 0 0 0", "night", "table", "list", c.firstKey});
        d.put("night", c.night);
        d.put("table", {});
        auto r = d.run(KORTA, "ctl\n");
        EXPECT_EQ(r.status, 2) << c.error;
        EXPECT_NE(r.errors.find(c.reason), std::string::npos) << r.errors;
        // Found once, the line proves that the listing was written out before the run stopped and
        // that the error was not reported twice.
        EXPECT_EQ(count(d.lines("list"), c.error), 1) << c.error;
    }
}

// The header read straight through the library, for the values it sets.
class Header : public ::testing::Test {
protected:
    Dir dir{"header"};
    // One state lives through all the headers a test reads, so whatever read does not reset, or
    // the header does not set, carries over to the next one.
    std::unique_ptr<korta::State> st = std::make_unique<korta::State>();

    // Call it with the records of one header; the values in st may be checked once it returns. The
    // argument k1k goes into the key options before the header is read, because it can change the
    // number of channels.
    void read(const Lines& night, int k1k = 0) {
        dir.put("night", night);
        // A test reads many headers in the same directory, and each must start without the listing
        // left by the one before.
        std::remove(dir.file("list").c_str());
        rec::Files io;
        io.openExisting(korta::unit::night, dir.file("night"));
        io.createNew(korta::unit::list, dir.file("list"));
        st->klice.k1k = k1k;
        st->klice.k11k = 0;
        st->kl1 = 0;
        // An earlier header may have changed this, as the 5 in NightParameters does; a header with
        // 0 in that field must end with 2.
        st->mdig = 2;
        korta::header1(*st, io);
        korta::header2(*st, io);
    }
};

TEST_F(Header, ObservatoryRecordSignRules) {
    struct Case {
        std::string record;
        double hours, degrees;  // longitude east, latitude north
    };
    const Case cases[] = {
        {"       -0.       30.        0.      -33.       20.        0.", -0.5, -33 + 20 / 60.0},
        {"       -5.       30.       36.       10.      -30.        0.", -(5 + 30 / 60.0 + 36 / 3600.0), 9.5},
        {"        5.      -30.      -36.       -0.       30.       36.", 5 + 30 / 60.0 + 36 / 3600.0,
         0.5 + 36 / 3600.0},
        {"     -12.5        0.        0.     49.25        0.      -36.", -12.5, 49.25 - 0.01},
        {std::string(60, ' '), 0.0, 0.0},
        // A minus sign in the exponent of the hours field is no sign of the longitude.
        {"  2.0E-001       30.        0.       10.        0.        0.", 0.2 + 0.5, 10.0},
    };
    for (const Case& c : cases) {
        // Observatory number 21 makes the program read the next record as coordinates. Each
        // c.record must be exactly 60 columns, six fields of ten, or the zone correction and the
        // name would shift.
        read({"t", "", "15. 10 2015 321", c.record + "        2.Own Obs."});
        // Longitude is kept as a fraction of a day, east positive: -0.5 h becomes -0.0208333.
        EXPECT_NEAR(st->time.delka, c.hours / 24, 1e-12) << c.record;
        // The factor from degrees to radians must be this shortened one. Full precision differs by
        // about 1e-11 per degree, which at 49 degrees is some 5e-10, far outside the tolerance.
        EXPECT_NEAR(st->sirka, c.degrees * 0.01745329251, 1e-12) << c.record;
        EXPECT_EQ(st->pcs, 2.0);
        EXPECT_EQ(st->dd.view(), "Own Obs.");
        EXPECT_EQ(st->nobs, 21);
        // The sine and cosine are stored beside the latitude and must be renewed with each header,
        // or they would belong to the previous observatory.
        EXPECT_DOUBLE_EQ(st->time.ss, std::sin(st->sirka));
        EXPECT_DOUBLE_EQ(st->time.cs, std::cos(st->sirka));
    }
}

// Blank or 0 selects row 1. A negative number in the first field defers to the last three columns,
// so "-1 0  7" gives 7, and "-1 0  0" falls back to row 1 again.
TEST_F(Header, BuiltInObservatories) {
    struct Case {
        std::string field;  // columns 14-20 of the night parameter record
        int nobs;
        std::string name;
        double sirka, delka, pcs;
    };
    const Case cases[] = {
        {"       ", 1, "  Hvar  ", 0.753982, 0.04568055, -1},
        {" 0     ", 1, "  Hvar  ", 0.753982, 0.04568055, -1},
        {"-1 0  7", 7, "McDonald", 0.53532157, -0.2889491, 7},
        {"-1 0  0", 1, "  Hvar  ", 0.753982, 0.04568055, -1},
        {" 5     ", 5, " Lowell ", 0.6145061, -0.3102431, 7},
        {"11    3", 11, "SAAO-0.5", -0.5651085376739502, 0.057811, -2},
        {"12     ", 12, "La Silla", -0.5105777978897095, -0.1964873935, 5},
        {"16     ", 16, "Fairborn", 0.5478006601333618, -0.3074853, 7},
        {"20     ", 20, "Toronto ", 0.762127, -0.2217593, 5},
    };
    for (const Case& c : cases) {
        read({"t", "", "15. 10 2015 3" + c.field, "    0"});
        EXPECT_EQ(st->nobs, c.nobs) << c.field;
        EXPECT_EQ(st->dd.view(), c.name) << c.field;
        // Compared without tolerance: a table constant retyped with fewer digits fails here.
        EXPECT_EQ(st->sirka, c.sirka) << c.field;
        EXPECT_EQ(st->time.delka, c.delka) << c.field;
        EXPECT_EQ(st->pcs, c.pcs) << c.field;
    }
    // Rows 11, 12 and 16 hold 32-bit latitudes.
    for (const char* row : {"11", "12", "16"}) {
        read({"t", "", std::string("15. 10 2015 3") + row, "    0"});
        // A double survives the trip through float only if it has no more bits than float holds,
        // so equality shows that the row was not replaced by a more precise value.
        EXPECT_EQ(static_cast<double>(static_cast<float>(st->sirka)), st->sirka) << row;
    }
}

TEST_F(Header, NightParameters) {
    read({"t", "", "28.  2 2016 0 4 5  0     -30.0     1200.       2.5       15."});
    EXPECT_EQ(st->data.nc, 3);  // blank or 0 counts as three passbands
    EXPECT_EQ(st->mdig, 5);
    // 1200 V gives 1/45000, about 2.2e-5.
    EXPECT_DOUBLE_EQ(st->dtc.hnl, 1 / (37.5 * 1200));
    EXPECT_EQ(st->tint, 2.5);
    EXPECT_EQ(st->data.ave, 15.0);
    EXPECT_EQ(st->time.geo, 2457446.5);  // 2016 February 28.0
    // CTIME in hours plus the zone correction of observatory 4: -0.5 - 1 = -1.5.
    EXPECT_DOUBLE_EQ(st->data.pas, -30.0 / 60 - 1);

    // The record asks for four passbands, but the 3 passed as k1k overrides it. The -1 falls in
    // the high-voltage field.
    read({"t", "", "1.5  3 2016 4 4 0  0               -1."}, 3);
    EXPECT_EQ(st->data.nc, 1);  // a single colour index
    EXPECT_EQ(st->mdig, 2);
    // A negative voltage gives 0 here, not the reciprocal of a negative number.
    EXPECT_EQ(st->dtc.hnl, 0.0);
    // This is 2.5 days after the date above, so 29 February has been counted and the fraction of
    // the day kept.
    EXPECT_EQ(st->time.geo, 2457449.0);  // 2016 March 1.5
}

}  // namespace
