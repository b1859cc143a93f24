// Edit-descriptor lists: parsed once into a Format, then walked by the read
// and write statements of the records module together with an item list.
#pragma once
#include <array>
#include <concepts>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

namespace rec {

// A fault in a format text of the program itself.
struct FormatFault : std::logic_error {
    using std::logic_error::logic_error;
};

// One field that could not be read; the records layer adds file and line.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Kind : std::uint8_t { I16, I32, I64, F32, F64, Chars };

// One entry of an item list: a variable (or a counted range of them) to read
// into, or a value to write.  Values given by value are held in the item.
class Item {
public:
    Item(int& x) : kind_(Kind::I32), writable_(true), p_(&x) {}
    Item(std::int16_t& x) : kind_(Kind::I16), writable_(true), p_(&x) {}
    Item(double& x) : kind_(Kind::F64), writable_(true), p_(&x) {}
    Item(float& x) : kind_(Kind::F32), writable_(true), p_(&x) {}
    template <int N>
    Item(Text<N>& t) : kind_(Kind::Chars), writable_(true), len_(N), p_(t.c.data()) {}

    template <typename T>
        requires(std::integral<T> && !std::same_as<T, bool>)
    Item(const T& v) : kind_(Kind::I64), i_(static_cast<std::int64_t>(v)) {}
    template <typename T>
        requires std::floating_point<T>
    Item(const T& v) : kind_(Kind::F64), d_(static_cast<double>(v)) {}
    template <int N>
    Item(const Text<N>& t) : kind_(Kind::Chars), len_(N), p_(const_cast<char*>(t.c.data())) {}
    Item(std::string_view s)
        : kind_(Kind::Chars), len_(static_cast<int>(s.size())), p_(const_cast<char*>(s.data())) {}
    Item(const char* s) : Item(std::string_view(s)) {}
    Item(const std::string& s) : Item(std::string_view(s)) {}

    // A counted range of n elements starting at p (an array slice) of one of
    // the kinds an item can refer to.
    template <typename T>
    static constexpr bool rangeKind = std::same_as<T, int> || std::same_as<T, std::int16_t> ||
                                      std::same_as<T, double> || std::same_as<T, float> || isText<T>;
    template <typename T>
        requires rangeKind<T>
    static Item range(T* p, int n) {
        Item it(*p);
        it.count_ = n;
        return it;
    }
    template <typename T>
        requires rangeKind<T>
    static Item range(const T* p, int n) {
        Item it(*const_cast<T*>(p));
        it.writable_ = false;
        it.count_ = n;
        return it;
    }

    Kind kind() const { return kind_; }
    int count() const { return count_; }
    int len() const { return len_; }
    bool writable() const { return writable_; }
    bool inlined() const { return p_ == nullptr; }
    std::int64_t ivalue() const { return i_; }
    double dvalue() const { return d_; }
    void* base() const { return p_; }

private:
    Kind kind_;
    bool writable_ = false;
    int count_ = 1;
    int len_ = 0;
    void* p_ = nullptr;
    union {
        std::int64_t i_ = 0;
        double d_;
    };
};

using Items = std::initializer_list<Item>;

// A parsed edit-descriptor list.
class Format {
public:
    enum class Op : std::uint8_t { I, F, D, G, A, X, Slash, Lit, Scale, Open, Close, End };
    struct Desc {
        Op op;
        int rep = 1;    // repeat count (Open: group count)
        int w = 0;      // width; A without width: 0
        int d = 0;      // decimals or significant digits; Close: index of its Open
        int lit = 0;    // Lit: offset into the literal pool; Scale: the factor
        int litlen = 0;
        int skip = 0;   // fields and Lit: columns skipped before (an X folded in)
        bool data() const { return op <= Op::A; }
    };

    explicit Format(std::string_view text);
    const std::vector<Desc>& descs() const { return descs_; }
    std::string_view literal(const Desc& d) const { return {pool_.data() + d.lit, std::size_t(d.litlen)}; }
    int reversion() const { return reversion_; }
    // A list of fields alone (no literal, slash, scale factor or group that
    // is not laid out): the entry that takes each item of one pass and the
    // columns skipped before it, which the write statement follows without
    // the walk; empty for other lists.
    struct Place {
        int desc, skip;
    };
    const std::vector<Place>& fieldsAlone() const { return alone_; }

    // What the write statement of such a list made of the last items it
    // wrote: their shape, and for each item element the column of its field
    // and how it is written, so that a statement of items of that shape
    // writes its fields without asking again.  Kept with the list (a list
    // is parsed once and written by one program at a time), made again for
    // items of another shape.
    struct Shape {
        Kind kind;
        bool inlined;
        int count, len;
    };
    struct Step {
        std::uint32_t col, w;
        std::int32_t d;              // decimals
        std::int32_t item, k, desc;  // the item, its element, the entry of its field
        std::uint8_t how;            // the writer's code
    };
    struct Plan {
        std::vector<Shape> shape;
        std::vector<Step> steps;
        std::size_t width = 0;  // the columns of the line
        bool valid = false;     // false: more elements than places, which the walk writes
    };
    Plan& writePlan() const { return plan_; }
    const std::string& text() const { return text_; }

    // The number of items one pass through the list takes, and the field
    // that takes item k of that pass (counted from 0).
    int items() const;
    const Desc& field(int k) const;
    // The same list with the field of item k written with d decimals, or as
    // the exponent field 1PDw.d of its width, standing alone where it was
    // one of a repeat: lists that give a value fewer decimals, or an
    // exponent, where it does not fit its field.  text() stays this list's.
    Format withDecimals(int k, int d) const;
    Format withExponent(int k, int d) const;

private:
    std::string text_;
    std::string pool_;
    std::vector<Desc> descs_;
    // Where the walk restarts: the last group (its Open, or its first entry
    // where it is laid out repeated), 0 without groups, -1 without fields.
    int reversion_ = 0;
    std::vector<Place> alone_;
    mutable Plan plan_;
    void findFieldsAlone();

    // The index in descs_ of the field of item k, and its place in the
    // field's repeat.
    std::size_t place(int k, int& within) const;
    // The field of item k as an entry of its own; its index.
    std::size_t alone(int k);
    // Replaces the entry at i by the entries `by`, keeping the walk's
    // indexes (group ends, reversion) on the entries they named.
    void replace(std::size_t i, const std::vector<Desc>& by);
};

// Whether a value can be written in a field Iw, or Fw.d, without asterisks.
bool fitsInteger(std::int64_t v, int w);
bool fitsFixed(double v, int w, int d);

// Field conversions (exposed for the free layout and for tests).
void putInt(std::string& out, int w, std::int64_t v);
void putFixed(std::string& out, int w, int d, double v, int scale);
// The same two into the w columns at p, which hold blanks: defined below,
// inline.  putFixed writes the usual field itself (no scale factor, a value
// below 10^13, at most four decimals) and hands every other to writeFixed,
// which writes the same text for the usual field.
void putInt(char* p, int w, std::int64_t v);
void putFixed(char* p, int w, int d, double v, int scale);
void writeFixed(char* p, int w, int d, double v, int scale);
void putExp(std::string& out, int w, int d, double v, int scale, char letter);
void putGeneral(std::string& out, int w, int d, double v, int scale);

// Reading a numeric field: blanks are ignored wherever they stand, a field
// of blanks reads as zero.  getInt, getReal and getReal32 read the usual
// field inline: blanks, an optional sign, digits with at most one decimal
// point, blanks.  Any other field goes to the general readers, readInt and
// readReal, which give the same value for the usual field: blanks inside
// the number, an exponent, a scale factor, more digits or decimals than one
// division rounds exactly, and every field that cannot be read.
std::int64_t readInt(std::string_view field);
double readReal(std::string_view field, int d, int scale);
float readReal32(std::string_view field, int d, int scale);

namespace detail {

inline const char* blanks(const char* p, const char* e) {
    while (p < e && *p == ' ') ++p;
    return p;
}

// The digits from p on added to m; where they end.
inline const char* digits(const char* p, const char* e, std::uint64_t& m) {
    for (; p < e; ++p) {
        unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit >= 10) break;
        m = m * 10 + digit;
    }
    return p;
}

// The powers of ten that a T holds exactly, and the bound below which it
// holds every integer.
template <typename T>
struct Exact;
template <>
struct Exact<double> {
    static constexpr int maxPower = 22;
    static constexpr std::uint64_t below = std::uint64_t{1} << 53;
};
template <>
struct Exact<float> {
    static constexpr int maxPower = 10;
    static constexpr std::uint64_t below = std::uint64_t{1} << 24;
};

template <typename T>
inline constexpr auto exactTens = [] {
    std::array<T, Exact<T>::maxPower + 1> t{};
    T p = 1;
    for (auto& x : t) {
        x = p;
        p *= 10;
    }
    return t;
}();

// The usual real field has the value m / 10^k for the integer m of its
// digits and its k decimals, written or d implied; while a T holds both
// exactly, one division rounds the quotient as std::from_chars rounds the
// text.  False for the general reader.
template <typename T>
[[gnu::always_inline]] inline bool exactReal(std::string_view field, int d, int scale, T& v) {
    const char* e = field.data() + field.size();
    const char* p = blanks(field.data(), e);
    bool neg = p < e && *p == '-';
    if (p < e && (*p == '+' || *p == '-')) ++p;
    std::uint64_t m = 0;
    const char* q = digits(p, e, m);
    long n = q - p;
    bool point = q < e && *q == '.';
    long decimals = 0;
    if (point) {
        const char* r = digits(q + 1, e, m);
        decimals = r - (q + 1);
        n += decimals;
        q = r;
    }
    long k = point ? decimals : d;
    // At most 19 digits: m has not wrapped around.
    if (blanks(q, e) != e || n == 0 || n > 19 || m >= Exact<T>::below || k > Exact<T>::maxPower || scale != 0)
        return false;
    T x = static_cast<T>(m) / exactTens<T>[static_cast<std::size_t>(k)];
    v = neg ? -x : x;
    return true;
}

}  // namespace detail

[[gnu::always_inline]] inline std::int64_t getInt(std::string_view field) {
    const char* e = field.data() + field.size();
    const char* p = detail::blanks(field.data(), e);
    bool neg = p < e && *p == '-';
    if (p < e && (*p == '+' || *p == '-')) ++p;
    std::uint64_t m = 0;
    const char* q = detail::digits(p, e, m);
    // At most 11 digits: not too large.
    if (detail::blanks(q, e) != e || q - p > 11) return readInt(field);
    auto v = static_cast<std::int64_t>(m);
    return neg ? -v : v;
}

[[gnu::always_inline]] inline double getReal(std::string_view field, int d, int scale) {
    if (double v; detail::exactReal(field, d, scale, v)) return v;
    return readReal(field, d, scale);
}

[[gnu::always_inline]] inline float getReal32(std::string_view field, int d, int scale) {
    if (float v; detail::exactReal(field, d, scale, v)) return v;
    return readReal32(field, d, scale);
}

// Writing the usual numeric field, inline (putInt and putFixed above).
namespace detail {

// The digits of 00 to 99 in pairs.
inline constexpr char pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The powers of ten that an unsigned 64-bit integer holds.
inline constexpr int powers = 20;
inline constexpr auto ten = [] {
    std::array<std::uint64_t, powers> t{};
    t[0] = 1;
    for (int k = 1; k < powers; ++k) t[k] = 10 * t[k - 1];
    return t;
}();

// Whether the digits of v (at least one) fit in k columns.
inline bool fitsIn(std::uint64_t v, int k) { return k >= powers || (k >= 1 && v < ten[k]); }

// Writes the digits of v leftwards, ending before end; returns the first.
[[gnu::always_inline]] inline char* digitsBefore(char* end, std::uint64_t v) {
    while (v >= 100) {
        end -= 2;
        std::memcpy(end, pairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        end -= 2;
        std::memcpy(end, pairs + 2 * v, 2);
    } else {
        *--end = static_cast<char>('0' + v);
    }
    return end;
}

// Writes exactly D digits of v (v below 10^D) leftwards, ending before end.
template <int D>
[[gnu::always_inline]] inline char* placesBefore(char* end, std::uint32_t v) {
    if constexpr (D % 2 == 1) {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    for (int k = D / 2; k > 0; --k) {
        end -= 2;
        std::memcpy(end, pairs + 2 * (v % 100), 2);
        v /= 100;
    }
    return end;
}

// The point and three decimals of each fraction 0 to 999, one load and one
// store for the most usual field.
inline constexpr auto pointAnd3 = [] {
    std::array<std::array<char, 4>, 1000> t{};
    for (int i = 0; i < 1000; ++i)
        t[i] = {'.', static_cast<char>('0' + i / 100), static_cast<char>('0' + i / 10 % 10),
                static_cast<char>('0' + i % 10)};
    return t;
}();

// Writes the point and exactly D decimals of v (v below 10^D) leftwards,
// ending before end; returns the point.
template <int D>
[[gnu::always_inline]] inline char* pointBefore(char* end, std::uint32_t v) {
    if constexpr (D == 3) {
        end -= 4;
        std::memcpy(end, pointAnd3[v].data(), 4);
        return end;
    } else {
        char* s = placesBefore<D>(end, v);
        *--s = '.';
        return s;
    }
}

// |v| 10^D rounded to an integer exactly, for |v| below 10^13 and D at most
// 5: in integer arithmetic on the binary value, a tie to even (as to_chars
// and printf round).
template <int D>
[[gnu::always_inline]] inline std::uint64_t scaledRounded(double a) {
    // a = m / 2^sh exactly, so a 10^D = m 10^D / 2^sh with m 10^D below 2^70;
    // sh is at least 9 for a below 10^13.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    int biased = static_cast<int>(bits >> 52);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) m |= std::uint64_t{1} << 52;
    int sh = biased != 0 ? 1075 - biased : 1074;
    if constexpr (D <= 4) {
        // a 10^D = m 5^D / 2^(sh - D), with m 5^D below 2^63: a shift by
        // more than 63 leaves less than half, which rounds to 0.
        constexpr std::uint64_t five = ten[D] >> D;
        int s = sh - D;
        if (s > 63) return 0;
        std::uint64_t scaled = m * five;
        std::uint64_t half = std::uint64_t{1} << (s - 1);
        // Up when the rest is above half, or half with the quotient odd: a
        // rest of half gets there by the quotient's last bit.  No branch, as
        // the digits dropped are random.
        return (scaled + (half - 1) + ((scaled >> s) & 1)) >> s;
    } else {
        if (sh >= 120) return 0;
        unsigned __int128 scaled = static_cast<unsigned __int128>(m) * ten[D];
        auto whole = scaled >> sh;
        unsigned __int128 rest = scaled - (whole << sh);
        unsigned __int128 half = static_cast<unsigned __int128>(1) << (sh - 1);
        auto q = static_cast<std::uint64_t>(whole);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
        return q;
    }
}

// F field of width w (at least 1) with D decimals for |v| below 10^13,
// written straight into its columns, its length known before its digits.
// False, with nothing written, for the other values.
template <int D>
[[gnu::always_inline]] inline bool fixedExact(char* p, int w, double v) {
    double a = std::fabs(v);
    if (!(a < 1e13)) return false;
    std::uint64_t q = scaledRounded<D>(a);
    // The whole part taken from the value beside the rounding, not after it
    // from q; one more when the rounding carries into it.
    auto whole = static_cast<std::uint64_t>(a);
    std::uint64_t fraction = q - whole * ten[D];
    if (fraction >= ten[D]) {
        ++whole;
        fraction -= ten[D];
    }
    auto part = static_cast<std::uint32_t>(fraction);
    // The columns left for the integer digits (at least one) beside sign,
    // point and decimals.  The zero before the point is left out when the
    // field has no room for it, unless it is the only digit.
    bool negative = std::signbit(v);
    int room = w - (negative ? 1 : 0) - 1 - D;
    bool integerPart = fitsIn(whole, room);
    if (!integerPart && !(D > 0 && whole == 0 && room == 0)) {
        std::memset(p, '*', static_cast<std::size_t>(w));
        return true;
    }
    char* s = pointBefore<D>(p + w, part);
    if (integerPart) s = digitsBefore(s, whole);
    if (negative) *--s = '-';
    return true;
}

}  // namespace detail

[[gnu::always_inline]] inline void putInt(char* p, int w, std::int64_t v) {
    if (w <= 0) return;
    bool negative = v < 0;
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    if (!detail::fitsIn(u, w - (negative ? 1 : 0))) {
        std::memset(p, '*', static_cast<std::size_t>(w));
        return;
    }
    char* s = detail::digitsBefore(p + w, u);
    if (negative) *--s = '-';
}

[[gnu::always_inline]] inline void putFixed(char* p, int w, int d, double v, int scale) {
    if (scale == 0 && w > 0) {
        switch (d) {
            case 0: if (detail::fixedExact<0>(p, w, v)) return; break;
            case 1: if (detail::fixedExact<1>(p, w, v)) return; break;
            case 2: if (detail::fixedExact<2>(p, w, v)) return; break;
            case 3: if (detail::fixedExact<3>(p, w, v)) return; break;
            case 4: if (detail::fixedExact<4>(p, w, v)) return; break;
            default: break;
        }
    }
    writeFixed(p, w, d, v, scale);
}

}  // namespace rec
