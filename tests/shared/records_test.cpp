// Read and write statements, free layout and the file operations, on real
// files of a scratch directory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "records.h"
#include "scratch.h"
#include "table.h"

namespace {

using rec::Format;
using rec::Item;
using Lines = std::vector<std::string>;

// Returns n copies of s joined together, and an empty string for n = 0.
std::string rep(const std::string& s, int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += s;
    return t;
}

// ------------------------------------------------------------ writing

TEST(Writing, FixedTextAndLiterals) {
    Scratch s;
    // Each slash ends a line and the end of the list ends one more, so three slashes give four
    // empty lines. A counted literal takes its characters blindly: 1H) is a parenthesis, 2H// two
    // slashes. A doubled apostrophe stands for one.
    const struct {
        const char* fmt;
        Lines lines;
    } cases[] = {
        {"(1H),2H//,1H ,'it''s'1H()", {")// it's("}},
        {"(57(2H ?))", {rep(" ?", 57)}},
        {"(/)", {"", ""}},
        {"(///)", {"", "", "", ""}},
        {"(/'a'//'b'/)", {"", "a", "", "b", ""}},
        {"(3X'x'2X,  'y'  ,/  ,'z')", {"   x  y", "z"}},
        {"(24(2H* ),1H*)", {rep("* ", 24) + "*"}},
    };
    // With no items and no field in the list, the whole list is laid out once to its end.
    for (const auto& c : cases) EXPECT_EQ(s.written(Format(c.fmt), {}), c.lines) << c.fmt;
}

TEST(Writing, StatementEndsAtFieldWithoutItem) {
    Scratch s;
    // Six values fill F18.4 and the five F9.3; the 9X after them leaves no blanks at the end of
    // the line, because nothing follows it.
    static const Format mean("(/7X,'Mean:',F18.4,5F9.3,9X,3F9.3)");
    EXPECT_EQ(s.written(mean, {1.5, 1.0, 2.0, 3.0, 4.0, 5.0}),
              (Lines{"", "       Mean:            1.5000    1.000    2.000    3.000    4.000    5.000"}));
    // Nine values use the first three fields and six of the eight F9.3, and the statement ends
    // there.
    static const Format row("(3X,F5.0,F7.2,F15.4,8F9.3)");
    Lines l = s.written(row, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0});
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0], "      1.   2.00         3.0000    4.000    5.000    6.000    7.000    8.000    9.000");
    // Literals up to the first field without an item are still written, so one value gives "y="
    // with nothing after it and no value gives only "x=".
    static const Format eq("('x=',I3,' y=',I3)");
    EXPECT_EQ(s.written(eq, {1}), Lines{"x=  1 y="});
    EXPECT_EQ(s.written(eq, {}), Lines{"x="});
}

TEST(Writing, ReversionToLastGroupWithItsRepeatCount) {
    Scratch s;
    int v[20];
    for (int i = 0; i < 20; ++i) v[i] = i + 1;
    // When values are left over at the end of the list a new line begins. This list has no inner
    // group, so it starts again from the front, with its 5X.
    EXPECT_EQ(s.written(Format("(5X,16I5)"), {Item::range(v, 20)}),
              (Lines{"     " + std::string("    1    2    3    4    5    6    7    8    9   10   11   12   13"
                                         "   14   15   16"),
                     "     " + std::string("   17   18   19   20")}));
    // Here the restart is at the inner group and takes its count of two along: 1, 2, 3 fill the
    // first line, 4 and 5 the second, and 6 the third, without the I3.
    EXPECT_EQ(s.written(Format("(I3,2(I2,1X))"), {Item::range(v, 6)}), (Lines{"  1 2  3", " 4  5", " 6"}));
    int h[100];
    for (int i = 0; i < 100; ++i) h[i] = i;
    Lines l = s.written(Format("(16I5)"), {Item::range(h, 100)});
    // 100 values at 16 to a line make six full lines and one of four, which begins with 96 because
    // the values count from 0.
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[6], "   96   97   98   99");
    // The scale factor stays in force across the reversion.
    EXPECT_EQ(s.written(Format("(1PD10.3/(F6.1))"), {5e-8, 1.5, 2.5}), (Lines{" 5.000D-08", "  15.0", "  25.0"}));
    // 0P cancels the factor that 1P set; without it 1.5 would be shown as 15.000.
    EXPECT_EQ(s.written(Format("(1PD10.3,0PF8.3)"), {5e-8, 1.5}), Lines{" 5.000D-08   1.500"});
    // The third G field has no item, so the statement stops before the slash and no second line
    // appears. The four blanks after each number belong to the G field and stay.
    EXPECT_EQ(s.written(Format("(5(5X,4G15.5/))"), {1.0, 2.0}), (Lines{"     " + std::string("     1.0000    ") + "     2.0000    "}));
}

// Groups short enough to be laid out as their repetitions and groups too
// long for it revert alike; a skip before a field or literal, in a group or
// after one, moves it as a skip of its own would.
TEST(Writing, LongAndShortGroupsAndSkips) {
    Scratch s;
    int one[302];
    for (int& v : one) v = 1;
    for (int n : {200, 300}) {
        std::string f = "(I1," + std::to_string(n) + "(1X,I1))";
        // n + 2 ones are one for the I1, n for the group and one left over, which goes to a second
        // line through the group alone.
        EXPECT_EQ(s.written(Format(f), {Item::range(one, n + 2)}), (Lines{"1" + rep(" 1", n), " 1"})) << f;
    }
    EXPECT_EQ(s.written(Format("(I1,(1X),I2)"), {1, 7}), Lines{"1  7"});
    // The 1X closing the group and the 2X after it add up to three blanks before the I3. The
    // restart skips the 2X,I3 until the group has been used up.
    EXPECT_EQ(s.written(Format("(2(I2,1X),2X,I3)"), {1, 2, 3, 4, 5}), (Lines{" 1  2     3", " 4  5"}));
    // Literals stand until the field that has no item.
    EXPECT_EQ(s.written(Format("(3X,'a',2(2X,'b',I1))"), {5, 6, 7}), (Lines{"   a  b5  b6", "  b7  b"}));
    int got[302] = {};
    // The same layout read back: 9, then 299 ones, then 2 as the 300th repetition. The 3 must come
    // from the second line, again through the group.
    s.read("9" + rep(" 1", 299) + " 2\n 3\n", Format("(I1,300(1X,I1))"), {Item::range(got, 302)});
    EXPECT_EQ(got[0], 9);
    EXPECT_EQ(got[299], 1);
    EXPECT_EQ(got[300], 2);
    EXPECT_EQ(got[301], 3);
}

TEST(Writing, TextFields) {
    Scratch s;
    rec::Text<8> w("ABCDEFGH");
    rec::Text<66> tail("short");
    // A field narrower than the text takes its first characters, a wider one sets it to the right,
    // and a bare A has the text's own width. A66 shows that "short" is kept padded with blanks to
    // its 66 characters.
    static const Format f("(A4,1X,A10,1X,A,'|',A66,'|')");
    Lines l = s.written(f, {w, w, w, tail});
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0], "ABCD   ABCDEFGH ABCDEFGH|short" + std::string(61, ' ') + "|");
    // A plain character string can be an item too, with its own length as the width.
    EXPECT_EQ(s.written(Format("(A,I3)"), {"name", 7}), Lines{"name  7"});
}

TEST(Writing, ItemKinds) {
    Scratch s;
    std::int16_t k = -12;
    float f = 2.5f;
    long big = 1234567890123L;
    // Four elements, three of them written: the range must stop before the fourth. The const
    // reference checks that a range can be made from a table that may not be changed.
    tab::Vec<double, 4> g;
    g(1) = 0.25;
    g(2) = 0.4;
    g(3) = 0.7;
    const tab::Vec<double, 4>& cg = g;
    EXPECT_EQ(s.written(Format("(I4,F5.1,I14,3F5.2)"), {k, f, big, Item::range(cg.at(1), 3)}),
              Lines{" -12  2.5 1234567890123 0.25 0.40 0.70"});
    EXPECT_EQ(s.written(Format("(G10.3,I3)"), {7, Item::range(g.at(1), 0)}), Lines{"         7"});
}

// A list of fields alone is written without the walk, and lists with a
// literal are walked: a literal that writes nothing, put after the fields,
// shows both write the same lines, for random lists of integer,
// fixed-point or text fields with skips, repeats and groups laid out, for
// every number of items from none to more than one pass takes, given as
// ranges of any length.
TEST(Writing, ListsOfFieldsAloneAsTheWalkWritesThem) {
    Scratch s;
    std::mt19937 random(20161226);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int ints[40];
    double reals[40];
    rec::Text<5> texts[40];
    for (int i = 0; i < 40; ++i) {
        ints[i] = pick(2000) - 1000;
        reals[i] = (pick(2000000) - 1000000) / 997.0;
        texts[i] = rec::Text<5>(std::string(1 + static_cast<std::size_t>(pick(5)), "abcde"[pick(5)]));
    }
    for (int trial = 0; trial < 300; ++trial) {
        char kind = "IFA"[trial % 3];
        std::string list;
        int pass = 0;
        for (int e = 0, entries = 1 + pick(5); e < entries; ++e) {
            std::string entry = pick(3) == 0 ? std::to_string(1 + pick(3)) + "X," : "";
            int rep = 1 + pick(3);
            entry += std::to_string(rep) + kind;
            // A text field may take its width from its item.
            if (kind != 'A' || pick(3) != 0) entry += std::to_string(1 + pick(8));
            if (kind == 'F') entry += "." + std::to_string(pick(2));
            int group = pick(4) == 0 ? 2 : 1;
            if (group > 1) entry = "2(" + entry + ")";
            list += (list.empty() ? "" : ",") + entry;
            pass += group * rep;
        }
        Format alone("(" + list + ")"), walked("(" + list + ",'')");
        ASSERT_EQ(alone.fieldsAlone().size(), static_cast<std::size_t>(pass)) << list;
        ASSERT_TRUE(walked.fieldsAlone().empty());
        for (int n = 0; n <= pass + 2; ++n) {
            int a = pick(n + 1), b = a + pick(n - a + 1);
            auto write = [&](const Format& f) {
                std::string name = s.fresh();
                rec::Files io;
                io.createNew(1, name);
                if (kind == 'I') io.write(1, f, {Item::range(ints, a), Item::range(ints + a, b - a), Item::range(ints + b, n - b)});
                if (kind == 'F') io.write(1, f, {Item::range(reals, a), Item::range(reals + a, b - a), Item::range(reals + b, n - b)});
                if (kind == 'A') io.write(1, f, {Item::range(texts, a), Item::range(texts + a, b - a), Item::range(texts + b, n - b)});
                io.close(1);
                return Scratch::readAll(name);
            };
            ASSERT_EQ(write(alone), write(walked)) << list << " with " << n << " items";
        }
    }
}

// The same with items of every kind, by reference and by value, in fields
// of every kind, one list written with items of one shape and then of
// another, and back.
TEST(Writing, ListsOfFieldsAloneWithItemsOfEveryKind) {
    Scratch s;
    static const Format alone("(F8.3,1X,F6.1,I5,I7,2X,I4,A6,A,G12.4,D10.3,F9.5,I3)");
    static const Format walked("(F8.3,1X,F6.1,I5,I7,2X,I4,A6,A,G12.4,D10.3,F9.5,I3,'')");
    ASSERT_FALSE(alone.fieldsAlone().empty());
    double d = -12.3456;
    float f = 2.25f;
    std::int16_t h = -321;
    int i = 40000;
    rec::Text<3> three("abc");
    rec::Text<9> nine("ninechars");
    auto write = [&](const Format& fmt, int shape) {
        std::string name = s.fresh();
        {
            rec::Files io;
            io.createNew(1, name);
            for (int round = 0; round < 2; ++round) {
                if (shape == 0) io.write(1, fmt, {d, f, h, 1234567L, i, three, nine, 0.000123, d, 3.14159265, 7});
                if (shape == 1) io.write(1, fmt, {-0.5, 99999.96, i, h, 12, nine, three, 12345.678, 1e-300, -1.0});
                if (shape == 2) io.write(1, fmt, {f, d, h, i, 5, "xy", "longer than six", 2, 0.5, 1e9, 12345});
            }
        }
        return Scratch::readAll(name);
    };
    for (int shape : {0, 1, 0, 2, 1})
        EXPECT_EQ(write(alone, shape), write(walked, shape)) << "shape " << shape;
}

TEST(Writing, MismatchedItemIsAProgramFault) {
    Scratch s;
    // A kind of item that the descriptor cannot take is a fault of the program, hence logic_error
    // and not the Failure used for bad files.
    EXPECT_THROW(s.written(Format("(I5)"), {1.5}), std::logic_error);
    EXPECT_THROW(s.written(Format("(F5.1)"), {1}), std::logic_error);
    EXPECT_THROW(s.written(Format("(I5)"), {"abc"}), std::logic_error);
    // A list without any field could start again for ever without taking the item, so it has to be
    // refused.
    EXPECT_THROW(s.written(Format("('no field')"), {1}), std::logic_error);
}

// Lines of one file written one after another: a line longer than any
// before it, a shorter one after it, a statement that fails after its first
// field, and free layout; no line keeps characters of an earlier one.
TEST(Writing, EachLineHoldsOnlyItsOwnFields) {
    Scratch s;
    std::string name = s.fresh();
    {
        // The inner block ends the life of io before the file is read back by its path.
        rec::Files io;
        io.createNew(1, name);
        io.write(1, Format("(I3,600X,A4)"), {123, "wide"});
        io.write(1, Format("(2X,I2)"), {45});
        io.write(1, Format("(A1000)"), {"x"});
        // The A4 is already laid out when the I5 refuses 1.5. Nothing of that line may reach the
        // file, nor may "abcd" show through in the next one.
        EXPECT_THROW(io.write(1, Format("(A4,I5)"), {"abcd", 1.5}), std::logic_error);
        io.write(1, Format("(I2,3X)"), {7});
        io.writeFree(1, {"n", 8});
        io.write(1, Format("('a',10X)"), {});
    }
    Lines l = testrun::split(Scratch::readAll(name));
    // Seven statements were given and one failed, so six lines remain.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "123" + std::string(600, ' ') + "wide");
    EXPECT_EQ(l[1], "  45");
    EXPECT_EQ(l[2], std::string(999, ' ') + "x");
    EXPECT_EQ(l[3], " 7");
    // Free layout begins with a blank and sets the integer at the right of twelve columns.
    EXPECT_EQ(l[4], " n           8");
    EXPECT_EQ(l[5], "a");
}

// ------------------------------------------------------------ reading

TEST(Reading, TablesOfLinesAndValues) {
    Scratch s;
    // Columns alone divide the fields: in the first case I5 takes "  -1 ", the next five columns
    // are blank and give 0, and I3 takes "1 2", which is 12. In the last case the 9s lie beyond
    // the columns in use and are ignored.
    const struct {
        const char* fmt;
        const char* text;
        std::vector<int> want;
    } ints[] = {
        {"(I5,I5,I3)", "  -1      1 2", {-1, 0, 12}},
        {"(2X,I3,1X,I2)", "xx 42 -7", {42, -7}},
        {"(3I2)", "1", {1, 0, 0}},
        {"(I2/I2/I2)", " 1\n\n 3", {1, 0, 3}},
        {"(16I5)", "    1    2\n    3", {1, 2, 0, 0}},
        {"(I3,2(I2))", "  1 2 3 9\n 4 5 9\n 6", {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : ints) {
        // The fill of -99 would show up any item that the statement left untouched, since missing
        // fields must read as 0.
        std::vector<int> got(c.want.size(), -99);
        s.read(std::string(c.text) + "\n", Format(c.fmt), {Item::range(got.data(), static_cast<int>(got.size()))});
        EXPECT_EQ(got, c.want) << c.fmt;
    }
    // Fields may touch without a blank, as in " 99.999-99.999". For 1PF6.2 the text 1500 is first
    // 15.00 by its implied decimals and then 1.5 by the scale factor.
    const struct {
        const char* fmt;
        const char* text;
        std::vector<double> want;
    } reals[] = {
        {"(3F5.2)", "   12  1.51.5E2", {0.12, 1.5, 150.0}},
        {"(F5.2,F10.5,F10.5)", "   25      0.25        25", {0.25, 0.25, 0.00025}},
        {"(F10.5)", "   5.0E-08", {5e-8}},
        {"(4F7.3)", " 99.999-99.999", {99.999, -99.999, 0.0, 0.0}},
        {"(1PD10.3,0PF6.2)", " 5.000D-08  1.50", {5e-8, 1.5}},
        {"(1PF6.2)", "  1500", {1.5}},
        {"(G15.5)", "    0.10000E-02", {1e-3}},
        {"(8F10.5)", "       1.0       2.0       3.0       4.0       5.0       6.0       7.0       8.0\n       9.0",
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : reals) {
        std::vector<double> got(c.want.size(), -99);
        s.read(std::string(c.text) + "\n", Format(c.fmt), {Item::range(got.data(), static_cast<int>(got.size()))});
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.want[i]) << c.fmt << " item " << i + 1;
    }
}

TEST(Reading, ShortLineReadsAsBlankPadded) {
    Scratch s;
    static const Format arc("(I7,F11.4,I10,I8,3F7.3,F6.3,F7.3,I7)");
    // All start at -1, so a 0 afterwards proves that the field was read as blank and not passed
    // over.
    int hd = -1, obs = -1, code = -1, cmp = -1;
    double jd = -1, m[3] = {-1, -1, -1}, x = -1, dx = -1;
    // 30 columns: the night code has columns 29 and 30 only.
    s.read("  12345 51234.5678   1002003 4\n", arc, {hd, jd, obs, code, Item::range(m, 3), x, dx, cmp});
    EXPECT_EQ(hd, 12345);
    EXPECT_DOUBLE_EQ(jd, 51234.5678);
    EXPECT_EQ(obs, 1002003);
    // The eight columns of this field hold " 4" and then padding. As blanks count for nothing, the
    // value is 4 and not 4000000.
    EXPECT_EQ(code, 4);
    EXPECT_EQ(m[0], 0.0);
    EXPECT_EQ(m[2], 0.0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(dx, 0.0);
    EXPECT_EQ(cmp, 0);
    rec::Text<8> w("XXXXXXXX");
    // The padding reaches text as well: none of the earlier X characters may remain.
    s.read("AB\n", Format("(A8)"), {w});
    EXPECT_EQ(w.view(), "AB      ");
}

TEST(Reading, TextFields) {
    Scratch s;
    rec::Text<12> name("xxxxxxxxxxxx");
    // A bare A takes as many columns as the variable has characters, here 12, and the rest of the
    // line is dropped.
    s.read("abcdefghijklmnopqrst\n", Format("(A)"), {name});
    EXPECT_EQ(name.view(), "abcdefghijkl");
    s.read("\n", Format("(A)"), {name});
    EXPECT_EQ(name.view(), std::string(12, ' '));
    rec::Text<4> a, b;
    // A field wider than its variable keeps the last characters, so A6 into four gives "cdef"; a
    // narrower one is filled up with blanks on the right.
    s.read("abcdefgh\n", Format("(A6,A2)"), {a, b});
    EXPECT_EQ(a.view(), "cdef");
    EXPECT_EQ(b.view(), "gh  ");
}

TEST(Reading, ReversionReadsFurtherLines) {
    Scratch s;
    rec::Text<8> t[10];
    // Ten texts at five to a line use two lines, and the third must stay unread.
    s.read("aaaaaaaabbbbbbbbccccccccddddddddeeeeeeee\nffffffffgggggggghhhhhhhhiiiiiiiijjjjjjjj\nnot read\n",
           Format("(5A8,2X)"), {Item::range(t, 10)});
    EXPECT_EQ(t[4].view(), "eeeeeeee");
    EXPECT_EQ(t[9].view(), "jjjjjjjj");
    double gain[10];
    s.read("       1.0       2.0       3.0       4.0       5.0       6.0       7.0       8.0\n"
           "       9.0      10.0\n",
           Format("(8F10.5)"), {Item::range(gain, 10)});
    EXPECT_EQ(gain[7], 8.0);
    EXPECT_EQ(gain[9], 10.0);
    int a, b, c;
    s.read(" 1 2 3\n 4 5 6\n", Format("(2I2/I2)"), {a, b, c});
    EXPECT_EQ(c, 4);
    // Reversion to the group, with its repeat count, for each further line.
    int w[7];
    s.read("  1 2 3 9\n 4 5 9\n 6\n", Format("(I3,2(I2))"), {Item::range(w, 6)});
    EXPECT_EQ(w[2], 3);
    EXPECT_EQ(w[4], 5);
    EXPECT_EQ(w[5], 6);
    // A group of three lines with the end flag after the third.
    static const Format group("(2(2F8.3,2I2,2I3,/),2F8.3,2I2,2I3,I5)");
    // Each of the three lines gives two reals and four integers, and the last one an end flag
    // besides: six reals and thirteen integers.
    double v[6];
    int n[13];
    s.read(" 100.000   1.234 1 2  7  0\n 101.000   2.345 2 2  0  1\n 102.000   3.456 3 5  0  0    1\n",
           group,
           {v[0], v[1], n[0], n[1], n[2], n[3], v[2], v[3], n[4], n[5], n[6], n[7], v[4], v[5], n[8], n[9], n[10],
            n[11], n[12]});
    EXPECT_EQ(v[4], 102.0);
    EXPECT_EQ(v[5], 3.456);
    EXPECT_EQ(n[7], 1);
    EXPECT_EQ(n[9], 5);
    EXPECT_EQ(n[12], 1);
}

TEST(Reading, EndOfFileBranch) {
    Scratch s;
    std::string name = s.fileOf("  1  2\n  3\n");
    rec::Files io;
    io.openExisting(1, name);
    int a = 0, b = 0, c = -5, d = -5;
    static const Format two("(2I3)");
    EXPECT_TRUE(io.readOrEnd(1, two, {a, b}));
    // The statement needs a second line that is missing: items read keep their values.
    EXPECT_FALSE(io.readOrEnd(1, Format("(2I3/I3)"), {a, b, c}));
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, -5);
    // Before the first line: no item changes.
    EXPECT_FALSE(io.readOrEnd(1, two, {c, d}));
    EXPECT_EQ(c, -5);
    EXPECT_EQ(d, -5);
}

TEST(Reading, FailuresNameFileLineAndCondition) {
    Scratch s;
    std::string name = s.fileOf("   12\n  1.5\n");
    rec::Files io;
    io.openExisting(3, name);
    int k;
    io.read(3, Format("(I5)"), {k});
    // A try block is used because the text of the message matters too: the user has to find the
    // file, the line and the reason in it.
    try {
        io.read(3, Format("(I5)"), {k});
        FAIL();
    } catch (const rec::Failure& e) {
        std::string m = e.what();
        EXPECT_NE(m.find(name), std::string::npos) << m;
        EXPECT_NE(m.find("line 2"), std::string::npos) << m;
        EXPECT_NE(m.find("decimal point"), std::string::npos) << m;
    }
    // The refused line counts as read, so this statement meets the end of the file. read() has no
    // branch for that and fails where readOrEnd() returns false.
    try {
        io.read(3, Format("(I5)"), {k});
        FAIL();
    } catch (const rec::Failure& e) {
        EXPECT_NE(std::string(e.what()).find("end of file"), std::string::npos);
    }
    std::int16_t small;
    // 70000 would fit an int, but the item is a 16-bit integer, which ends at 32767.
    EXPECT_THROW(s.read("70000\n", Format("(I5)"), {small}), rec::Failure);
    float f;
    EXPECT_THROW(s.read("1e39\n", Format("(F5.0)"), {f}), rec::Failure);
    // The second I3 needs a line that the text does not have.
    EXPECT_THROW(s.read("1 2\n", Format("(I3/I3)"), {k, k}), rec::Failure);
}

TEST(Reading, UnusualLinesNeverOverrun) {
    Scratch s;
    std::string bin;
    // Gathers every byte value except the line feed, 255 characters in all, NUL and control
    // characters included.
    for (int c = 0; c < 256; ++c)
        if (c != '\n') bin += static_cast<char>(c);
    static const Format arc("(I7,F11.4,I10,I8,3F7.3,F6.3,F7.3,I7)");
    int i[4];
    double x[6];
    rec::Text<12> t[30];
    EXPECT_THROW(s.read(bin + "\n", arc, {i[0], x[0], i[1], i[2], Item::range(x + 1, 5), i[3]}), rec::Failure);
    // 30 fields of 12 ask for 360 columns of a line of 255. Field 21, counted from 0, begins at
    // character 252 and finds three bytes; those after it are blank.
    s.read(bin, Format("(30A12)"), {Item::range(t, 30)});
    EXPECT_EQ(t[0].view(), bin.substr(0, 12));
    EXPECT_EQ(t[21].view(), bin.substr(252) + std::string(9, ' '));
    EXPECT_EQ(t[29].view(), std::string(12, ' '));
    std::string longLine = rep("1234567890", 1000);
    int a, b;
    // I3 takes columns 1-3 and the skip ends at column 9990, so I5 reads 9991-9995, the digits
    // 12345.
    s.read(longLine + "\n", Format("(I3,9987X,I5)"), {a, b});
    EXPECT_EQ(a, 123);
    EXPECT_EQ(b, 12345);
    // The skip goes past the end of the line of 10000 characters; what lies beyond reads as
    // blanks, hence 0.
    s.read(longLine, Format("(10001X,I5)"), {a});
    EXPECT_EQ(a, 0);
    EXPECT_THROW(s.read(longLine, Format("(I9999)"), {a}), rec::Failure);
    // Free layout: the same lines end in a diagnostic, never past the line.
    std::string name = s.fileOf(bin + "\n" + longLine + "\n" + rep("7 ", 5000));
    rec::Files io;
    io.openExisting(1, name);
    // Each failed statement still uses up its line; otherwise the third could not reach the line
    // of sevens.
    EXPECT_THROW(io.readFree(1, {a}), rec::Failure);
    EXPECT_THROW(io.readFree(1, {a}), rec::Failure);
    int many[5000];
    // The last line has no line end and exactly 5000 values.
    io.readFree(1, {Item::range(many, 5000)});
    EXPECT_EQ(many[4999], 7);
}

// Archive data lines read with their list hold, item by item, what the
// general readers take from each field's columns, the line filled up with
// blanks: lines of every length, fields with blanks inside, signs,
// exponents, decimal points that override d, blank fields, integer, 64-bit
// and 32-bit items; an unreadable field ends the read with the file, the
// line, the field's columns and the condition of the first such field.
TEST(Reading, FieldsAsTheGeneralReadersTakeThem) {
    static const Format arc("(I7,F11.4,I10,I8,3F7.3,F6.3,F7.3,I7)");
    const struct {
        int from, w, d;
        char kind;  // i integer, d 64-bit real, f 32-bit real
    } fields[] = {{0, 7, 0, 'i'},  {7, 11, 4, 'd'}, {18, 10, 0, 'i'}, {28, 8, 0, 'i'}, {36, 7, 3, 'd'},
                  {43, 7, 3, 'd'}, {50, 7, 3, 'd'}, {57, 6, 3, 'f'},  {63, 7, 3, 'f'}, {70, 7, 0, 'i'}};
    std::mt19937_64 random(1102);
    auto one = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // A field of w columns: a number as a program writes it, with blanks
    // in place of some of its characters, or with an exponent, or
    // characters drawn from those of numbers and others.
    auto field = [&](int w, int d, char kind) {
        char buf[64];
        int shape = one(20);
        if (shape >= 2) {
            double v = (one(2) ? 1 : -1) * static_cast<double>(random() % 100000000) / std::pow(10.0, one(9));
            if (kind == 'i') std::snprintf(buf, sizeof buf, "%*lld", w, static_cast<long long>(v));
            else if (shape == 2) std::snprintf(buf, sizeof buf, one(2) ? "%*.*E" : "%*.*e", w, one(3), v);
            else std::snprintf(buf, sizeof buf, "%*.*f", w, one(3) == 0 ? one(6) : d, v);
            std::string f = std::string(buf).substr(0, static_cast<std::size_t>(w));
            if (shape < 8)
                for (char& c : f)
                    if (one(4) == 0) c = ' ';
            return f;
        }
        const char* set = shape == 0 ? " 0123456789.+-eEdD" : " 0123456789.-x,/";
        std::size_t n = std::strlen(set);
        std::string f;
        for (int k = 0; k < w; ++k) f += set[random() % n];
        return f;
    };
    std::vector<std::string> lines;
    std::string text;
    for (int n = 0; n < 4000; ++n) {
        std::string line;
        for (const auto& f : fields) line += field(f.w, f.d, f.kind);
        if (one(3) == 0) line.resize(static_cast<std::size_t>(one(80)));
        lines.push_back(line);
        text += line + "\n";
    }
    Scratch s;
    std::string name = s.fileOf(text);
    rec::Files io;
    io.openExisting(1, name);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string padded = lines[n] + std::string(80, ' ');
        // The items' values as the general readers give them, or the
        // diagnostic of the first field they refuse.
        std::string want, got;
        std::int64_t ints[4] = {};
        double reals[4] = {};
        float singles[2] = {};
        int ni = 0, nd = 0, nf = 0;
        for (const auto& f : fields) {
            std::string col = padded.substr(static_cast<std::size_t>(f.from), static_cast<std::size_t>(f.w));
            try {
                if (f.kind == 'i') {
                    ints[ni] = rec::readInt(col);
                    if (ints[ni] < INT32_MIN || ints[ni] > INT32_MAX)
                        throw rec::FieldError("integer too large for its item");
                    ++ni;
                } else if (f.kind == 'd') {
                    reals[nd++] = rec::readReal(col, f.d, 0);
                } else {
                    singles[nf++] = rec::readReal32(col, f.d, 0);
                }
            } catch (const rec::FieldError& e) {
                want = "file " + name + ", line " + std::to_string(n + 1) + ": columns " + std::to_string(f.from + 1) +
                       "-" + std::to_string(f.from + f.w) + ": " + e.what();
                break;
            }
        }
        int hd, obs, code, cmp;
        double jd, m[3];
        float x, dx;
        try {
            io.read(1, arc, {hd, jd, obs, code, Item::range(m, 3), x, dx, cmp});
        } catch (const rec::Failure& e) {
            got = e.what();
        }
        ASSERT_EQ(got, want) << '"' << lines[n] << '"';
        if (!want.empty()) continue;
        std::int64_t gotInts[] = {hd, obs, code, cmp};
        double gotReals[] = {jd, m[0], m[1], m[2]};
        float gotSingles[] = {x, dx};
        EXPECT_EQ(std::memcmp(gotInts, ints, sizeof ints), 0) << '"' << lines[n] << '"';
        EXPECT_EQ(std::memcmp(gotReals, reals, sizeof reals), 0) << '"' << lines[n] << '"';
        EXPECT_EQ(std::memcmp(gotSingles, singles, sizeof singles), 0) << '"' << lines[n] << '"';
    }
}

TEST(Reading, LineEnds) {
    Scratch s;
    // A carriage return is dropped only directly before the line feed; within "cd\ref" it is an
    // ordinary character. The last line counts although nothing ends it.
    std::string name = s.fileOf("ab\r\ncd\ref\n\r\nlast");
    rec::Files io;
    io.openExisting(1, name);
    rec::Text<6> t;
    static const Format a("(A)");
    const char* want[] = {"ab    ", "cd\ref ", "      ", "last  "};
    for (const char* w : want) {
        io.read(1, a, {t});
        EXPECT_EQ(t.view(), w);
    }
    EXPECT_FALSE(io.readOrEnd(1, a, {t}));
}

// ------------------------------------------------------------ free layout

TEST(FreeLayout, Reading) {
    Scratch s;
    std::string name = s.fileOf("  12, 2.5E1  'ab cd' 7\n\n 8\n3 4 5\n1.5\nx\n");
    rec::Files io;
    io.openExisting(1, name);
    int i = 0, j = 0, k = 0;
    double x = 0, y = -1;
    rec::Text<6> t;
    // Values are divided by blanks or commas, and apostrophes keep the blank inside a text. With
    // one item still open after the 7, reading goes on over the empty line to the 8.
    io.readFree(1, {i, x, t, j, k});
    EXPECT_EQ(i, 12);
    EXPECT_EQ(x, 25.0);
    EXPECT_EQ(t.view(), "ab cd ");
    EXPECT_EQ(j, 7);
    EXPECT_EQ(k, 8);
    io.readFree(1, {i});  // the rest of the line is ignored
    EXPECT_EQ(i, 3);
    EXPECT_THROW(io.readFree(1, {i}), rec::Failure);  // 1.5 into an integer
    EXPECT_THROW(io.readFree(1, {y}), rec::Failure);  // not a number
    EXPECT_FALSE(io.readFreeOrEnd(1, {y}));
    EXPECT_EQ(y, -1);
}

TEST(FreeLayout, ReadingOneLineAlone) {
    Scratch s;
    // Unlike readFree(), this form never goes on to another line: an empty line simply gives the
    // count 0, and the caller learns from the result how many items were reached.
    std::string name = s.fileOf("5 3\n20 12 1999 7\n\n4,,6\nx 1\n");
    rec::Files io;
    io.openExisting(1, name);
    double d = -1;
    int m = -1, y = -1;
    // A line of two values fills two items and leaves the third; the next line is not taken.
    EXPECT_EQ(io.readFreeLine(1, {d, m, y}), 2);
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(y, -1);
    // More values than items: the rest of the line is ignored.
    EXPECT_EQ(io.readFreeLine(1, {d, m, y}), 3);
    EXPECT_EQ(d, 20.0);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(y, 1999);
    EXPECT_EQ(io.readFreeLine(1, {d, m, y}), 0);  // an empty line
    // The count is 3 although y was not set: an item passed over by two commas is still counted.
    EXPECT_EQ(io.readFreeLine(1, {m, y, d}), 3);  // two commas: the item keeps its value
    EXPECT_EQ(m, 4);
    EXPECT_EQ(y, 1999);
    EXPECT_EQ(d, 6.0);
    EXPECT_THROW(io.readFreeLine(1, {d}), rec::Failure);  // not a number
    EXPECT_THROW(io.readFreeLine(1, {d}), rec::Failure);  // the end of the file
}

TEST(FreeLayout, WritingBeginsWithOneBlank) {
    Scratch s;
    std::string name = s.fresh();
    {
        rec::Files io;
        io.createNew(2, name);
        io.writeFree(2, {"Input file with control records?"});
        io.writeFree(2, {"n =", 42});
    }
    Lines l = testrun::split(Scratch::readAll(name));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], " Input file with control records?");
    // The width of the number is left open here: only the text, the last digit and the value read
    // back are checked.
    EXPECT_EQ(l[1].substr(0, 4), " n =");
    EXPECT_EQ(l[1].back(), '2');
    EXPECT_EQ(rec::getInt(l[1].substr(4)), 42);
}

// ------------------------------------------------------------ file operations

class FileOps : public ::testing::Test {
protected:
    // The order of these members matters: name is made by s, so s comes first, and io, declared
    // after both, is destroyed before them.
    Scratch s;
    std::string name = s.fresh();
    rec::Files io;
    rec::Text<8> t;
    static inline const Format a{"(A)"};
    // Reads the file by its path and not through io, so the tests close or rewind it first.
    Lines lines() { return testrun::split(Scratch::readAll(name)); }
    // Writes each text as one line under number 1, which must be open for writing.
    void put(std::initializer_list<const char*> ls) {
        for (const char* l : ls) io.write(1, a, {l});
    }
    // Takes one line from number 1 without its trailing blanks. It keeps at most the eight
    // characters of t, and at the end of the file it throws.
    std::string next() {
        io.read(1, a, {t});
        return t.trimmed();
    }
};

TEST_F(FileOps, RewindAndReadAgain) {
    io.createNew(1, name);
    put({"one", "two"});
    // Rewinding after a write turns the file over to reading, with all the lines written so far.
    io.rewind(1);
    EXPECT_EQ(next(), "one");
    EXPECT_EQ(next(), "two");
    EXPECT_FALSE(io.readOrEnd(1, a, {t}));
    // Having met the end of the file does not block a rewind.
    io.rewind(1);
    EXPECT_EQ(next(), "one");
    EXPECT_EQ(next(), "two");
}

// Lines are handed to the file in large pieces: many lines, a line longer
// than a piece, and lines stepped back over and read between them all
// arrive in their order.
TEST_F(FileOps, ManyAndLongLinesArriveInTheirOrder) {
    io.createNew(1, name);
    Lines want;
    static const Format wide("(A)");
    for (int i = 0; i < 3000; ++i) {
        want.push_back(rep(std::to_string(i % 10), 1 + i % 150));
        if (i == 1700) want.back() = rep("long ", 40000);
        io.write(1, wide, {want.back()});
        if (i % 997 == 0) {
            io.backspace(1);
            io.read(1, a, {t});
            EXPECT_EQ(t.trimmed(), rec::Text<8>(want.back()).trimmed());
        }
    }
    io.close(1);
    EXPECT_EQ(lines(), want);
}

// A return to a position taken: to the one where the file stands, after
// reads, after a step back and after a write.
TEST_F(FileOps, ReturnToAPositionTaken) {
    io.createNew(1, name);
    put({"one", "two", "three"});
    io.rewind(1);
    EXPECT_EQ(next(), "one");
    rec::Mark second = io.mark(1);
    io.restore(1, second);
    EXPECT_EQ(next(), "two");
    io.backspace(1);
    io.restore(1, io.mark(1));
    EXPECT_EQ(next(), "two");
    EXPECT_EQ(io.line(1), 2);
    io.restore(1, second);
    EXPECT_EQ(next(), "two");
    put({"four"});
    io.restore(1, io.mark(1));
    EXPECT_FALSE(io.readOrEnd(1, a, {t}));
    io.restore(1, second);
    EXPECT_EQ(next(), "two");
    EXPECT_EQ(next(), "four");
}

TEST_F(FileOps, RewoundFileIsReadByAnotherNumber) {
    io.createNew(1, name);
    put({"one", "two"});
    io.rewind(1);
    // Number 1 is still connected; the rewind must have brought its lines into the file, where
    // number 2 can see them.
    io.openExisting(2, name);
    io.read(2, a, {t});
    EXPECT_EQ(t.trimmed(), "one");
    io.read(2, a, {t});
    EXPECT_EQ(t.trimmed(), "two");
}

TEST_F(FileOps, StepBackOverLastLineThenWriteAppends) {
    io.createNew(1, name);
    put({"one", "two", "three"});
    // After a write the position is behind the last line, so one step back offers "three" again.
    // Reading it returns to the end, where "four" is appended.
    io.backspace(1);
    EXPECT_EQ(next(), "three");
    put({"four"});
    // After a write, step back lets the last line be read again.
    io.backspace(1);
    EXPECT_EQ(next(), "four");
    io.close(1);
    EXPECT_EQ(lines(), (Lines{"one", "two", "three", "four"}));
}

TEST_F(FileOps, WriteInTheMiddleTruncatesTheRest) {
    io.createNew(1, name);
    put({"one", "two", "three"});
    io.rewind(1);
    EXPECT_EQ(next(), "one");
    // A write makes its line the last of the file: "two" and "three" are gone, as the reads below
    // confirm.
    put({"new"});
    io.backspace(1);
    EXPECT_EQ(next(), "new");
    EXPECT_FALSE(io.readOrEnd(1, a, {t}));
    io.close(1);
    EXPECT_EQ(lines(), (Lines{"one", "new"}));
}

TEST_F(FileOps, EndFile) {
    io.createNew(1, name);
    put({"one", "two", "three"});
    io.rewind(1);
    EXPECT_EQ(next(), "one");
    // The file is cut at the present position, behind "one", without writing a line.
    io.endFile(1);
    io.rewind(1);
    EXPECT_EQ(next(), "one");
    EXPECT_FALSE(io.readOrEnd(1, a, {t}));
    EXPECT_EQ(lines(), Lines{"one"});
}

TEST_F(FileOps, StepBackAfterEndOfFileThenWriteAppends) {
    // Also when the last line has no line end.
    for (const char* text : {"one\ntwo\n", "one\ntwo"}) {
        name = s.fileOf(text);
        io.openEither(1, name);
        EXPECT_EQ(next(), "one");
        EXPECT_EQ(next(), "two");
        EXPECT_FALSE(io.readOrEnd(1, a, {t}));
        // After the end was met, the step goes back over the end alone and not over "two". The
        // write then appends, and supplies the line end that the second text lacks.
        io.backspace(1);
        put({"three"});
        io.close(1);
        EXPECT_EQ(Scratch::readAll(name), "one\ntwo\nthree\n");
    }
}

TEST_F(FileOps, StepBackAfterMultiLineReadAndFreeRead) {
    name = s.fileOf("  1  2\n  3  4\n  5  6\n");
    io.openExisting(1, name);
    int i, j, k;
    io.read(1, Format("(I3/I3)"), {i, j});
    EXPECT_EQ(j, 3);
    io.backspace(1);
    io.readFree(1, {k});
    EXPECT_EQ(k, 3);
    // A free read that left the 4 unused has still taken its whole line, and the step returns to
    // the beginning of it.
    io.backspace(1);
    io.read(1, Format("(2I3)"), {i, j});
    EXPECT_EQ(i, 3);
    EXPECT_EQ(j, 4);
    EXPECT_EQ(io.line(1), 2);
}

TEST_F(FileOps, RepeatedStepBackAndChangesAfterIt) {
    name = s.fileOf("one\ntwo\nthree\n");
    io.openEither(1, name);
    EXPECT_EQ(next(), "one");
    EXPECT_EQ(next(), "two");
    // Twice back: to the first line.
    io.backspace(1);
    // Two steps without a read between them must add up.
    io.backspace(1);
    EXPECT_EQ(next(), "one");
    EXPECT_EQ(io.line(1), 1);
    // Back over a line read again, then end the file there: the line is gone.
    EXPECT_EQ(next(), "two");
    io.backspace(1);
    EXPECT_EQ(next(), "two");
    io.backspace(1);
    // The position is before "two", so the cut takes "two" and "three", and the next read finds
    // the end at once.
    io.endFile(1);
    EXPECT_FALSE(io.readOrEnd(1, a, {t}));
    io.close(1);
    EXPECT_EQ(Scratch::readAll(name), "one\n");
}

// A scan gives the lines and positions that reads give: across the borders
// of its blocks, for a line longer than a block, with every kind of line
// end, and for a last line without one.
TEST_F(FileOps, ScanGivesTheLinesAndPositionsOfReads) {
    std::string text;
    Lines want;
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string l(random() % 90, static_cast<char>('a' + i % 26));
        if (i == 9000) l = rep("long line ", 70000);
        want.push_back(l);
        text += l + (i % 3 == 0 ? "\r\n" : "\n");
    }
    text += "\r\ncd\ref\nlast\r";
    want.insert(want.end(), {"", "cd\ref", "last\r"});
    name = s.fileOf(text);
    io.openExisting(1, name);
    Lines got;
    std::vector<rec::Mark> at;
    EXPECT_FALSE(io.scan(1, [&](std::string_view l, const rec::Mark& m) {
        got.emplace_back(l);
        at.push_back(m);
        return true;
    }));
    EXPECT_EQ(got, want);
    // Each position is the one before the line that a read then gets.
    rec::Text<8> first;
    for (std::size_t i = 0; i < at.size(); i += 997) {
        io.restore(1, at[i]);
        EXPECT_EQ(io.mark(1).line, static_cast<long>(i));
        io.read(1, a, {first});
        EXPECT_EQ(first.trimmed(), rec::Text<8>(want[i].substr(0, 8)).trimmed());
        EXPECT_EQ(io.lastLength(1), want[i].size());
    }
}

TEST_F(FileOps, ScanStopsBeforeALineThatReadsThenGetAndSeesWhatIsWritten) {
    io.createNew(1, name);
    put({"one", "two", "three"});
    io.rewind(1);
    auto upTo = [&](const std::string& stop) {
        return io.scan(1, [&](std::string_view l, const rec::Mark&) { return l != stop; });
    };
    EXPECT_TRUE(upTo("two"));
    EXPECT_EQ(io.line(1), 1);
    EXPECT_EQ(next(), "two");
    EXPECT_EQ(next(), "three");
    // Lines written after a scan are in the file for the next one.
    put({"four", "five"});
    io.rewind(1);
    EXPECT_TRUE(upTo("five"));
    EXPECT_EQ(next(), "five");
    // After a step back the scan starts at the line stepped back over.
    io.backspace(1);
    Lines rest;
    EXPECT_FALSE(io.scan(1, [&](std::string_view l, const rec::Mark&) {
        rest.emplace_back(l);
        return true;
    }));
    EXPECT_EQ(rest, Lines{"five"});
    EXPECT_FALSE(io.readOrEnd(1, a, {t}));
    // A line written over lines scanned before is what the next scan sees.
    io.rewind(1);
    EXPECT_FALSE(upTo(""));
    io.rewind(1);
    EXPECT_EQ(next(), "one");
    put({"new"});
    io.rewind(1);
    rest.clear();
    EXPECT_FALSE(io.scan(1, [&](std::string_view l, const rec::Mark&) {
        rest.emplace_back(l);
        return true;
    }));
    EXPECT_EQ(rest, (Lines{"one", "new"}));
}

TEST_F(FileOps, LengthOfTheLineLastRead) {
    name = s.fileOf("abc   \n\nlonger line\r\n");
    io.openExisting(1, name);
    next();
    // The length is that of the line in the file, trailing blanks included, and not of the trimmed
    // text.
    EXPECT_EQ(io.lastLength(1), 6u);
    next();
    EXPECT_EQ(io.lastLength(1), 0u);
    next();
    // 11 is more than t can hold, so the length does not depend on the item; the carriage return
    // is not counted.
    EXPECT_EQ(io.lastLength(1), 11u);
    io.backspace(1);
    next();
    EXPECT_EQ(io.lastLength(1), 11u);
}

TEST_F(FileOps, OpenConditions) {
    EXPECT_THROW(io.openExisting(1, s.dir.file("missing")), rec::Failure);
    std::string old = s.fileOf("old line\nsecond\n");
    // createNew() must refuse an existing file and leave its content alone.
    EXPECT_THROW(io.createNew(2, old), rec::Failure);
    EXPECT_EQ(Scratch::readAll(old), "old line\nsecond\n");
    // Open either rewrites an existing file from its beginning.
    io.openEither(3, old);
    // One shorter line takes the place of both old ones; nothing of them may remain behind it.
    io.write(3, a, {"new"});
    io.close(3);
    EXPECT_EQ(Scratch::readAll(old), "new\n");
    io.openEither(3, name);
    io.write(3, a, {"made"});
    io.close(3);
    EXPECT_EQ(lines(), Lines{"made"});
    // Trailing blanks do not belong to a name; a file read cannot be written.
    rec::Text<40> padded(name);
    io.openExisting(4, padded.view());
    io.read(4, a, {t});
    EXPECT_EQ(t.trimmed(), "made");
    EXPECT_THROW(io.read(4, a, {t}), rec::Failure);
    // A failed read at the end leaves the number usable, and a rewind starts it afresh.
    io.rewind(4);
    io.read(4, a, {t});
    EXPECT_EQ(t.trimmed(), "made");
    EXPECT_THROW(io.write(4, a, {"x"}), rec::Failure);
    // Number 9 was never opened, which is a Failure; number 100 is outside the range of numbers
    // and counts as a program fault.
    EXPECT_THROW(io.rewind(9), rec::Failure);
    EXPECT_THROW(io.openExisting(100, name), std::logic_error);
}

TEST_F(FileOps, NameWithANulIsRefusedBeforeAnyFileIsTouched) {
    // The system would end the name at the NUL and open the file before it.
    std::string old = s.fileOf("kept\n");
    // The NUL is added as a counted string, because one inside a plain literal would end the text
    // there.
    std::string withNul = old + std::string(1, '\0') + "x";
    // All three ways of opening go through the same check, called by member pointer.
    for (auto open : {&rec::Files::openEither, &rec::Files::createNew, &rec::Files::openExisting}) {
        try {
            (io.*open)(2, withNul);
            ADD_FAILURE() << "opened";
        } catch (const rec::Failure& e) {
            EXPECT_NE(std::string(e.what()).find("the name holds a NUL character"), std::string::npos) << e.what();
        }
        // openEither() would have emptied the file had it got as far as opening it.
        EXPECT_EQ(Scratch::readAll(old), "kept\n");
    }
}

TEST_F(FileOps, AnInputOfTheRunIsNeverOpenedForWriting) {
    std::string in = s.fileOf("input\n");
    // The same file by another spelling, dir/./leaf, so that comparing the names as text would not
    // find it.
    std::string other = in.substr(0, in.rfind('/')) + "/./" + in.substr(in.rfind('/') + 1);
    io.openExisting(1, in);
    EXPECT_THROW(io.openEither(2, other), rec::Failure);  // connected as number 1
    io.close(1);
    // Closing does not lift the protection: the run remembers which files it has read as inputs.
    EXPECT_THROW(io.openEither(2, other), rec::Failure);  // read by this run
    EXPECT_EQ(Scratch::readAll(in), "input\n");
    // A file the run wrote itself may be written again after it is read.
    io.openEither(3, name);
    io.write(3, a, {"made"});
    io.close(3);
    io.openExisting(4, name);
    io.close(4);
    // This file was read under number 4 as well, but the run had made it itself, so it may be
    // rewritten.
    io.openEither(3, name);
    io.write(3, a, {"again"});
    io.close(3);
    EXPECT_EQ(lines(), Lines{"again"});
}

TEST_F(FileOps, TwoNamesOfOneFile) {
    std::string old = s.fileOf("x\n");
    // Splits the path at its last slash, to build a second spelling of the same file.
    std::string dir = old.substr(0, old.rfind('/')), leaf = old.substr(old.rfind('/') + 1);
    EXPECT_TRUE(rec::sameFile(old, old + "   "));
    EXPECT_TRUE(rec::sameFile(old, dir + "/./" + leaf));
    EXPECT_FALSE(rec::sameFile(old, name));                      // not created yet
    EXPECT_FALSE(rec::sameFile(old, old + std::string(1, '\0')));  // not a name of any file
    // No file exists under this name yet; equal names count as the same file even so.
    EXPECT_TRUE(rec::sameFile(name, name));
}

// ------------------------------------------------------------ console and binding

class Console : public ::testing::Test {
protected:
    Scratch s;
    // Stays null until answers() is called, which must happen before a Files is built, since the
    // constructor is given the pointer as it then stands.
    std::FILE* in = nullptr;
    std::FILE* out = std::tmpfile();
    // Puts the text into a scratch file and opens it as the console's input, as if it had been
    // typed.
    void answers(const std::string& text) {
        in = std::fopen(s.fileOf(text).c_str(), "r");
    }
    // Returns everything shown on the console so far: the buffer is flushed first and the stream
    // read from its beginning.
    std::string shown() {
        std::fflush(out);
        std::rewind(out);
        std::string t;
        // An int, so that EOF stays distinct from every character.
        int c;
        while ((c = std::fgetc(out)) != EOF) t += static_cast<char>(c);
        return t;
    }
    // The fixture closes both streams itself, so a Files built on them must leave them open.
    ~Console() override {
        if (in) std::fclose(in);
        std::fclose(out);
    }
};

TEST_F(Console, NumbersFiveAndSix) {
    answers("data.txt\n 3 4\n");
    // No arguments are given; 5 and 6 work without being opened because they belong to the
    // console.
    rec::Files io(0, nullptr, in, out);
    rec::Text<12> f;
    io.writeFree(6, {"File?"});
    io.read(5, Format("(A)"), {f});
    int i, j;
    io.readFree(5, {i, j});
    // The text fills its twelve columns, four of them blank, and the I3 adds "  7".
    io.write(6, Format("(A,I3)"), {f, i + j});
    EXPECT_EQ(shown(), " File?\ndata.txt      7\n");
    EXPECT_THROW(io.read(5, Format("(A)"), {f}), rec::Failure);
}

TEST_F(Console, FileConnectedToFiveAndClosedReturnsToConsole) {
    answers("typed\n");
    std::string ctl = s.fileOf("from file\n");
    rec::Files io(0, nullptr, in, out);
    rec::Text<12> f;
    // While the file is connected, number 5 reads from it and the typed line waits; after close()
    // that line is still there.
    io.openExisting(5, ctl);
    io.read(5, Format("(A)"), {f});
    EXPECT_EQ(f.trimmed(), "from file");
    io.close(5);
    io.read(5, Format("(A)"), {f});
    EXPECT_EQ(f.trimmed(), "typed");
}

TEST_F(Console, UnopenedNumbersBindToArgumentsThenPrompt) {
    std::string deck = s.fileOf("  1\n");
    std::string night = s.dir.file("night");
    std::string ctl = s.dir.file("ctl");
    std::string table = s.fileOf("  5\n");
    std::string blank = "   ";
    answers(ctl + "\n" + table + "   \n");
    // argv holds pointers into these strings, so they are kept in variables that outlive io.
    char* argv[] = {const_cast<char*>("prog"), deck.data(), night.data(), blank.data()};
    rec::Files io(4, argv, in, out);
    int k;
    // Arguments are given out in the order in which numbers are first used, not by the numbers: 2
    // takes the first and 7 the second.
    io.read(2, Format("(I3)"), {k});
    EXPECT_EQ(k, 1);
    io.write(7, Format("(I3)"), {7});
    io.write(3, Format("(I3)"), {3});  // blank argument: asked on the console
    io.read(1, Format("(I3)"), {k});   // no argument left
    // The answer was typed with three trailing blanks, which do not belong to the file name.
    EXPECT_EQ(k, 5);
    EXPECT_EQ(shown(),
              "File name missing or blank - please enter file name\nUNIT 3\n"
              "File name missing or blank - please enter file name\nUNIT 1\n");
    EXPECT_EQ(io.name(3), ctl);
    // Closed before the check, so that the lines are in the files when they are read by path.
    io.close(3);
    io.close(7);
    EXPECT_EQ(Scratch::readAll(night), "  7\n");
    EXPECT_EQ(Scratch::readAll(ctl), "  3\n");
    // No answer left: the program ends with a diagnostic.
    EXPECT_THROW(io.read(4, Format("(I3)"), {k}), rec::Failure);
}

}  // namespace
