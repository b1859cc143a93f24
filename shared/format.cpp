#include "format.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace rec {

namespace {

class Parser {
public:
    Parser(std::string_view t, std::string& pool, std::vector<Format::Desc>& out, int& lastGroup)
        : t_(t), pool_(pool), out_(out), lastGroup_(lastGroup) {}

    void parse() {
        skipBlanks();
        if (!take('(')) fail("list must begin with '('");
        body(0);
        skipBlanks();
        if (pos_ != t_.size()) fail("text after the closing parenthesis");
        out_.push_back({Format::Op::End});
    }

private:
    std::string_view t_;
    std::string& pool_;
    std::vector<Format::Desc>& out_;
    int& lastGroup_;
    std::size_t pos_ = 0;

    // A group laid out as its repetitions one after the other when they
    // take at most this many entries: the walk then has no group to count.
    static constexpr std::size_t maxLaidOut = 256;

    // A field or literal takes a skip just before it in: one entry fewer
    // for the walk.
    void push(Format::Desc d) {
        if (!out_.empty() && out_.back().op == Format::Op::X) {
            d.skip = out_.back().w;
            out_.pop_back();
        }
        out_.push_back(d);
    }

    [[noreturn]] void fail(const char* why) const {
        throw FormatFault(std::string("edit-descriptor list ") + std::string(t_) + ": " + why);
    }
    void skipBlanks() {
        while (pos_ < t_.size() && t_[pos_] == ' ') ++pos_;
    }
    bool take(char c) {
        skipBlanks();
        if (pos_ < t_.size() && std::toupper(static_cast<unsigned char>(t_[pos_])) == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    char peek() {
        skipBlanks();
        return pos_ < t_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(t_[pos_]))) : '\0';
    }
    // An unsigned number, blanks ignored; -1 when none stands here.
    int number() {
        skipBlanks();
        if (pos_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[pos_]))) return -1;
        int n = 0;
        while (true) {
            skipBlanks();
            if (pos_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[pos_]))) break;
            n = n * 10 + (t_[pos_++] - '0');
            if (n > 100000) fail("number too large");
        }
        return n;
    }
    void literal(std::size_t from, std::size_t len) {
        Format::Desc d{Format::Op::Lit};
        d.lit = static_cast<int>(pool_.size());
        d.litlen = static_cast<int>(len);
        pool_.append(t_.substr(from, len));
        push(d);
    }
    void quoted() {
        std::string s;
        while (true) {
            if (pos_ >= t_.size()) fail("unterminated literal");
            char c = t_[pos_++];
            if (c == '\'') {
                if (pos_ < t_.size() && t_[pos_] == '\'') {
                    s += '\'';
                    ++pos_;
                    continue;
                }
                break;
            }
            s += c;
        }
        Format::Desc d{Format::Op::Lit};
        d.lit = static_cast<int>(pool_.size());
        d.litlen = static_cast<int>(s.size());
        pool_ += s;
        push(d);
    }
    // Entries up to the closing parenthesis of the current level.
    void body(int depth) {
        while (true) {
            char c = peek();
            if (c == '\0') fail("missing closing parenthesis");
            if (c == ')') {
                ++pos_;
                return;
            }
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == '/') {
                ++pos_;
                out_.push_back({Format::Op::Slash});
                continue;
            }
            if (c == '\'') {
                ++pos_;
                quoted();
                continue;
            }
            entry(depth);
        }
    }
    void entry(int depth) {
        int n = number();
        char c = peek();
        if (c == 'H') {
            if (n < 1) fail("counted literal without count");
            ++pos_;
            if (pos_ + n > t_.size()) fail("counted literal runs past the list");
            literal(pos_, n);
            pos_ += n;
            return;
        }
        if (c == 'X') {
            ++pos_;
            Format::Desc d{Format::Op::X};
            d.w = n < 0 ? 1 : n;
            out_.push_back(d);
            return;
        }
        if (c == 'P') {
            ++pos_;
            Format::Desc d{Format::Op::Scale};
            d.lit = n < 0 ? 0 : n;
            out_.push_back(d);
            return;  // a field may follow without a comma
        }
        if (c == '(') {
            if (depth > 0) fail("groups nested more than one level");
            ++pos_;
            int open = static_cast<int>(out_.size());
            Format::Desc d{Format::Op::Open};
            d.rep = n < 0 ? 1 : n;
            if (d.rep < 1) fail("repeat count 0");
            out_.push_back(d);
            body(depth + 1);
            lastGroup_ = open;
            auto first = out_.begin() + open + 1;
            std::size_t len = static_cast<std::size_t>(out_.end() - first);
            if (len * static_cast<std::size_t>(d.rep) <= maxLaidOut) {
                std::vector<Format::Desc> once(first, out_.end());
                out_.erase(out_.begin() + open);
                for (int r = 1; r < d.rep; ++r) out_.insert(out_.end(), once.begin(), once.end());
                return;
            }
            Format::Desc e{Format::Op::Close};
            e.d = open;
            out_.push_back(e);
            return;
        }
        Format::Desc d{};
        switch (c) {
            case 'I': d.op = Format::Op::I; break;
            case 'F': d.op = Format::Op::F; break;
            case 'D': d.op = Format::Op::D; break;
            case 'G': d.op = Format::Op::G; break;
            case 'A': d.op = Format::Op::A; break;
            default: fail("unknown edit descriptor");
        }
        ++pos_;
        d.rep = n < 0 ? 1 : n;
        if (d.rep < 1) fail("repeat count 0");
        int w = number();
        if (d.op == Format::Op::A) {
            d.w = w < 0 ? 0 : w;
        } else {
            if (w < 1) fail("field without width");
            d.w = w;
            if (d.op != Format::Op::I) {
                if (!take('.')) fail("real field without decimals");
                d.d = number();
                if (d.d < 0 || d.d > d.w) fail("bad decimals");
            }
        }
        push(d);
    }
};

}  // namespace

Format::Format(std::string_view text) : text_(text) {
    // The walk reverts to the group closed by the last inner closing parenthesis.
    Parser(text, pool_, descs_, reversion_).parse();
    bool anyData = false;
    for (const Desc& d : descs_) anyData = anyData || d.data();
    if (!anyData) reversion_ = -1;
    findFieldsAlone();
}

void Format::findFieldsAlone() {
    plan_ = {};
    alone_.clear();
    for (std::size_t i = 0; i < descs_.size(); ++i) {
        const Desc& d = descs_[i];
        if (d.op == Op::End) break;
        if (!d.data()) {
            alone_.clear();
            return;
        }
        // The skip stands before the first repetition alone.
        for (int r = 0; r < d.rep; ++r)
            alone_.push_back({static_cast<int>(i), r == 0 ? d.skip : 0});
    }
}

int Format::items() const {
    int n = 0, group = 1;
    for (const Desc& d : descs_) {
        if (d.op == Op::Open) group = d.rep;
        else if (d.op == Op::Close) group = 1;
        else if (d.data()) n += d.rep * group;
    }
    return n;
}

std::size_t Format::place(int k, int& within) const {
    int seen = 0, group = 1;
    for (std::size_t i = 0; k >= 0 && i < descs_.size(); ++i) {
        const Desc& d = descs_[i];
        if (d.op == Op::Open) group = d.rep;
        else if (d.op == Op::Close) group = 1;
        if (!d.data()) continue;
        if (k >= seen + d.rep * group) {
            seen += d.rep * group;
            continue;
        }
        // A group the walk repeats itself holds its fields once.
        if (group > 1) break;
        within = k - seen;
        return i;
    }
    throw FormatFault("edit-descriptor list " + text_ + ": no field of its own for item " + std::to_string(k));
}

const Format::Desc& Format::field(int k) const {
    int within = 0;
    return descs_[place(k, within)];
}

void Format::replace(std::size_t i, const std::vector<Desc>& by) {
    int added = static_cast<int>(by.size()) - 1;
    descs_.erase(descs_.begin() + static_cast<std::ptrdiff_t>(i));
    descs_.insert(descs_.begin() + static_cast<std::ptrdiff_t>(i), by.begin(), by.end());
    for (Desc& d : descs_)
        if (d.op == Op::Close && d.d > static_cast<int>(i)) d.d += added;
    if (reversion_ > static_cast<int>(i)) reversion_ += added;
    findFieldsAlone();
}

std::size_t Format::alone(int k) {
    int within = 0;
    std::size_t i = place(k, within);
    Desc d = descs_[i];
    std::vector<Desc> by;
    Desc one = d;
    one.rep = 1;
    if (within > 0) {
        Desc before = d;
        before.rep = within;
        by.push_back(before);
        one.skip = 0;
    }
    by.push_back(one);
    if (within < d.rep - 1) {
        Desc after = one;
        after.rep = d.rep - within - 1;
        after.skip = 0;
        by.push_back(after);
    }
    replace(i, by);
    return i + (within > 0 ? 1 : 0);
}

Format Format::withDecimals(int k, int d) const {
    Format f = *this;
    Desc& field = f.descs_[f.alone(k)];
    if (field.op != Op::F || d < 0 || d > field.w)
        throw FormatFault("edit-descriptor list " + text_ + ": item " + std::to_string(k) + " has no F field for " +
                          std::to_string(d) + " decimals");
    field.d = d;
    return f;
}

Format Format::withExponent(int k, int d) const {
    Format f = *this;
    std::size_t i = f.alone(k);
    Desc field = f.descs_[i];
    // Sign, digit, point, d decimals, the letter and a signed two-digit exponent.
    if (field.op == Op::I || field.op == Op::A || d < 0 || d + 7 > field.w)
        throw FormatFault("edit-descriptor list " + text_ + ": item " + std::to_string(k) +
                          " has no real field with room for an exponent and " + std::to_string(d) + " decimals");
    // The scale factor in force before the field is restored after it.
    int scale = 0;
    for (std::size_t j = 0; j < i; ++j)
        if (f.descs_[j].op == Op::Scale) scale = f.descs_[j].lit;
    Desc one{Op::Scale}, restored{Op::Scale};
    one.lit = 1;
    restored.lit = scale;
    field.op = Op::D;
    field.d = d;
    f.replace(i, {one, field, restored});
    return f;
}

// ---------------------------------------------------------------- output

namespace {

// Significant digits a D or G field can show.
constexpr int maxDigits = 100;

void stars(char* p, int w) { std::memset(p, '*', static_cast<std::size_t>(w)); }

// The n characters s right-justified in the w blank columns at p; asterisks
// when they do not fit.
void rightJustify(char* p, int w, const char* s, std::size_t n) {
    if (n > static_cast<std::size_t>(w)) return stars(p, w);
    std::memcpy(p + (w - n), s, n);
}

// Infinities and NaNs are written in words, as far as the field allows.
void putNonFinite(char* p, int w, double v) {
    if (std::isnan(v)) return rightJustify(p, w, "NaN", 3);
    const char* s = v < 0 ? (w >= 9 ? "-Infinity" : "-Inf") : (w >= 8 ? "Infinity" : "Inf");
    rightJustify(p, w, s, std::strlen(s));
}

using detail::fitsIn;

// F field of width w with d decimals (at most 5) for |v| below 10^13; false,
// with nothing written, for the other values.
bool putFixedExact(char* p, int w, int d, double v) {
    switch (d) {
        case 0: return detail::fixedExact<0>(p, w, v);
        case 1: return detail::fixedExact<1>(p, w, v);
        case 2: return detail::fixedExact<2>(p, w, v);
        case 3: return detail::fixedExact<3>(p, w, v);
        case 4: return detail::fixedExact<4>(p, w, v);
        case 5: return detail::fixedExact<5>(p, w, v);
        default: return false;
    }
}

// Room for w blank columns at the end of out, to be filled by a conversion.
char* columns(std::string& out, int w) {
    std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(w), ' ');
    return out.data() + at;
}

void stars(std::string& out, int w) {
    if (w > 0) stars(columns(out, w), w);
}

void rightJustify(std::string& out, int w, const char* s, std::size_t n) {
    if (w > 0) rightJustify(columns(out, w), w, s, n);
}

void putNonFinite(std::string& out, int w, double v) {
    if (w > 0) putNonFinite(columns(out, w), w, v);
}

// An F field for the values that putFixedExact leaves, through to_chars.
[[gnu::noinline]] void putFixedWide(char* p, int w, int d, double v) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed, d);
    if (r.ec != std::errc()) return stars(p, w);
    std::size_t n = static_cast<std::size_t>(r.ptr - buf);
    if (d == 0) buf[n++] = '.';
    // The zero before the point is left out when the field has no room for
    // it, unless it is the only digit.
    if (n > static_cast<std::size_t>(w) && d > 0) {
        std::size_t z = buf[0] == '-' ? 1 : 0;
        if (buf[z] == '0' && buf[z + 1] == '.') {
            std::memmove(buf + z, buf + z + 1, n - z - 1);
            --n;
        }
    }
    rightJustify(p, w, buf, n);
}


}  // namespace

void writeFixed(char* p, int w, int d, double v, int scale) {
    if (w <= 0) return;
    // The usual field first: no scale factor, a value below 10^13.
    if (scale == 0 && putFixedExact(p, w, d, v)) return;
    if (!std::isfinite(v)) return putNonFinite(p, w, v);
    if (scale != 0 && v != 0) v *= std::pow(10.0, scale);
    // A value that the scale factor carries beyond the range of a double
    // has more digits than any field holds.
    if (!std::isfinite(v)) return stars(p, w);
    // Without a scale factor putFixedExact has declined this value already.
    if (scale == 0 || !putFixedExact(p, w, d, v)) putFixedWide(p, w, d, v);
}

void putInt(std::string& out, int w, std::int64_t v) {
    if (w > 0) putInt(columns(out, w), w, v);
}

void putFixed(std::string& out, int w, int d, double v, int scale) {
    if (w > 0) putFixed(columns(out, w), w, d, v, scale);
}

namespace {

// The m significant decimal digits of |v| (m <= maxDigits) and the exponent
// e with |v| = 0.DDD... x 10^e; e is 0 for a zero.
void digitsOf(double v, int m, char* digits, int& e) {
    char buf[maxDigits + 16];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, m - 1);
    int k = 0;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') digits[k++] = *p;
    int x = 0;
    if (p < r.ptr) std::from_chars(p + 1 + (p[1] == '+'), r.ptr, x);
    e = v == 0.0 ? 0 : x + 1;
}

}  // namespace

void putExp(std::string& out, int w, int d, double v, int scale, char letter) {
    if (!std::isfinite(v)) return putNonFinite(out, w, v);
    // With scale factor k > 0 the field shows k digits before the point and
    // d - k + 1 after it; with k <= 0, |k| zeros after the point then d + k digits.
    int m = scale > 0 ? d + 1 : d + scale;
    if (m < 1 || m > maxDigits || scale > d + 1) return stars(out, w);
    char dg[maxDigits + 1];
    int e = 0;
    digitsOf(v, m, dg, e);
    char s[2 * maxDigits + 16];
    std::size_t n = 0;
    if (std::signbit(v)) s[n++] = '-';
    std::size_t lead = n;
    if (scale > 0) {
        std::memcpy(s + n, dg, static_cast<std::size_t>(scale));
        n += static_cast<std::size_t>(scale);
        s[n++] = '.';
        std::memcpy(s + n, dg + scale, static_cast<std::size_t>(m - scale));
        n += static_cast<std::size_t>(m - scale);
    } else {
        s[n++] = '0';
        s[n++] = '.';
        std::memset(s + n, '0', static_cast<std::size_t>(-scale));
        n += static_cast<std::size_t>(-scale);
        std::memcpy(s + n, dg, static_cast<std::size_t>(m));
        n += static_cast<std::size_t>(m);
    }
    int x = v == 0.0 ? 0 : e - scale;
    int ax = x < 0 ? -x : x;
    if (ax > 999) return stars(out, w);
    // Two exponent digits after the letter; three take the letter's place.
    if (ax <= 99) s[n++] = letter;
    s[n++] = x < 0 ? '-' : '+';
    if (ax > 99) s[n++] = static_cast<char>('0' + ax / 100);
    s[n++] = static_cast<char>('0' + ax / 10 % 10);
    s[n++] = static_cast<char>('0' + ax % 10);
    if (n > static_cast<std::size_t>(w) && s[lead] == '0') {
        // Leave out the optional zero before the point.
        std::memmove(s + lead, s + lead + 1, n - lead - 1);
        --n;
    }
    rightJustify(out, w, s, n);
}

void putGeneral(std::string& out, int w, int d, double v, int scale) {
    if (!std::isfinite(v)) return putNonFinite(out, w, v);
    // The form is decided on the value rounded to d significant digits:
    // e digits before the point, 0.1 <= |v| < 10^d in fixed-point form.
    int e = 0;
    if (v != 0.0) {
        if (d < 1 || d > maxDigits) return stars(out, w);
        char dg[maxDigits + 1];
        digitsOf(v, d, dg, e);
        if (e < 0 || e > d) return putExp(out, w, d, v, scale, 'E');
    }
    int decimals = v == 0.0 ? (d > 0 ? d - 1 : 0) : d - e;
    std::size_t at = out.size();
    putFixed(out, w - 4, decimals, v, 0);
    if (w <= 4 || out[at] == '*') {
        // A fixed-point part without room makes the whole field asterisks.
        out.resize(at);
        return stars(out, w);
    }
    out.append(4, ' ');
}

// ---------------------------------------------------------------- input
//
// The general readers of numeric fields (format.h reads the usual field
// inline): a field is read in one pass, blanks ignored wherever they stand.

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Characters of a real field's mantissa, blanks not counted.
constexpr std::size_t maxField = 127;

}  // namespace

std::int64_t readInt(std::string_view field) {
    bool started = false, neg = false;
    std::int64_t v = 0;
    for (char c : field) {
        if (c == ' ') continue;
        if (!started) {
            started = true;
            if (c == '+' || c == '-') {
                neg = c == '-';
                continue;
            }
        }
        if (!isDigit(c)) {
            if (c == '.' || c == 'e' || c == 'E' || c == 'd' || c == 'D')
                throw FieldError("decimal point or exponent in an integer field");
            throw FieldError("not an integer");
        }
        v = v * 10 + (c - '0');
        if (v > 99999999999LL) throw FieldError("integer too large");
    }
    return neg ? -v : v;
}

namespace {

// The general reader: the sign and mantissa go to std::from_chars as
// written; the exponent written in the field, the implied decimals and the
// scale factor are added as one "e" exponent.
template <typename T>
T generalReal(std::string_view field, int d, int scale) {
    enum class At { Start, Mantissa, ExpSign, ExpDigits } at = At::Start;
    char buf[maxField + 16];
    std::size_t k = 0;
    bool point = false, digits = false, hasExp = false, expDigits = false, expNeg = false;
    long ex = 0;
    for (char c : field) {
        if (c == ' ') continue;
        switch (at) {
            case At::Start:
                at = At::Mantissa;
                if (c == '+') continue;
                if (c == '-') {
                    buf[k++] = c;
                    continue;
                }
                [[fallthrough]];
            case At::Mantissa:
                if (isDigit(c) || (c == '.' && !point)) {
                    if (k >= maxField) throw FieldError("field too long");
                    digits = digits || c != '.';
                    point = point || c == '.';
                    buf[k++] = c;
                    continue;
                }
                hasExp = true;
                if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
                    at = At::ExpSign;
                    continue;
                }
                if (c != '+' && c != '-') throw FieldError("not a number");
                at = At::ExpSign;
                [[fallthrough]];
            case At::ExpSign:
                at = At::ExpDigits;
                if (c == '+' || c == '-') {
                    expNeg = c == '-';
                    continue;
                }
                [[fallthrough]];
            case At::ExpDigits:
                if (!isDigit(c)) throw FieldError("not a number");
                ex = ex * 10 + (c - '0');
                expDigits = true;
                if (ex > 100000) throw FieldError("exponent too large");
                continue;
        }
    }
    if (hasExp && !expDigits) throw FieldError("exponent without digits");
    if (!digits) {
        if (!point && !hasExp) return T(0);  // blanks or a lone sign
        throw FieldError("not a number");
    }
    if (expNeg) ex = -ex;
    if (!point) ex -= d;
    if (!hasExp) ex -= scale;
    if (ex != 0) {
        buf[k++] = 'e';
        k = static_cast<std::size_t>(std::to_chars(buf + k, buf + sizeof buf, ex).ptr - buf);
    }
    T v{};
    auto r = std::from_chars(buf, buf + k, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is refused.  A 32-bit item is told
        // by the value in double precision, whose range holds any mantissa.
        double wide = 0;
        bool small = std::from_chars(buf, buf + k, wide).ec == std::errc() ? std::fabs(wide) < 1 : ex < 0;
        if (small) return T(0);
        throw FieldError("real number too large");
    }
    if (r.ec != std::errc() || r.ptr != buf + k) throw FieldError("not a number");
    return v;
}

}  // namespace

double readReal(std::string_view field, int d, int scale) { return generalReal<double>(field, d, scale); }
float readReal32(std::string_view field, int d, int scale) { return generalReal<float>(field, d, scale); }

bool fitsInteger(std::int64_t v, int w) {
    // The test of putInt: the digits, and a minus sign before them.
    bool negative = v < 0;
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return fitsIn(u, w - (negative ? 1 : 0));
}

namespace {

// 10^k as std::pow gives it: the powers of the usual fields taken once, not
// again for every value tested.
double powerOfTen(int k) {
    constexpr int range = 64;
    static const auto taken = [] {
        std::array<double, 2 * range + 1> t{};
        for (int i = -range; i <= range; ++i) t[static_cast<std::size_t>(i + range)] = std::pow(10.0, i);
        return t;
    }();
    return k >= -range && k <= range ? taken[static_cast<std::size_t>(k + range)] : std::pow(10.0, k);
}

}  // namespace

bool fitsFixed(double v, int w, int d) {
    // The value rounded to d decimals takes w - d - 1 places before the point
    // (the sign one of them); half a unit of the last decimal rounds up.
    const double half = 0.5 * powerOfTen(-d);
    return std::isfinite(v) && v < powerOfTen(w - d - 1) - half && v > -powerOfTen(w - d - 2) + half;
}

}  // namespace rec
