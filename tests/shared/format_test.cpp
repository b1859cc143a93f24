// Field conversions and the parsing of edit-descriptor lists.  Expected
// output strings were taken from gfortran for the same edit descriptors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "format.h"
#include "scratch.h"

namespace {

struct IntCase {
    const char* field;
    long long value;
};

TEST(FieldReading, Integers) {
    // Blanks within a field are passed over, so "1 2" reads as 12 and " 4 2 0" as 420. A field
    // with no digit at all, be it empty, blank or a lone minus sign, reads as 0.
    const IntCase cases[] = {
        {"  -1 ", -1}, {"     ", 0}, {"1 2", 12}, {"", 0}, {"+7", 7}, {"   -", 0},
        {" 4 2 0", 420}, {"-2147483648", -2147483648LL},
    };
    for (const auto& c : cases) EXPECT_EQ(rec::getInt(c.field), c.value) << '"' << c.field << '"';
}

// d is the count of implied decimals, which applies only where the text has no point of its own:
// "25" with d = 5 is 0.00025, but "0.25" with d = 5 stays 0.25.
struct RealCase {
    const char* field;
    int d;
    double value;
};

TEST(FieldReading, Reals) {
    // An exponent may stand without its letter, so "1.5+2" is 150. Implied decimals and exponent
    // work together: "15d1" with d = 1 is 1.5 x 10 = 15, and "1e3" with d = 2 is 0.01 x 1000 = 10.
    // A value too small for a double, 2e-400, becomes 0 and is not refused.
    const RealCase cases[] = {
        {"   12", 2, 0.12},    {"  1.5", 2, 1.5},      {"1.5E2", 2, 150.0},   {"25", 2, 0.25},
        {"0.25", 5, 0.25},     {"25", 5, 0.00025},     {"5.0E-08", 5, 5e-8},  {"1.5+2", 2, 150.0},
        {"1.5-2", 2, 0.015},   {"15d1", 1, 15.0},      {"-1 . 5", 3, -1.5},   {"     ", 3, 0.0},
        {"-", 2, 0.0},         {".5", 0, 0.5},         {"5.", 3, 5.0},        {"2e-400", 0, 0.0},
        {"-12345", 4, -1.2345}, {"1e3", 2, 10.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rec::getReal(c.field, c.d, 0), c.value) << '"' << c.field << "\" d=" << c.d;
}

TEST(FieldReading, ScaleFactorDividesValuesWithoutExponent) {
    // On input a scale factor of 1 divides by ten, 15.0 giving 1.5; a field with an exponent is
    // left as it stands.
    EXPECT_DOUBLE_EQ(rec::getReal("15.0", 1, 1), 1.5);
    EXPECT_DOUBLE_EQ(rec::getReal("1.5E2", 1, 1), 150.0);
}

TEST(FieldReading, Refused) {
    const char* ints[] = {"1.5", "1e3", "12a", "--1", "1-", "1d2", "99999999999999", "\x01"};
    for (const char* f : ints) EXPECT_THROW(rec::getInt(f), rec::FieldError) << f;
    // Too large is an error here, while too small reads as 0. A point needs at least one digit
    // beside it, so "." and "+." are refused although a lone "-" passes as 0.
    const char* reals[] = {"1.2.3", "abc", "1E", "1E+", "--1", "1e99999", "1e400", "1.5x", ".", "+.", "E5", "1,5"};
    for (const char* f : reals) EXPECT_THROW(rec::getReal(f, 2, 0), rec::FieldError) << f;
    // 1e39 is an ordinary double but exceeds the largest 32-bit real, about 3.4e38.
    EXPECT_THROW(rec::getReal32("1e39", 0, 0), rec::FieldError);
}

TEST(FieldReading, SingleRangeIsToldByTheValue) {
    // 50 digits with two implied decimals are too large for a 32-bit real;
    // a digit 51 places after the point is below its range and reads as 0.
    EXPECT_THROW(rec::getReal32(std::string(50, '1'), 2, 0), rec::FieldError);
    EXPECT_EQ(rec::getReal32("0." + std::string(50, '0') + "1", 0, 0), 0.0f);
    EXPECT_EQ(rec::getReal32("1e-50", 0, 0), 0.0f);
    // Thirty-one digits are accepted, since 1e30 is in range: the value decides, not the length of
    // the text.
    EXPECT_FLOAT_EQ(rec::getReal32("1" + std::string(30, '0'), 0, 0), 1e30f);
}

TEST(FieldReading, LongFieldsAreRefusedNotOverrun) {
    // Far more digits than either type can hold must end in a FieldError.
    std::string digits(5000, '7');
    EXPECT_THROW(rec::getInt(digits), rec::FieldError);
    EXPECT_THROW(rec::getReal(digits, 2, 0), rec::FieldError);
    // Length alone is no ground for refusal: 5000 leading blanks count for nothing and the value
    // is 42.
    EXPECT_EQ(rec::getInt(std::string(5000, ' ') + "42"), 42);
}

// A random numeric field and, where it holds a plain number, its value as
// the decimal text an independent reader takes: blanks around and inside
// it, signs, decimal points or d implied, exponents, many digits and
// decimals, blank fields, and now and then a character that is not allowed.
struct RandomField {
    std::string text;
    std::string decimal;  // "-1234e-3"; empty where the field has an exponent or a fault
};

RandomField randomField(std::mt19937_64& random, int d) {
    auto one = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    RandomField f;
    bool plain = true;
    std::string sign, digits;
    int decimals = 0;
    bool point = false;
    auto blanksInside = [&] {
        if (one(12) == 0) f.text += ' ';
    };
    f.text.append(static_cast<std::size_t>(one(5)), ' ');
    if (one(3) == 0) {
        sign = one(2) ? "-" : "+";
        f.text += sign;
        blanksInside();
    }
    // Up to 17 integer digits, at times with leading zeros.
    for (int k = one(4) == 0 ? one(18) : one(6); k > 0; --k) {
        char c = static_cast<char>('0' + one(10));
        f.text += c;
        digits += c;
        blanksInside();
    }
    if (one(4) != 0) {
        point = true;
        f.text += '.';
        for (int k = one(5) == 0 ? one(26) : one(6); k > 0; --k) {
            char c = static_cast<char>('0' + one(10));
            f.text += c;
            digits += c;
            ++decimals;
            blanksInside();
        }
    }
    if (one(8) == 0) {
        plain = false;
        const char* letters[] = {"E", "e", "D", "d", "+", "-", "E-", "D+"};
        f.text += letters[one(8)];
        for (int k = one(4); k > 0; --k) f.text += static_cast<char>('0' + one(10));
    }
    f.text.append(static_cast<std::size_t>(one(5)), ' ');
    if (one(25) == 0) {
        plain = false;
        const char bad[] = "x.,+-eE\t/*";
        f.text.insert(static_cast<std::size_t>(one(static_cast<int>(f.text.size()) + 1)), 1, bad[one(10)]);
    }
    if (plain && !digits.empty())
        f.decimal = (sign == "-" ? "-" : "") + digits + "e-" + std::to_string(point ? decimals : d);
    return f;
}

template <typename T>
bool sameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What a reader gives: the bits of its value, or the condition of its fault.
template <typename Read>
std::string outcome(Read read) {
    try {
        auto v = read();
        std::string bits(sizeof v, '\0');
        std::memcpy(bits.data(), &v, sizeof v);
        return bits;
    } catch (const rec::FieldError& e) {
        return std::string("refused: ") + e.what();
    }
}

// The inline readers of the usual field against the general readers, which
// take every field, and against strtod and strtof on the field's decimal
// text: the same bits for every value, the same condition for every fault.
TEST(FieldReading, UsualFieldsReadInlineAsTheGeneralReadersReadThem) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 100000; ++i) {
        int d = static_cast<int>(random() % 12);
        int scale = random() % 8 == 0 ? static_cast<int>(random() % 5) - 2 : 0;
        RandomField f = randomField(random, d);
        const std::string& t = f.text;
        ASSERT_EQ(outcome([&] { return rec::getInt(t); }), outcome([&] { return rec::readInt(t); })) << '"' << t << '"';
        ASSERT_EQ(outcome([&] { return rec::getReal(t, d, scale); }),
                  outcome([&] { return rec::readReal(t, d, scale); }))
            << '"' << t << "\" d=" << d << " scale=" << scale;
        ASSERT_EQ(outcome([&] { return rec::getReal32(t, d, scale); }),
                  outcome([&] { return rec::readReal32(t, d, scale); }))
            << '"' << t << "\" d=" << d << " scale=" << scale;
        if (f.decimal.empty() || scale != 0) continue;
        double want = std::strtod(f.decimal.c_str(), nullptr);
        float want32 = std::strtof(f.decimal.c_str(), nullptr);
        ASSERT_TRUE(sameBits(rec::getReal(t, d, 0), want)) << '"' << t << "\" d=" << d << " " << f.decimal;
        ASSERT_TRUE(sameBits(rec::getReal32(t, d, 0), want32)) << '"' << t << "\" d=" << d << " " << f.decimal;
    }
}

// The fields at the edges of the inline reader: the largest mantissas and
// most decimals that one division rounds exactly, one beyond them, values
// halfway between two floats, digits that overflow 64 bits to a small
// number, negative zero and lone signs.
TEST(FieldReading, EdgesOfTheInlineReader) {
    const struct {
        const char* field;
        int d;
    } cases[] = {
        {"9007199254740991", 0},     {"9007199254740992", 0},         {"9007199254740993", 0},
        {"900719925474099.3", 5},    {"1.0000000000000000000001", 0}, {"1.000000000000000000001", 0},
        {"12345", 22},               {"12345", 23},                   {"16777215", 0},
        {"16777216", 0},             {"16777217", 0},                 {"1677721.7", 3},
        {"33554433", 0},             {"3.3554433", 0},                {"0.1000000000", 0},
        {"0.10000000000", 0},        {"-0.000", 3},                   {"-0", 0},
        {"-", 2},                    {"+", 2},                        {"- 1.5", 2},
        {"0000000000000000000001.5", 0}, {"99999999999", 0},         {"0099999999999", 0},
        {"999999999999", 0},         {"18446744073709551621", 0},     {"1844674407370955162.1", 3},
    };
    for (const auto& c : cases) {
        std::string t = c.field;
        EXPECT_EQ(outcome([&] { return rec::getInt(t); }), outcome([&] { return rec::readInt(t); })) << t;
        EXPECT_EQ(outcome([&] { return rec::getReal(t, c.d, 0); }), outcome([&] { return rec::readReal(t, c.d, 0); }))
            << t << " d=" << c.d;
        EXPECT_EQ(outcome([&] { return rec::getReal32(t, c.d, 0); }),
                  outcome([&] { return rec::readReal32(t, c.d, 0); }))
            << t << " d=" << c.d;
    }
    // Every count of decimals up to and beyond the exact powers of ten, written
    // or implied, for mantissas from one digit to the largest exact ones.
    std::mt19937_64 random(7);
    for (int k = 0; k <= 26; ++k)
        for (int i = 0; i < 400; ++i) {
            std::uint64_t m = i < 4 ? std::uint64_t{1} << (i < 2 ? 53 : 24) : random() >> (11 + random() % 50);
            std::string digits = std::to_string(m - (i % 2));
            // The digits with their point k places from the right.
            int zeros = std::max(0, k + 1 - static_cast<int>(digits.size()));
            std::string written = std::string(static_cast<std::size_t>(zeros), '0') + digits;
            written.insert(written.size() - static_cast<std::size_t>(k), ".");
            for (const std::string& t : {digits, written}) {
                ASSERT_EQ(outcome([&] { return rec::getReal(t, k, 0); }),
                          outcome([&] { return rec::readReal(t, k, 0); }))
                    << t << " d=" << k;
                ASSERT_EQ(outcome([&] { return rec::getReal32(t, k, 0); }),
                          outcome([&] { return rec::readReal32(t, k, 0); }))
                    << t << " d=" << k;
            }
        }
    EXPECT_TRUE(std::signbit(rec::getReal("-0.000", 3, 0)));
    EXPECT_FALSE(std::signbit(rec::getReal("   - ", 3, 0)));
    EXPECT_EQ(rec::getReal32("16777217", 0, 0), 16777216.0f);
    EXPECT_EQ(rec::getReal("9007199254740993", 0, 0), 9007199254740992.0);
}

// Shared by the F, D and G tables: w is the whole width of the field, d its decimals or
// significant digits, and text the exact columns expected.
struct OutCase {
    int w, d;
    double v;
    const char* text;
};

// Starts from an empty string, so what comes back is the one field and nothing else; most cases
// leave the scale factor at 0.
std::string fixed(int w, int d, double v, int scale = 0) {
    std::string s;
    rec::putFixed(s, w, d, v, scale);
    return s;
}

TEST(FieldWriting, FixedPoint) {
    // A value that does not fit fills the field with asterisks, but first the zero before the
    // point is given up: 0.5 in F4.3 is ".500", while -0.5 needs five columns. The sign survives
    // rounding to zero, as in "-0.000". With d = 0 the zero has to stay, so 0.4 needs two columns.
    const OutCase cases[] = {
        {7, 3, 99.999, " 99.999"}, {6, 3, 1000.0, "******"}, {6, 3, -0.5, "-0.500"},
        {4, 3, 0.5, ".500"},       {4, 3, -0.5, "****"},     {5, 3, -0.5, "-.500"},
        {5, 0, 21.0, "  21."},     {6, 3, -0.0001, "-0.000"}, {5, 1, -0.04, " -0.0"},
        {2, 1, 0.04, ".0"},        {1, 0, 0.4, "*"},         {2, 0, 0.4, "0."},
        // Ties are rounded to even on the binary value.
        {5, 2, 0.125, " 0.12"},    {5, 2, 0.375, " 0.38"},   {3, 0, 2.5, " 2."},
        {3, 0, 0.5, " 0."},        {3, 0, 1.5, " 2."},       {5, 1, 0.25, "  0.2"},
        {5, 1, 0.35, "  0.3"},     {11, 4, 51234.56785, " 51234.5678"},
        {7, 3, 1.0005, "  1.000"},   {7, 3, 2.0625, "  2.062"},   {7, 3, 2.0675, "  2.067"},
    };
    for (const auto& c : cases) EXPECT_EQ(fixed(c.w, c.d, c.v), c.text) << "F" << c.w << "." << c.d << " " << c.v;
}

// Against the C library's printf, which rounds the exact binary value: values
// of every size from subnormal to above 10^13, ties of every decimal count,
// values just beside ties, negative values and zeros; in fields wide enough,
// exactly wide enough and one column short.
TEST(FieldWriting, FixedPointAgreesWithPrintf) {
    // 4503599627370495.5 is 2^52 - 0.5; from 2^52 upwards a double has no fraction left, so this
    // is the largest possible tie at d = 0.
    std::vector<double> values = {0.0, -0.0, 5e-324, 1e-300, 1e-6, 0.00005, 0.0005, 9.9999999e12, 1e13, 1.5e13,
                                  4503599627370495.5, 123456789.123456789};
    for (int d = 0; d <= 6; ++d)
        for (long k = 0; k < 2000; ++k) {
            // An odd number over a power of two is exact in binary and its decimals end in 5: d =
            // 0 and k = 0 give 0.25, halfway between 0.2 and 0.3. Its two neighbours must round
            // down and up, whatever the tie does.
            double tie = (static_cast<double>(k) + 0.5) / std::pow(2.0, d + 1);
            values.insert(values.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)});
        }
    std::mt19937_64 random(20161226);
    for (int i = 0; i < 20000; ++i) {
        double mantissa = std::uniform_real_distribution<double>(1.0, 10.0)(random);
        // The powers run from -6 to 13. The remainder is cast to int before 6 is taken off, since
        // an unsigned difference would wrap round.
        values.push_back(mantissa * std::pow(10.0, static_cast<int>(random() % 20) - 6));
    }
    for (double v : values)
        for (double sv : {v, -v})
            for (int d = 0; d <= 6; ++d) {
                char buf[512];
                // F with no decimals still writes the point, which printf leaves out, so the
                // format adds it.
                std::snprintf(buf, sizeof buf, d == 0 ? "%.*f." : "%.*f", d, sv);
                std::string want = buf;
                int n = static_cast<int>(want.size());
                ASSERT_EQ(fixed(n + 2, d, sv), "  " + want) << "F" << n + 2 << "." << d << " " << sv;
                ASSERT_EQ(fixed(n, d, sv), want) << "F" << n << "." << d << " " << sv;
                // One column short: only a zero before the point can go.
                std::size_t zero = want[0] == '-' ? 1 : 0;
                // With d > 0, "0.50" shrinks to ".50" and "-0.50" to "-.50"; everything else,
                // including "0." at d = 0, turns into n - 1 asterisks.
                std::string shorter = d > 0 && want.compare(zero, 2, "0.") == 0
                                          ? want.substr(0, zero) + want.substr(zero + 1)
                                          : std::string(static_cast<std::size_t>(n - 1), '*');
                ASSERT_EQ(fixed(n - 1, d, sv), shorter) << "F" << n - 1 << "." << d << " " << sv;
            }
}

// On output the factor multiplies, the reverse of reading: 1.5 is shown as 15.000.
TEST(FieldWriting, FixedPointAfterScaleFactorShowsTenfold) { EXPECT_EQ(fixed(8, 3, 1.5, 1), "  15.000"); }

// A finite value is never written as an infinity or a NaN: scaled beyond the
// range of a double it has no room in any field, and zero stays zero.
TEST(FieldWriting, FixedPointScaledBeyondTheRangeOfADouble) {
    EXPECT_EQ(fixed(6, 2, 4.4417230418223243e+291, 30), "******");
    EXPECT_EQ(fixed(9, 2, -1e300, 100), "*********");
    // Ten to the 400th is no double; multiplying zero by an infinity would give a NaN.
    EXPECT_EQ(fixed(6, 2, 0.0, 400), "  0.00");
    // The scaled value, 1e100, is itself within range and only too wide for six columns, though
    // the factor alone is beyond a double.
    EXPECT_EQ(fixed(6, 2, 1e-300, 400), "******");
}

TEST(FieldWriting, Exponent) {
    // Rounding may carry into the exponent: 9.9996e5 would be 10.000D+05 and is written 1.000D+06.
    // An exponent of three digits takes the place of the letter, as in 1.000+100.
    const OutCase cases[] = {
        {10, 3, 5e-8, " 5.000D-08"},    {10, 3, 0.0, " 0.000D+00"},   {10, 3, -0.0, "-0.000D+00"},
        {10, 3, 9.9996e5, " 1.000D+06"}, {10, 3, -1.23456e10, "-1.235D+10"}, {9, 3, -1.5, "*********"},
        {10, 3, 1e100, " 1.000+100"},   {10, 3, 1.5e-200, " 1.500-200"}, {10, 3, 1234.5, " 1.234D+03"},
    };
    for (const auto& c : cases) {
        std::string s;
        rec::putExp(s, c.w, c.d, c.v, 1, 'D');
        EXPECT_EQ(s, c.text) << "1PD" << c.w << "." << c.d << " " << c.v;
    }
    std::string s;
    // Without a scale factor the first significant digit stands after the point, so the exponent
    // is one higher than with 1P.
    rec::putExp(s, 10, 3, 5e-8, 0, 'D');
    EXPECT_EQ(s, " 0.500D-07");
}

TEST(FieldWriting, General) {
    // The rounded value chooses the layout. From 0.1 up to below 10^d it is fixed point with d
    // significant digits and four blanks, otherwise it has an exponent: 0.09999996 rounds to
    // 0.10000 and stays fixed, 0.09999949 becomes 0.99999E-01, and 99999.5 rounds up to
    // 0.10000E+06.
    const OutCase cases[] = {
        {15, 5, 0.1, "    0.10000    "},        {15, 5, 0.09999996, "    0.10000    "},
        {15, 5, 0.099999949, "    0.10000    "}, {15, 5, 0.09999949, "    0.99999E-01"},
        {15, 5, 99999.4, "     99999.    "},    {15, 5, 99999.5, "    0.10000E+06"},
        {15, 5, 99998.5, "     99998.    "},    {15, 5, 1e5, "    0.10000E+06"},
        {15, 5, 0.0, "     0.0000    "},      {15, 5, -0.1, "   -0.10000    "},
        {15, 5, 12345.678, "     12346.    "},  {15, 5, 1.0, "     1.0000    "},
        {15, 5, 1e-3, "    0.10000E-02"},     {15, 5, -99999.5, "   -0.10000E+06"},
        {15, 5, 9.99995, "     10.000    "},    {15, 5, 1e100, "    0.10000+101"},
        {15, 5, 1.5e-200, "    0.15000-199"},  {15, 5, 1234.5, "     1234.5    "},
        {15, 8, 12345678.5, "  12345678.    "}, {15, 8, 99999999.5, " 0.10000000E+09"},
        {15, 8, 0.099999999, " 0.99999999E-01"}, {15, 8, 2451545.123456, "  2451545.1    "},
        {5, 1, 1.0, "*****"},                 {4, 1, 1.0, "****"},
        {10, 3, -0.0, " -0.00    "},
        {15, 5, std::numeric_limits<double>::infinity(), "       Infinity"},
    };
    for (const auto& c : cases) {
        std::string s;
        rec::putGeneral(s, c.w, c.d, c.v, 0);
        EXPECT_EQ(s, c.text) << "G" << c.w << "." << c.d << " " << c.v;
    }
}

TEST(FieldWriting, Integers) {
    const struct {
        int w;
        long long v;
        const char* text;
    } cases[] = {{5, -1, "   -1"}, {3, 999, "999"}, {3, 1000, "***"}, {2, -10, "**"}, {7, 0, "      0"}};
    for (const auto& c : cases) {
        std::string s;
        rec::putInt(s, c.w, c.v);
        EXPECT_EQ(s, c.text);
    }
}

// Against printf: every width from 1 to 21 for values of every digit count,
// the values beside each power of ten, the extremes and random values.
TEST(FieldWriting, IntegersAgreeWithPrintf) {
    std::vector<std::int64_t> values = {0, std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min()};
    // The test stands before the next multiplication: the loop ends at 10^18, because ten times
    // that would overflow.
    for (std::int64_t p = 1;; p *= 10) {
        values.insert(values.end(), {p - 1, p, p + 1});
        if (p > std::numeric_limits<std::int64_t>::max() / 10) break;
    }
    std::mt19937_64 random(20161226);
    // The random shift of 0 to 63 bits spreads the values over all lengths; unshifted numbers
    // would nearly all have 18 digits or more.
    for (int i = 0; i < 20000; ++i) values.push_back(static_cast<std::int64_t>(random() >> (random() % 64)));
    // Each value is tried with both signs, except the minimum, whose negation does not fit into 64
    // bits.
    for (std::int64_t v : values)
        for (std::int64_t sv : {v, v == std::numeric_limits<std::int64_t>::min() ? v : -v})
            for (int w = 1; w <= 21; ++w) {
                char buf[64];
                // printf widens a field that is too narrow, so a returned length above w marks the
                // cases where asterisks are due.
                int n = std::snprintf(buf, sizeof buf, "%*lld", w, static_cast<long long>(sv));
                std::string want = n > w ? std::string(static_cast<std::size_t>(w), '*') : std::string(buf);
                // The mark already in the string must survive, which shows that putInt appends.
                std::string s = "<";
                rec::putInt(s, w, sv);
                ASSERT_EQ(s, "<" + want) << "I" << w << " " << sv;
            }
}

// Whether a value fits an I field is what the field shows: its digits, or
// asterisks; every width from 0 to 21, the values beside each power of ten.
TEST(FieldWriting, FitsIntegerTellsWhetherTheIFieldHoldsTheValue) {
    std::vector<std::int64_t> values = {0, std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t p = 1;; p *= 10) {
        // Both signs are needed because the minus takes a column: 999 fits I3, -999 does not.
        values.insert(values.end(), {p - 1, p, p + 1, -p + 1, -p, -p - 1});
        if (p > std::numeric_limits<std::int64_t>::max() / 10) break;
    }
    for (std::int64_t v : values)
        for (int w = 0; w <= 21; ++w) {
            std::string s;
            rec::putInt(s, w, v);
            // A field of width 0 can show no digit, so it counts as not fitting even without
            // asterisks.
            bool shown = w > 0 && s.find('*') == std::string::npos;
            ASSERT_EQ(rec::fitsInteger(v, w), shown) << "I" << w << " " << v;
        }
}

// An F field holds the values that it writes without asterisks: edge
// cases, fields wider than the usual ones, and random values of every size
// in fields of decimals and at least two columns before them, as the field
// writes them.
TEST(FieldWriting, FitsFixedTellsWhetherTheFFieldHoldsTheValue) {
    const struct {
        int w, d;
        double v;
        bool fits;
    } cases[] = {{7, 3, 999.999, true},   {7, 3, 1000.0, false},  {7, 3, -99.999, true},  {7, 3, -100.0, false},
                 {6, 3, 1.2, true},       {5, 0, 9999.0, true},   {5, 0, 10000.0, false}, {80, 3, 1e70, true},
                 {80, 3, -1e74, true},    {80, 3, 1e76, false},   {7, 3, NAN, false},     {7, 3, INFINITY, false}};
    for (const auto& c : cases) EXPECT_EQ(rec::fitsFixed(c.v, c.w, c.d), c.fits) << "F" << c.w << "." << c.d << " " << c.v;
    std::mt19937_64 random(20161226);
    for (int i = 0; i < 200000; ++i) {
        int w = 3 + static_cast<int>(random() % 13);
        int d = 1 + static_cast<int>(random() % static_cast<unsigned>(std::min(w - 2, 5)));
        double v = std::uniform_real_distribution<double>(-1.0, 1.0)(random) * std::pow(10.0, static_cast<int>(random() % 14) - 3);
        // Not within rounding of the largest values the field holds.
        double top = std::pow(10.0, w - d - 1), bottom = std::pow(10.0, w - d - 2);
        if (std::abs(std::abs(v) - top) < 1e-6 * top || std::abs(std::abs(v) - bottom) < 1e-6 * bottom) continue;
        ASSERT_EQ(rec::fitsFixed(v, w, d), fixed(w, d, v).find('*') == std::string::npos) << "F" << w << "." << d << " " << v;
    }
}

// The conversions into columns fill their own w columns and no other.
TEST(FieldWriting, IntoColumnsFillOnlyTheirOwn) {
    const struct {
        int w, d;
        double v;
        const char* text;
    } cases[] = {{7, 3, -1.5, " -1.500"}, {4, 3, 0.5, ".500"}, {3, 1, 100.0, "***"}, {9, 0, 2.5, "       2."}};
    for (const auto& c : cases) {
        std::string line(c.w + 2, ' ');
        line.front() = line.back() = '|';
        // This form writes through a pointer into an existing line; the bars on either side would
        // show a column too many, or a terminating NUL.
        rec::putFixed(line.data() + 1, c.w, c.d, c.v, 0);
        EXPECT_EQ(line, "|" + std::string(c.text) + "|");
    }
    std::string line = "|    |";
    rec::putInt(line.data() + 1, 4, -123);
    EXPECT_EQ(line, "|-123|");
}

TEST(FormatParsing, FaultyListsAreRefused) {
    // Among these, (3H12) lets its literal swallow the closing parenthesis, (F5.6) has more
    // decimals than columns, and (1(2(I5))) nests groups one level deeper than is accepted.
    const char* bad[] = {"I5",       "(I5",      "(I5))",     "(Q5)",    "(F5)",    "(I0)",   "(F5.6)",
                         "(3H12)",   "(1(2(I5)))", "(0I5)",   "(0(I5))", "('abc)",  "(F5.)",  "(H)",
                         "(I5,(X)",  ""};
    // The list is parsed as the Format is constructed, so the fault appears before any statement
    // uses it.
    for (const char* f : bad) EXPECT_THROW(rec::Format{f}, rec::FormatFault) << f;
}

TEST(FormatParsing, UsedListsAreAccepted) {
    // Commas may be missing, blanks may stand inside a descriptor, and a counted literal may hold
    // signs that otherwise have a meaning: 1H) is a parenthesis and 2H// two slashes.
    const char* good[] = {
        "(I7,F11.4,I10,I8,3F7.3,F6.3,F7.3,I7)", "(5X,'POZOR, REDEFINICE ] ',10A8)", "(57(2H ?))",
        "(2(2F8.3,2I2,2I3,/),2F8.3,2I2,2I3,I5)", "(5(5X,4G15.5/))", "(1PD10.3,0PF8.3)", "( F 9.1 )",
        "(1H),2H//,1H )", "(/)", "(///)", "('a''b'/'c')", "(3(1X,A2,F4.0))", "(A)", "(24(2H* ))",
    };
    for (const char* f : good) EXPECT_NO_THROW(rec::Format{f}) << f;
}

// Lists derived from a parsed list write as the lists typed with the
// changed field would, and as worked out by hand.
TEST(DerivedLists, ItemsAndTheirFields) {
    EXPECT_EQ(rec::Format("(I7,F11.4,I10,I8,3F7.3,F6.3,F7.3,I7)").items(), 10);
    EXPECT_EQ(rec::Format("(5X,'only text'/)").items(), 0);
    EXPECT_EQ(rec::Format("(I3,2(I2,1X))").items(), 3);
    EXPECT_EQ(rec::Format("(300(2F5.1))").items(), 600);
    rec::Format dan("(I5,2I3,F9.5,4F10.1,4F5.1)");
    EXPECT_EQ(dan.field(3).w, 9);
    EXPECT_EQ(dan.field(7).w, 10);
    EXPECT_EQ(dan.field(7).d, 1);
    EXPECT_EQ(dan.field(8).w, 5);
    EXPECT_EQ(dan.field(11).op, rec::Format::Op::F);
    EXPECT_THROW(dan.field(12), rec::FormatFault);
    EXPECT_THROW(dan.field(-1), rec::FormatFault);
}

TEST(DerivedLists, FewerDecimalsInOneField) {
    Scratch s;
    // Items for lists of four, three or no integers before the reals.
    rec::Items four = {1, 12, 3, 15, 63.0, 1234.5678};
    rec::Items three = {21, 20, 28, 38.0, 600.25, 450.75, 200.125, 300.5, 25.375, 20.625, 10.5, 15.25};
    rec::Items one = {7, 1.234, 5.678, 9.012};
    rec::Items none = {1.2, 2.3, 3.4, 4.6, 5.7, 6.8};
    struct Case {
        const char* list;
        int k, d;
        const char* typed;  // the same list typed with the changed field
        const rec::Items& values;
    } cases[] = {
        {"(I1,I4,2I3,F9.4,F10.3)", 5, 1, "(I1,I4,2I3,F9.4,F10.1)", four},
        {"(I5,2I3,F9.5,4F10.1,4F5.1)", 6, 0, "(I5,2I3,F9.5,2F10.1,F10.0,F10.1,4F5.1)", three},
        {"(I5,2I3,F9.5,4F10.1,4F5.1)", 4, 0, "(I5,2I3,F9.5,F10.0,3F10.1,4F5.1)", three},
        {"(I5,2I3,F9.5,4F10.1,4F5.1)", 11, 0, "(I5,2I3,F9.5,4F10.1,3F5.1,F5.0)", three},
        // A skip before the repeat stays before its first field alone.
        {"(I2,3X,3F6.2)", 2, 0, "(I2,3X,F6.2,F6.0,F6.2)", one},
        {"(I2,3X,3F6.2)", 1, 1, "(I2,3X,F6.1,2F6.2)", one},
        // A split before the group the walk reverts to leaves the reversion
        // on that group.
        {"(2F5.1,2(F4.1,1X))", 0, 0, "(F5.0,F5.1,2(F4.1,1X))", none},
    };
    for (const Case& c : cases) {
        rec::Format f(c.list);
        EXPECT_EQ(s.written(f.withDecimals(c.k, c.d), c.values), s.written(rec::Format(c.typed), c.values)) << c.list;
    }
    rec::Format spm("(I1,I4,2I3,F9.4,F10.3)");
    EXPECT_EQ(s.written(spm.withDecimals(5, 0), {3, 12, 3, 15, 63.0, 1234567.891}),
              std::vector<std::string>{"3  12  3 15  63.0000  1234568."});
    EXPECT_EQ(s.written(rec::Format("(2F5.1,2(F4.1,1X))").withDecimals(0, 0), {1.2, 2.3, 3.4, 4.6, 5.7, 6.8}),
              (std::vector<std::string>{"   1.  2.3 3.4  4.6", " 5.7  6.8"}));
    // The list it came from is unchanged.
    EXPECT_EQ(s.written(spm, {3, 12, 3, 15, 63.0, 123.4564}),
              std::vector<std::string>{"3  12  3 15  63.0000   123.456"});
}

TEST(DerivedLists, AnExponentInOneField) {
    Scratch s;
    rec::Format gjd("(' Error: Undifined filter at GJD= ',F8.5)");
    EXPECT_EQ(s.written(gjd.withExponent(0, 1), {123456.0}),
              std::vector<std::string>{" Error: Undifined filter at GJD=  1.2D+05"});
    // The scale factor in force before the field holds again after it.
    EXPECT_EQ(s.written(rec::Format("(F8.2,F10.2,F8.2)").withExponent(1, 3), {1.5, -25000.0, 2.5}),
              s.written(rec::Format("(F8.2,1PD10.3,0PF8.2)"), {1.5, -25000.0, 2.5}));
    EXPECT_EQ(s.written(rec::Format("(1PD10.3,2F8.2)").withExponent(1, 1), {5e-8, 1.5, 2.5}),
              std::vector<std::string>{" 5.000D-08 1.5D+00   25.00"});
}

TEST(DerivedLists, FieldsThatCannotBeChangedAreRefused) {
    rec::Format spm("(I1,I4,2I3,F9.4,F10.3)");
    EXPECT_THROW(spm.withDecimals(1, 0), rec::FormatFault);    // an I field
    EXPECT_THROW(spm.withDecimals(5, 11), rec::FormatFault);   // more decimals than columns
    EXPECT_THROW(spm.withDecimals(6, 1), rec::FormatFault);    // no such item
    EXPECT_THROW(spm.withExponent(5, 4), rec::FormatFault);    // 4 decimals and an exponent need 11 columns
    EXPECT_NO_THROW(spm.withExponent(5, 3));
    EXPECT_THROW(rec::Format("(A8,F10.3)").withExponent(0, 1), rec::FormatFault);
    // A group that the walk repeats itself has no field of its own for each item.
    EXPECT_THROW(rec::Format("(300(2F5.1))").withDecimals(3, 0), rec::FormatFault);
    EXPECT_NO_THROW(rec::Format("(F5.1,300(2F5.1))").withDecimals(0, 0));
}

}  // namespace
