// korta with its tables full: a night of 100,000 observations in each
// passband and a table of 2,000 objects are reduced as the example is; one
// observation or one object more gets its message, and nothing else changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "filetext.h"
#include "runner.h"

namespace {

using Lines = std::vector<std::string>;
using testrun::Dir;

const std::string example = std::string(EXAMPLES) + "/ubv/";

Lines exampleLines(const std::string& name) { return testrun::split(testrun::fileText(example + name)); }

// The example's control records with the file names given; the head keeps
// its flags (all three outputs asked for).
Lines controls(const std::string& night, const std::string& table, const std::string& out) {
    Lines c = exampleLines("ubv.ctl");
    c[1] = night;
    c[2] = table;
    c[3] = out + ".lst";
    c[4] = out + ".dif";
    c[5] = out + ".sky";
    c[6] = out + ".ext";
    return c;
}

// The listing lines of the colour coefficients of each pass: the heading
// and the rows V, B, U and W below it.
Lines coefficients(const Lines& listing) {
    Lines out;
    for (std::size_t i = 0; i < listing.size(); ++i)
        if (listing[i] == "     The colour coefficients H(1) to H(24)")
            for (std::size_t k = i; k < i + 5 && k < listing.size(); ++k) out.push_back(listing[k]);
    return out;
}

// The first night of the example: its head and its first 80 observation
// records, each record written `times` times over (the same star at the
// same moment), and the end-of-night record.
Lines firstNight(int times, int extra = 0) {
    Lines all = exampleLines("ubv.dat");
    Lines night(all.begin(), all.begin() + 3);
    for (int r = 3; r < 83; ++r)
        for (int k = 0; k < times; ++k) night.push_back(all[r]);
    for (int k = 0; k < extra; ++k) night.push_back(all[3]);
    night.push_back("    0");
    return night;
}

// The first block of the example (colour coefficients fitted) on the first
// night alone, listing level 1, and the end of the pass.
Lines firstBlock(const std::string& night, const std::string& out) {
    Lines c = exampleLines("ubv.ctl");
    Lines block = {" 0 0 0", night, "ubv.tab", out + ".lst", c[7].substr(0, 50) + "    1" + c[7].substr(55), c[8],
                   c[9], c[10], c[13]};
    return block;
}

// The equations of the colour fit written 1250 times over give the
// coefficients of the equations written once; the rms values are not the
// same, their number of degrees of freedom being larger.
TEST(Capacity, NightOfOneHundredThousandObservationsPerPassband) {
    Dir dir("capacity-night");
    dir.put("ubv.tab", exampleLines("ubv.tab"));
    dir.put("once.dat", firstNight(1));
    dir.put("full.dat", firstNight(1250));
    dir.put("once.ctl", firstBlock("once.dat", "once"));
    dir.put("full.ctl", firstBlock("full.dat", "full"));
    auto once = dir.run(KORTA, "once.ctl\n");
    ASSERT_EQ(once.status, 7) << once.errors;
    auto full = dir.run(KORTA, "full.ctl\n");
    ASSERT_EQ(full.status, 7) << full.errors;
    Lines a = dir.lines("once.lst"), b = dir.lines("full.lst");
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(coefficients(a).empty());
    EXPECT_EQ(coefficients(a), coefficients(b));
    EXPECT_NE(a, b);
}

TEST(Capacity, OneObservationMoreStopsTheRunWithItsMessage) {
    Dir dir("capacity-night-over");
    dir.put("ubv.tab", exampleLines("ubv.tab"));
    dir.put("over.dat", firstNight(1250, 1));
    dir.put("over.ctl", firstBlock("over.dat", "over"));
    auto r = dir.run(KORTA, "over.ctl\n");
    EXPECT_EQ(r.status, 13) << r.errors;
    EXPECT_EQ(testrun::split(r.console).back(), "STOP 13");
    Lines l = dir.lines("over.lst");
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), "     Error 31   More than 100000 observations in passband 1 in one night");
}

// The example with its table in the four-digit layout (key option 8 = 11):
// its check star, object 24, renumbered 2000 in the table and in the night
// data, and the running numbers it leaves free filled with objects that are
// never observed, up to `last`.
struct Wide {
    Dir dir{"capacity-table"};
    explicit Wide(int last) {
        Lines table;
        std::vector<bool> used(static_cast<std::size_t>(last) + 1, false);
        for (const std::string& l : exampleLines("ubv.tab")) {
            if (l.empty() || l == "  0") continue;
            int n = std::stoi(l.substr(0, 3));
            if (n == 24) n = 2000;
            used[static_cast<std::size_t>(n)] = true;
            table.push_back((n == 2000 ? "2000" : " " + l.substr(0, 3)) + l.substr(3));
        }
        for (int n = 1; n <= last; ++n)
            if (!used[static_cast<std::size_t>(n)]) {
                char b[96];
                std::snprintf(b, sizeof b, "%4d 72000. 12  0  0  10  0  0  9.000  0.500  0.100  0.000%10dFILLER %04d", n,
                              900000 + n, n);
                table.push_back(b);
            }
        std::sort(table.begin(), table.end(),
                  [](const std::string& x, const std::string& y) { return std::stoi(x.substr(0, 4)) < std::stoi(y.substr(0, 4)); });
        table.push_back("   0");
        dir.put("wide.tab", table);
        Lines night = exampleLines("ubv.dat");
        for (std::string& l : night)
            if (l.substr(0, 5) == "   24") l = " 2000" + l.substr(5);
        dir.put("ubv.dat", night);
        Lines c = controls("ubv.dat", "wide.tab", "out");
        c[7] = c[7].substr(0, 35) + "   11" + c[7].substr(40);
        dir.put("wide.ctl", c);
    }
};

// The example's expected listing with the key-option line of the first
// block as the four-digit layout shows it.
Lines wideListing() {
    Lines want = exampleLines("expected/ubv.lst");
    const std::string key = "    0    1    0    0    0    0   -1    1  112    0    3 1111  1  2  0 HVAR 2015A";
    EXPECT_EQ(std::count(want.begin(), want.end(), key), 1);
    for (std::string& l : want)
        if (l == key) l = "    0    1    0    0    0    0   -1   11  112    0    3 1111  1  2  0 HVAR 2015A";
    return want;
}

void exampleOutputs(const Dir& dir) {
    for (const char* f : {"dif", "sky", "ext"}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(dir.lines(std::string("out.") + f), exampleLines(std::string("expected/ubv.") + f));
    }
}

// Every output as the example's; the listing differs only in the key-option
// line that shows the layout.
TEST(Capacity, TableOfTwoThousandObjects) {
    Wide w(2000);
    auto r = w.dir.run(KORTA, "wide.ctl\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    exampleOutputs(w.dir);
    EXPECT_EQ(w.dir.lines("out.lst"), wideListing());
}

// Object 2001 is refused at every reading of the table, with the message
// between its lines of question marks; all else is as with 2,000 objects.
TEST(Capacity, ObjectAboveTwoThousandIsRefusedAndNothingElseChanges) {
    Wide w(2001);
    auto r = w.dir.run(KORTA, "wide.ctl\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    exampleOutputs(w.dir);
    std::string query;
    for (int k = 0; k < 57; ++k) query += " ?";
    const std::string refused =
        "     Error  2   Table of stars contains objects with running numbers higher than the allowed maximum of2000";
    Lines l = w.dir.lines("out.lst"), rest;
    int messages = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
        if (i + 2 < l.size() && l[i] == query && l[i + 1] == refused && l[i + 2] == query) {
            ++messages;
            i += 2;
            continue;
        }
        rest.push_back(l[i]);
    }
    EXPECT_GE(messages, 1);
    EXPECT_EQ(rest, wideListing());
}

}  // namespace
