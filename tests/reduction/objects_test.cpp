// Table of objects: both layouts, from the table file, from a named table
// and inline in the control-record file, the echo and its headings, the
// refused running numbers, the stored values and their precession, and the
// type redefinitions.
#include "objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "blocks.h"
#include "runner.h"

namespace {

using namespace blocks;
using testrun::Dir;

const std::string question =
    " ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ? ?";

// Records of the three-digit layout (79 columns) and the four-digit layout (80 columns).
const std::string alpha = "  1 72000.  5 3012.  -0 30  0  6.123  0.456  0.123           123456Alpha Test  ";
const std::string beta = "  2 11950. 18  5 0.  12  0  0    8.5    1.2   -0.3               22Beta        ";
const std::string seven = "  7 42000.  0  0 0. -12 30  0     5.     0.     0.                7Seven       ";
const std::string other = "  1 21950. 12  0 0.  45  0  0    9.9    0.1    0.2                5Other One   ";
const std::string inline3 = "  3 42000.  6  0 0.  20  0  0    7.0    0.5    0.5               33Inline      ";
const std::string big = "1500 72000.  1  0 0.  10  0  0     5.     0.     0.               15Fifteen hund";
const std::string tooHigh = "2001 42000.  1  0 0.  10  0  0     5.     0.     0.                9Too high    ";
const std::string negative = "  -3 42000.  1  0 0.  10  0  0     5.     0.     0.                9Negative    ";

const Lines ubvHeading = {
    "  No. Epoch    R.A.     Decl.     V      B-V    U-B             HD     Star Name",
    "    Type",
    hyphens,
    "              h  m  s   o  /  //",
};
const Lines uvbyHeading = {
    "  No. Epoch    R.A.     Decl.     V     b-y    u-b    u-v     HD     Star Name",
    "    Type",
    hyphens,
    "              h  m  s   o  /  //",
};

// The echo of a three-digit record: a blank, then the record in 80 columns.
std::string echo3(const std::string& record) { return " " + record + std::string(80 - record.size(), ' '); }


TEST(TableOfObjects, TableFileEchoedAtListingLevelThree) {
    Dir d("table3");
    d.put("ctl", {" 0 0 0", "night", "table", "list", key({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 3})});
    d.put("night", {"t", "", "15. 10 2015 3 1", "    0"});
    d.put("table", {alpha, beta, seven, "  0", inline3});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    Lines l = d.lines("list");
    // The echo follows the night heading at once; the record after running number 0 is not read.
    EXPECT_TRUE(inOrder(l, {Lines{equals} + ubvHeading + Lines{echo3(alpha), echo3(beta), echo3(seven)}}));
    EXPECT_EQ(count(l, echo3(inline3)), 0);
}

TEST(TableOfObjects, KeyOptionTenEchoesTheHeadingAlone) {
    Dir d("table10");
    d.put("ctl", {" 0 0 0", "night", "table", "list", key({0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 3}), key({10})});
    d.put("night", {"t", "", "15. 10 2015 3 1", "    0", "    0"});
    d.put("table", {alpha, "  0"});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    Lines l = d.lines("list");
    // No record is taken, from either file: the next key-option record opens the next block.
    EXPECT_TRUE(inOrder(l, {ubvHeading + Lines{"     The colour coefficients H"}}));
    EXPECT_EQ(count(l, ubvHeading[0]), 1);
    EXPECT_EQ(count(l, echo3(alpha)), 0);
    EXPECT_EQ(count(l, "                                   Key option:"), 2);
}

TEST(TableOfObjects, FourDigitLayoutRefusesRunningNumbers) {
    Dir d("table4");
    d.put("ctl", {" 0 0 0", "night", "table", "list", key({0, 0, 0, 0, 0, 0, 0, 11, 0, 0, 3})});
    d.put("night", {"t", "", "15. 10 2015 4 1", "    0"});
    d.put("table", {tooHigh, big, negative});  // no record with running number 0: the end of the file ends it
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    Lines l = d.lines("list");
    EXPECT_TRUE(inOrder(
        l, {uvbyHeading + Lines{big, question,
                                "     Error  2   Table of stars contains objects with running numbers higher than "
                                "the allowed maximum of2000",
                                question, question,
                                "     Error 15   Table of stars contains objects with negative running numbers; "
                                "they are skipped",
                                question}}));
}

TEST(TableOfObjects, NamedInlineAndSilentTablesAndRedefinitions) {
    Dir d("tables");
    d.put("ctl", {" 0 0 0", "night", "table", "list",
                  key({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 3}, {}, "head table"),
                  key({10, 0, 0, 0, 0, 0, 0, 1}, {}, "named"), "table2",
                  key({10, 0, 0, 0, 0, 0, 0, 2}, {}, "inline"), inline3, "  0",
                  key({10, 0, 0, 0, 0, 0, 0, -1}, {}, "no echo"), "table",
                  key({10, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {}, "redefine"), "    1    8", " 1000    4", "    3    9",
                  "    0"});
    d.put("night", {"t", "", "15. 10 2015 3 1", "    0", "    0", "    0", "    0", "    0"});
    d.put("table", {alpha, beta, "  0"});
    d.put("table2", {other});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    Lines l = d.lines("list");
    EXPECT_TRUE(inOrder(l, {
                               ubvHeading + Lines{echo3(alpha), echo3(beta)},
                               ubvHeading + Lines{echo3(other)},
                               ubvHeading + Lines{echo3(inline3)},
                               Lines{"",
                                     " Following types of objects were re-defined:",
                                     "",
                                     "  No.    Star name     HD    Type",
                                     "",
                                     "    1  Alpha Test    123456    8",
                                     "     Error 16   Type of object  1000 cannot be re-defined: running numbers "
                                     "go from 1 to  999",
                                     "    3  Inline            33    9"},
                           }));
    EXPECT_EQ(count(l, ubvHeading[0]), 3);  // key option 8 = -1 reads without echo
}

// The table read straight through the library, for the values it stores.
class Objects : public ::testing::Test {
protected:
    Dir dir{"objects"};
    std::unique_ptr<korta::State> st = std::make_unique<korta::State>();

    // Reads a table file with key option 8 for a night with nc passbands in system msys.
    void read(const Lines& table, int k8k, int nc = 3, int msys = 3, double geo = 2451545.0) {
        dir.put("table", table);
        dir.put("ctl", {});
        std::remove(dir.file("list").c_str());
        rec::Files io;
        io.openExisting(korta::unit::ctl, dir.file("ctl"));
        io.openExisting(korta::unit::table, dir.file("table"));
        io.createNew(korta::unit::list, dir.file("list"));
        st->klice.k8k = k8k;
        st->klice.k11k = 0;
        st->ktab = 0;
        st->data.nc = nc;
        st->msys = msys;
        st->time.geo = geo;
        korta::objects(*st, io);
    }
    double degrees(int l) const { return st->deq(l) / 0.01745329251; }
};

TEST_F(Objects, CoordinatesAndTheSignOfTheDeclination) {
    read({alpha, beta, seven, "  8 42000.  1  0 0.   0 30  0", "  9 42000.  1  0 0.  -0  0 36     5."}, 1);
    EXPECT_EQ(st->data.ns, 9);
    EXPECT_NEAR(degrees(1), -0.5, 1e-12);
    EXPECT_NEAR(degrees(8), 0.5, 1e-12);
    EXPECT_NEAR(degrees(7), -12.5, 1e-12);
    EXPECT_NEAR(degrees(9), -0.01, 1e-12);
    EXPECT_NEAR(degrees(2), 12.0, 1e-12);
    EXPECT_DOUBLE_EQ(st->aeq(1), (5 + 30 / 60.0 + 12 / 3600.0) * 0.26179939);
    EXPECT_DOUBLE_EQ(st->aeq(2), (18 + 5 / 60.0) * 0.26179939);
    EXPECT_EQ(st->eq(1), 100.0);
    EXPECT_EQ(st->eq(2), 50.0);
    EXPECT_EQ(st->data.nt(1), 7);
    EXPECT_EQ(st->data.hd(1), 123456);
    EXPECT_EQ(st->hvz(1, 1).view(), "Alph");
    EXPECT_EQ(st->hvz(1, 3).view(), "st  ");

    read({"1500 72000.  1  0 0.  -0 45  0     5.     0.     0.               15Fifteen hund"}, 11);
    EXPECT_NEAR(degrees(1500), -0.75, 1e-12);
    EXPECT_EQ(st->data.hd(1500), 15);
    EXPECT_EQ(st->hvz(1500, 3).view(), "hund");
}

TEST_F(Objects, StandardMagnitudesBySystem) {
    // V, B-V, U-B (or V-R), and the fourth value; p = 6, q = 0.5, r = 0.25, t = 0.125.
    const std::string record = "  1 72000.  1  0 0.  10  0  0  6.000  0.500  0.250  0.125        11Standard";
    struct Case {
        int msys, nc;
        double c3, c4;
    };
    const Case cases[] = {
        {3, 3, 6.75, 0.0},     // UBV: U = B + (U-B)
        {1, 3, 5.75, 0.0},     // BVR: R = V - (V-R)
        {3, 4, 6.75, 6.625},   // uvby: v = u - (u-v)
        {1, 4, 6.75, 5.875},   // UBVR: R = V - (V-R)
        {3, 2, 6.75, 0.0},
    };
    for (const Case& c : cases) {
        st = std::make_unique<korta::State>();
        read({record}, 1, c.nc, c.msys);
        EXPECT_EQ(st->data.c(1, 1), 6.0);
        EXPECT_EQ(st->data.c(2, 1), 6.5);
        EXPECT_DOUBLE_EQ(st->data.c(3, 1), c.c3) << c.msys << " " << c.nc;
        EXPECT_DOUBLE_EQ(st->data.c(4, 1), c.c4) << c.msys << " " << c.nc;
    }
}

TEST_F(Objects, ALaterTableKeepsTheObjectsItDoesNotList) {
    read({alpha, beta, seven}, 1);
    read({"  2 41950. 18  5 0.  12  0  0    9.5    1.2   -0.3               44Beta again"}, 1);
    EXPECT_EQ(st->data.ns, 2);  // key option 8 = 1 starts the count again
    EXPECT_EQ(st->data.hd(2), 44);
    EXPECT_EQ(st->data.c(1, 2), 9.5);
    EXPECT_EQ(st->data.hd(1), 123456);  // not listed: kept
    EXPECT_EQ(st->data.hd(7), 7);       // kept, though above ns
    read({"   5 42000.  1  0 0.  10  0  0     5.     0.     0.               55Five"}, 11);
    EXPECT_EQ(st->data.ns, 5);  // key option 8 = 11 keeps the count
    EXPECT_EQ(st->data.hd(2), 44);
    read({"  3 42000.  1  0 0.  10  0  0     5.     0.     0.               66Three"}, 10);
    EXPECT_EQ(st->no, 2000);  // key option 8 = 10 takes no record and keeps the layout's maximum
    EXPECT_EQ(st->data.ns, 5);
    EXPECT_EQ(st->data.hd(3), 0);
}

TEST_F(Objects, DefinedObjectsArePrecessedToTheNight) {
    const double geo = 2457388.5;  // 2016 January 1.0
    read({alpha, "  8 42000.  1  0 0.   0 30  0"}, 1, 3, 3, geo);
    EXPECT_DOUBLE_EQ(st->time.dat, (geo - 2415020.3135) / 365.24219);
    // Annual precession at the equinox 2000: m = 3.07496 s, n = 1.33621 s = 20.0431".
    const double years = (geo - 2451545.0) / 365.25;
    double a = st->aeq(1), dec = st->deq(1);
    double dra = (3.07496 + 1.33621 * std::sin(a) * std::tan(dec)) * years;  // seconds of time
    double ddec = 20.0431 * std::cos(a) * years;                              // seconds of arc
    EXPECT_NEAR((st->a(1) - a) / 0.26179939 * 3600, dra, 0.03);
    EXPECT_NEAR((st->d(1) - dec) / 0.01745329251 * 3600, ddec, 1.0);
    EXPECT_EQ(st->a(8), 0.0);  // no HD number: not a defined object
    // A block without a table precesses the same objects to its own night.
    read({}, 0, 3, 3, geo + 365.25 * 4);
    EXPECT_NEAR((st->d(1) - dec) / 0.01745329251 * 3600, ddec * (years + 4) / years, 1.0);
}

}  // namespace
