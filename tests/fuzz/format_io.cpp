// Lines read and values written through an edit-descriptor list.  The data
// begin with a byte of choices, then the list itself on one line; what
// follows is the file read (FUZZ_READ) or the bytes of the values written
// (FUZZ_WRITE).  Every item matches its field, so a fault of the list walk
// is a finding.  Writing also checks each field conversion on its own: a
// field is exactly its width, and a value written without asterisks reads
// back within the rounding of its last digit.
#include <cmath>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <limits>
#include <utility>
#include <vector>

#include "harness.h"

namespace {

using rec::Format;
using rec::Item;
using Op = Format::Op;

constexpr int maxItems = 32;

// One item of each kind a field can take; the list picks one of them.
struct Slot {
    int i = 0;
    std::int16_t s = 0;
    double d = 0;
    float f = 0;
    rec::Text<1> t1;
    rec::Text<8> t8;
    rec::Text<12> t12;
    rec::Text<66> t66;
    rec::Text<200> t200;
};

// The data fields met by one walk from descriptor `from` to the end of the list.
void fields(const Format& f, std::size_t from, std::vector<Format::Desc>& out) {
    const auto& ds = f.descs();
    std::size_t groupStart = 0;
    int groupRep = 1;
    for (std::size_t i = from; i < ds.size() && out.size() < maxItems; ++i) {
        const Format::Desc& d = ds[i];
        if (d.data()) {
            for (int r = 0; r < d.rep && out.size() < maxItems; ++r) out.push_back(d);
        } else if (d.op == Op::Open) {
            groupStart = out.size();
            groupRep = d.rep;
        } else if (d.op == Op::Close) {
            std::size_t end = out.size();
            for (int r = 1; r < groupRep && out.size() < maxItems; ++r)
                for (std::size_t k = groupStart; k < end && out.size() < maxItems; ++k) out.push_back(out[k]);
        }
    }
}

// The fields of the items: one walk, then `more` walks from the reversion point.
std::vector<Format::Desc> itemFields(const Format& f, int more) {
    std::vector<Format::Desc> out;
    fields(f, 0, out);
    if (f.reversion() >= 0) {
        std::size_t rev = static_cast<std::size_t>(f.reversion());
        for (int k = 0; k < more; ++k) fields(f, rev, out);
    }
    return out;
}

// A text item of 1, 8, 12, 66 or 200 characters: shorter, as long as and
// longer than fields of many widths.
Item textItem(Slot& s, int w, int pick) {
    switch ((w + pick) % 5) {
        case 0: return s.t1;
        case 1: return s.t8;
        case 2: return s.t12;
        case 3: return s.t66;
        default: return s.t200;
    }
}

Item itemFor(Slot& s, const Format::Desc& d, int k, unsigned choice) {
    switch (d.op) {
        case Op::I: return choice & 4 ? Item(s.s) : Item(s.i);
        case Op::G:
            if (choice & 16 && k % 2) return Item(s.i);
            [[fallthrough]];
        case Op::F:
        case Op::D: return choice & 8 ? Item(s.f) : Item(s.d);
        default: return textItem(s, d.w, k + static_cast<int>(choice >> 5));
    }
}

template <std::size_t... K>
void readItems(rec::Files& io, const Format& f, const Item* it, bool orEnd, bool& more, std::index_sequence<K...>) {
    if (orEnd) more = io.readOrEnd(1, f, {it[K]...});
    else io.read(1, f, {it[K]...});
}

template <std::size_t... K>
void writeItems(rec::Files& io, const Format& f, const Item* it, std::index_sequence<K...>) {
    io.write(2, f, {it[K]...});
}

template <std::size_t... N>
auto readers(std::index_sequence<N...>) {
    using Fn = void (*)(rec::Files&, const Format&, const Item*, bool, bool&);
    return std::array<Fn, sizeof...(N)>{[](rec::Files& io, const Format& f, const Item* it, bool e, bool& m) {
        readItems(io, f, it, e, m, std::make_index_sequence<N>());
    }...};
}

template <std::size_t... N>
auto writers(std::index_sequence<N...>) {
    using Fn = void (*)(rec::Files&, const Format&, const Item*);
    return std::array<Fn, sizeof...(N)>{
        [](rec::Files& io, const Format& f, const Item* it) { writeItems(io, f, it, std::make_index_sequence<N>()); }...};
}

const auto readN = readers(std::make_index_sequence<maxItems + 1>());
const auto writeN = writers(std::make_index_sequence<maxItems + 1>());

// What one run uses, set before the program body runs.
struct Run {
    const Format* f = nullptr;
    std::vector<Item> items;
    unsigned choice = 0;
} run;

#if defined(FUZZ_WRITE)
[[noreturn]] void finding(const char* what, const Format::Desc& d, double v, const std::string& field) {
    std::fprintf(stderr, "fuzz: %s: op %d w %d d %d value %.17g field '%s'\n", what, static_cast<int>(d.op), d.w, d.d,
                 v, field.c_str());
    std::abort();
}

// Ulps of v and the rounding of a field's last digit, with room for the
// scale factor's multiplication.
bool near(double back, double v, double unit) {
    double tol = 0.5 * unit * (1 + 1e-9) + 8 * std::fabs(v) * std::numeric_limits<double>::epsilon();
    return std::fabs(back - v) <= tol;
}

// One field conversion on its own.
void checkField(const Format::Desc& d, int scale, double v, std::int64_t iv) {
    std::string out;
    bool integer = d.op == Op::I;
    switch (d.op) {
        case Op::I: rec::putInt(out, d.w, iv); break;
        case Op::F: rec::putFixed(out, d.w, d.d, v, scale); break;
        case Op::D: rec::putExp(out, d.w, d.d, v, scale, 'D'); break;
        case Op::G: rec::putGeneral(out, d.w, d.d, v, scale); break;
        default: return;
    }
    if (out.size() != static_cast<std::size_t>(d.w)) finding("field not of its width", d, v, out);
    if (out.find('*') != std::string::npos || d.w > 120) return;
    try {
        if (integer) {
            if (rec::getInt(out) != iv) finding("integer reads back changed", d, static_cast<double>(iv), out);
            return;
        }
        if (!std::isfinite(v) || std::fabs(v) > 1e300 || std::fabs(v) < 1e-300) return;
        double back = 0;
        switch (d.op) {
            case Op::F:
                if (std::abs(scale) > 30) return;
                back = rec::getReal(out, d.d, scale);
                if (!near(back, v, std::pow(10.0, -d.d - scale))) finding("F field reads back changed", d, v, out);
                break;
            case Op::D: {
                back = rec::getReal(out, d.d, 0);
                int m = scale > 0 ? d.d + 1 : d.d + scale;
                if (m > 17) return;
                double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) + 1 - m);
                if (!near(back, v, 10 * unit)) finding("D field reads back changed", d, v, out);
                break;
            }
            default: {
                if (d.d < 1 || d.d > 17) return;
                back = rec::getReal(out, d.d, 0);
                double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) + 1 - d.d);
                if (!near(back, v, 10 * unit)) finding("G field reads back changed", d, v, out);
            }
        }
    } catch (const rec::FieldError& e) {
        finding(e.what(), d, v, out);
    }
}

// Each data field of the list with the value of its item, under the scale
// factor in force where it stands.
void checkFields(const Format& f, const std::vector<Format::Desc>& fs, const Slot* slots) {
    std::size_t k = 0;
    int scale = 0;
    for (const Format::Desc& d : f.descs()) {
        if (d.op == Op::Scale) scale = d.lit;
        if (!d.data()) continue;
        for (int r = 0; r < d.rep && k < fs.size(); ++r, ++k)
            checkField(d, scale, slots[k].d, static_cast<std::int64_t>(slots[k].i));
    }
}
#endif

void body(rec::Files& io) {
    bool more = true;
#if defined(FUZZ_READ)
    io.openExisting(1, "in");
    for (int n = 0; n < 20 && more; ++n) {
        readN[run.items.size()](io, *run.f, run.items.data(), run.choice & 64, more);
        if (run.choice & 128 && n == 0) io.backspace(1);
    }
#else
    (void)more;
    io.createNew(2, "out");
    writeN[run.items.size()](io, *run.f, run.items.data());
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return -1;
    std::string_view in = fuzz::text(data + 1, size - 1);
    std::size_t eol = in.find('\n');
    if (eol == std::string_view::npos) eol = in.size();
    std::string_view list = in.substr(0, eol);
    std::string_view rest = eol < in.size() ? in.substr(eol + 1) : std::string_view();
    std::unique_ptr<Format> f;
    try {
        f = std::make_unique<Format>(list);
    } catch (const rec::FormatFault&) {
        return -1;
    }
    run.f = f.get();
    run.choice = data[0];
    std::vector<Format::Desc> fs = itemFields(*f, run.choice & 3);
    std::vector<Slot> slots(fs.size());
    run.items.clear();
    for (std::size_t k = 0; k < fs.size(); ++k) run.items.push_back(itemFor(slots[k], fs[k], static_cast<int>(k), run.choice));
    fuzz::fresh();
#if defined(FUZZ_READ)
    fuzz::put("in", rest);
#else
    // The values: eight bytes an item, as an integer and as a double, and
    // its text from the same bytes.
    for (std::size_t k = 0; k < slots.size(); ++k) {
        unsigned char b[8] = {};
        std::size_t at = 8 * k;
        if (at < rest.size()) std::memcpy(b, rest.data() + at, std::min<std::size_t>(8, rest.size() - at));
        Slot& s = slots[k];
        std::int64_t iv;
        std::memcpy(&iv, b, 8);
        std::memcpy(&s.d, b, 8);
        s.i = static_cast<int>(iv);
        s.s = static_cast<std::int16_t>(iv);
        s.f = static_cast<float>(std::clamp(s.d, -3.0e38, 3.0e38));
        if (std::isnan(s.d)) s.f = std::numeric_limits<float>::quiet_NaN();
        std::string t = at < rest.size() ? std::string(rest.substr(at, 200)) : std::string();
        s.t1.assign(t);
        s.t8.assign(t);
        s.t12.assign(t);
        s.t66.assign(t);
        s.t200.assign(t);
    }
    checkFields(*f, fs, slots.data());
#endif
    fuzz::drive(body, "\n");
    return 0;
}
