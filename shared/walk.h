// The format walk: a read or write statement walks its edit-descriptor list
// together with its items, field by field and line by line, on one file;
// and the fields it places and takes, which free layout uses too.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "format.h"
#include "lines.h"

namespace rec {

// The cursor over an item list, element by element.
class Cursor {
public:
    Cursor(const Item* begin, const Item* end) : it_(begin), end_(end) { skipEmpty(); }
    bool done() const { return it_ == end_; }
    const Item& item() const { return *it_; }
    int index() const { return k_; }
    void next() {
        if (++k_ >= it_->count()) {
            ++it_;
            k_ = 0;
            skipEmpty();
        }
    }
    // Where the cursor stands: a walk that ends where it began took nothing.
    std::pair<const Item*, int> spot() const { return {it_, k_}; }

private:
    const Item* it_;
    const Item* end_;
    int k_ = 0;
    void skipEmpty() {
        while (it_ != end_ && it_->count() <= 0) ++it_;
    }
};

// The line being written, in blank storage that only grows: fields are
// placed at their columns, the columns skipped before them stay blank.
class Line {
public:
    explicit Line(std::string& store) : s_(store) {}
    // The storage is left blank, also after a line that failed.
    ~Line() { clear(); }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    // The w blank columns from column col on, to be filled by the caller.
    char* field(std::size_t col, std::size_t w) {
        std::size_t end = col + w;
        if (end >= s_.size()) grow(end);
        n_ = end;
        return s_.data() + col;
    }
    std::size_t size() const { return n_; }
    // The line with its line end, valid until the next clear.
    std::string_view ended() {
        s_[n_] = '\n';
        return {s_.data(), n_ + 1};
    }
    void clear() {
        std::memset(s_.data(), ' ', n_ + 1);
        n_ = 0;
    }

private:
    std::string& s_;
    std::size_t n_ = 0;
    [[gnu::noinline]] void grow(std::size_t end) { s_.resize(std::max(end + 1, 2 * s_.size()), ' '); }
};

// Element k of an item that refers to its storage.
template <typename T>
T* element(const Item& it, int k) {
    return static_cast<T*>(it.base()) + k;
}

// Refuses an integer read that its item cannot hold.
[[noreturn, gnu::cold]] void tooLargeForItem();

// Stores an integer read into element k of an integer item; an item to read
// into is a 32-bit or a 16-bit integer.
[[gnu::always_inline]] inline void storeInt(const Item& it, int k, std::int64_t v) {
    if (it.kind() == Kind::I32) {
        if (v < -2147483647LL - 1 || v > 2147483647LL) tooLargeForItem();
        *element<int>(it, k) = static_cast<int>(v);
    } else {
        if (v < -32768 || v > 32767) tooLargeForItem();
        *element<std::int16_t>(it, k) = static_cast<std::int16_t>(v);
    }
}

// The text of a D or G field of the value.
std::string exponentField(const Format::Desc& d, double v, int scale);
std::string generalField(const Format::Desc& d, double v, int scale);
// Places the text at column col of the line; returns the column after it.
std::size_t putText(Line& out, std::size_t col, std::string_view s);

// Copies n characters; the few of the usual text field by two moves of a
// size known to the compiler, not by a call.
[[gnu::always_inline]] inline void copyText(char* to, const char* from, std::size_t n) {
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

// Element k of a text item into the w blank columns at to: right-justified,
// or its first w characters.
[[gnu::always_inline]] inline void putChars(char* to, std::size_t w, const Item& it, int k) {
    const char* p = static_cast<const char*>(it.base()) + static_cast<std::size_t>(k) * it.len();
    std::size_t n = static_cast<std::size_t>(it.len());
    if (w >= n)
        copyText(to + (w - n), p, n);
    else
        copyText(to, p, w);
}

// Places the field at column col of the line; returns the column after it.
[[gnu::always_inline]] inline std::size_t putField(Line& out, std::size_t col, const Format::Desc& d, const Item& it, int k,
                                                   int scale) {
    using Op = Format::Op;
    std::size_t w = static_cast<std::size_t>(d.w);
    // By value an item holds a 64-bit integer or a double; a 64-bit integer
    // is only ever held by value.
    switch (it.kind()) {
        case Kind::F64:
        case Kind::F32: {
            double v = it.kind() == Kind::F32 ? *element<float>(it, k)
                       : it.inlined()         ? it.dvalue()
                                              : *element<double>(it, k);
            if (d.op == Op::F) {
                putFixed(out.field(col, w), d.w, d.d, v, scale);
                return col + w;
            }
            if (d.op == Op::D) return putText(out, col, exponentField(d, v, scale));
            if (d.op == Op::G) return putText(out, col, generalField(d, v, scale));
            if (d.op == Op::I) throw FormatFault("real item for an I field");
            throw FormatFault("text field for a number");
        }
        case Kind::I16:
        case Kind::I32:
        case Kind::I64: {
            std::int64_t v = it.kind() == Kind::I32   ? *element<int>(it, k)
                             : it.kind() == Kind::I16 ? *element<std::int16_t>(it, k)
                                                      : it.ivalue();
            if (d.op == Op::I || d.op == Op::G) {
                putInt(out.field(col, w), d.w, v);
                return col + w;
            }
            if (d.op == Op::F) throw FormatFault("integer item for an F field");
            if (d.op == Op::D) throw FormatFault("integer item for a D field");
            throw FormatFault("text field for a number");
        }
        case Kind::Chars: break;
    }
    if (d.op != Op::A) throw FormatFault("text item for a numeric field");
    std::size_t n = static_cast<std::size_t>(it.len());
    if (d.w == 0) w = n;
    putChars(out.field(col, w), w, it, k);
    return col + w;
}

// Reads one statement's lines into the items; false when the end of the
// file was met before the statement was complete.
bool readRecord(Unit& f, const Format& fmt, Items items);
// Writes the items as one statement's lines, built in the blank storage work.
void writeRecord(Unit& f, std::string& work, const Format& fmt, Items items);

}  // namespace rec
