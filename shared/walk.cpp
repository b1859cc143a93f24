/*
 * Runs one read or write statement: a loop over the descriptors calls back into the reader or the
 * writer, which move a running column along the current line, while a cursor over the items
 * decides when the statement is complete. A write first tries a plan of columns and writers, kept
 * with the format and made again when the items' shape changes, and walks the list when the plan
 * does not apply. A read takes the walk every time and reports a field error to the unit with its
 * columns.
 */
#include "walk.h"

namespace rec {

// Reached from storeInt during a read; readRecord catches the error and adds the columns of the
// field.
void tooLargeForItem() { throw FieldError("integer too large for its item"); }

std::string exponentField(const Format::Desc& d, double v, int scale) {
    std::string s;
    putExp(s, d.w, d.d, v, scale, 'D');
    return s;
}

std::string generalField(const Format::Desc& d, double v, int scale) {
    std::string s;
    putGeneral(s, d.w, d.d, v, scale);
    return s;
}

std::size_t putText(Line& out, std::size_t col, std::string_view s) {
    // Claiming the columns also sets the line's length to the end of the text, so the length of s
    // counts here, not the descriptor's width.
    std::memcpy(out.field(col, s.size()), s.data(), s.size());
    return col + s.size();
}

namespace {

// Takes the field at column col of the line into element k of the item;
// returns the column after it.
[[gnu::always_inline]] inline std::size_t takeField(std::string_view line, std::size_t col, const Format::Desc& d,
                                                    const Item& it, int k, int scale) {
    using Op = Format::Op;
    if (!it.writable()) throw FormatFault("read into a value");
    std::size_t w = d.w == 0 ? static_cast<std::size_t>(it.len()) : static_cast<std::size_t>(d.w);
    // The test keeps substr within the line. With 10 characters, column 8 and width 5, f holds two
    // characters, yet the column returned is still 13.
    std::string_view f = col < line.size() ? line.substr(col, w) : std::string_view();
    if (it.kind() == Kind::Chars) {
        if (d.op != Op::A) throw FormatFault("text item for a numeric field");
        char* p = static_cast<char*>(it.base()) + static_cast<std::size_t>(k) * it.len();
        std::size_t n = static_cast<std::size_t>(it.len());
        // Columns beyond the end of the line read as blanks.
        auto at = [&](std::size_t i) { return i < f.size() ? f[i] : ' '; };
        // A wide field gives its last n columns, a narrow one fills from the left: into a
        // 4-character item, ABCDEF read with A6 gives CDEF, and with A2 gives AB and two blanks.
        if (w >= n) {
            for (std::size_t i = 0; i < n; ++i) p[i] = at(w - n + i);
        } else {
            for (std::size_t i = 0; i < n; ++i) p[i] = i < w ? at(i) : ' ';
        }
        return col + w;
    }
    if (d.op == Op::A) throw FormatFault("A field for a number");
    switch (it.kind()) {
        case Kind::I16:
        case Kind::I32:
        case Kind::I64: {
            // G serves integers as well as reals; F and D are refused before the item is touched.
            if (d.op != Op::I && d.op != Op::G) throw FormatFault("real field for an integer item");
            storeInt(it, k, getInt(f));
            break;
        }
        case Kind::F32:
            if (d.op == Op::I) throw FormatFault("I field for a real item");
            *element<float>(it, k) = getReal32(f, d.d, scale);
            break;
        case Kind::F64:
            if (d.op == Op::I) throw FormatFault("I field for a real item");
            *element<double>(it, k) = getReal(f, d.d, scale);
            break;
        case Kind::Chars: break;
    }
    return col + w;
}

// One walk through a format; the caller supplies what the descriptors do.
template <typename Field, typename Skip, typename Slash, typename Lit, typename Reverse>
void walk(const Format& fmt, Cursor& cur, Field field, Skip skip, Slash slash, Lit lit, Reverse reverse) {
    using Op = Format::Op;
    const auto& ds = fmt.descs();
    // Set to 0 only here, so a scale factor stays in force over new lines and further passes until
    // another replaces it.
    int scale = 0;
    // One counter serves the whole list, so groups must not be nested.
    int groupLeft = 0;
    auto start = cur.spot();
    std::size_t i = 0;
    while (true) {
        const Format::Desc& d = ds[i];
        // Fields first, apart from the other descriptors: the switch's
        // indirect jump is costly where it is taken for every field.
        if (d.data()) {
            // Tested before the skip and again before each repetition: 3I5 with two items writes
            // two fields and ends the walk at the third.
            if (cur.done()) return;
            skip(d.skip);
            for (int r = 0; r < d.rep; ++r) {
                if (cur.done()) return;
                field(d, scale);
                cur.next();
            }
            ++i;
            continue;
        }
        if (d.op == Op::X) {
            skip(d.w);
            ++i;
            continue;
        }
        switch (d.op) {
            case Op::I:
            case Op::F:
            case Op::D:
            case Op::G:
            case Op::A:
            case Op::X: break;  // taken above
            case Op::Slash:
                if (!slash()) return;
                ++i;
                break;
            case Op::Lit:
                // No test for items left: a literal after the last item is still placed, as the
                // walk goes on to the next field or the end of the list.
                skip(d.skip);
                lit(fmt.literal(d));
                ++i;
                break;
            case Op::Scale: scale = d.lit; ++i; break;
            case Op::Open: groupLeft = d.rep; ++i; break;
            case Op::Close:
                // Close holds in d.d the index just before the group's body. With a count of 3 the
                // counter goes 2, 1, 0, so the body runs three times.
                if (--groupLeft > 0) i = static_cast<std::size_t>(d.d) + 1;
                else ++i;
                break;
            case Op::End:
                if (cur.done()) return;
                // A pass that took no item would repeat for ever, so it is refused, as is a list
                // with no point to go back to.
                if (fmt.reversion() < 0 || cur.spot() == start)
                    throw FormatFault("items left but no field in " + fmt.text());
                start = cur.spot();
                // Each further pass begins a new line: 2I5 repeated from its start writes five
                // integers as lines of 2, 2 and 1.
                if (!reverse()) return;
                i = static_cast<std::size_t>(fmt.reversion());
                break;
        }
    }
}

// How the write statement of a list of fields alone writes an element: the
// usual fields by the writer of their field and item, each other by the
// general writer.
enum How : std::uint8_t { fixedAt, fixedHeld, fixed32, int32, int16, intHeld, text, general };

// A value held in the item and one in storage need different access, hence the two writers for
// doubles. A mismatch such as an integer under F goes to the general writer, which throws the
// fault.
How howOf(const Format::Desc& d, const Item& it) {
    using Op = Format::Op;
    switch (it.kind()) {
        case Kind::F64: return d.op == Op::F ? (it.inlined() ? fixedHeld : fixedAt) : general;
        case Kind::F32: return d.op == Op::F ? fixed32 : general;
        case Kind::I32: return d.op == Op::I ? int32 : general;
        case Kind::I16: return d.op == Op::I ? int16 : general;
        case Kind::I64: return d.op == Op::I ? intHeld : general;
        case Kind::Chars: return d.op == Op::A ? text : general;
    }
    return general;
}

// Values and addresses are not compared, since the steps name elements by item number and index; a
// plan thus serves new data of the same shape.
bool sameShape(const Format::Plan& plan, Items items) {
    if (plan.shape.size() != items.size()) return false;
    const Format::Shape* s = plan.shape.data();
    for (const Item& it : items) {
        if (s->kind != it.kind() || s->inlined != it.inlined() || s->count != it.count() || s->len != it.len())
            return false;
        ++s;
    }
    return true;
}

// The plan of the list for items of their shape: the field of each element
// where the list places it.
void makePlan(const Format& fmt, Items items, Format::Plan& plan) {
    plan = {};
    for (const Item& it : items) plan.shape.push_back({it.kind(), it.inlined(), it.count(), it.len()});
    const auto& alone = fmt.fieldsAlone();
    const Format::Desc* ds = fmt.descs().data();
    std::size_t at = 0, col = 0;
    int i = 0;
    for (const Item& it : items) {
        for (int k = 0; k < it.count(); ++k, ++at) {
            // More elements than fields leaves the plan invalid but its shape recorded, so the
            // next statement of that shape goes straight to the walk.
            if (at == alone.size()) return;
            const Format::Desc& d = ds[alone[at].desc];
            // For I5, a skip of 2 and F8.2, the steps start at columns 0 and 7, and the width is
            // 15.
            col += static_cast<std::size_t>(alone[at].skip);
            int w = d.op == Format::Op::A && d.w == 0 ? it.len() : d.w;
            plan.steps.push_back({static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(w), d.d, i, k,
                                  alone[at].desc, howOf(d, it)});
            col += static_cast<std::size_t>(w);
        }
        ++i;
    }
    plan.width = col;
    plan.valid = true;
}

// The write statement of a list of fields alone with no more items than one
// pass takes: each element is written by the plan made for items of its
// shape, with no walk; false, with nothing written, for any other list and
// items.
bool writeAlone(Unit& f, std::string& work, const Format& fmt, Items items) {
    if (fmt.fieldsAlone().empty()) return false;
    Format::Plan& plan = fmt.writePlan();
    if (!sameShape(plan, items)) makePlan(fmt, items, plan);
    if (!plan.valid) return false;
    Line out(work);
    // Claims the whole line at once, so the steps can write through one pointer; a list of fields
    // alone carries no scale, hence the 0 passed below.
    char* line = out.field(0, plan.width);
    const Item* its = items.begin();
    for (const Format::Step& st : plan.steps) {
        const Item& it = its[st.item];
        char* p = line + st.col;
        const int w = static_cast<int>(st.w);
        switch (st.how) {
            case fixedAt: putFixed(p, w, st.d, *element<double>(it, st.k), 0); break;
            case fixedHeld: putFixed(p, w, st.d, it.dvalue(), 0); break;
            case fixed32: putFixed(p, w, st.d, *element<float>(it, st.k), 0); break;
            case int32: putInt(p, w, *element<int>(it, st.k)); break;
            case int16: putInt(p, w, *element<std::int16_t>(it, st.k)); break;
            case intHeld: putInt(p, w, it.ivalue()); break;
            case text: putChars(p, st.w, it, st.k); break;
            default:
                // The general writer, and the line's length again as the
                // plan has it.
                putField(out, st.col, fmt.descs()[static_cast<std::size_t>(st.desc)], it, st.k, 0);
                // ended puts the line end at the current length, which putField has just set to
                // the end of this field; fields after it would otherwise be cut off.
                out.field(0, plan.width);
        }
    }
    // The line goes out only after every step, so a fault thrown by a field leaves nothing of it
    // in the file.
    f.putLine(out.ended());
    return true;
}

}  // namespace

void writeRecord(Unit& f, std::string& work, const Format& fmt, Items items) {
    if (writeAlone(f, work, fmt, items)) return;
    Cursor cur(items.begin(), items.end());
    Line out(work);
    std::size_t col = 0;
    // Serves both a slash and a new pass; a write has no end of file to meet, so it never stops
    // the walk.
    auto end = [&] {
        f.putLine(out.ended());
        out.clear();
        col = 0;
        return true;
    };
    walk(
        fmt, cur, [&](const Format::Desc& d, int scale) { col = putField(out, col, d, cur.item(), cur.index(), scale); },
        [&](int n) { col += static_cast<std::size_t>(n); }, end,
        [&](std::string_view s) { col = putText(out, col, s); }, end);
    // The last line is put even if empty: I5 followed by a slash writes one item as two lines, the
    // second blank.
    f.putLine(out.ended());
}

bool readRecord(Unit& f, const Format& fmt, Items items) {
    Cursor cur(items.begin(), items.end());
    std::string_view line;
    // One line is read before the walk, so a statement without items still passes over a line.
    if (!f.getLine(line)) return false;
    std::size_t col = 0;
    bool ended = false;
    auto nextLine = [&] {
        col = 0;
        if (!f.getLine(line)) {
            // Items filled before the end of the file keep their new values, though the statement
            // returns false.
            ended = true;
            return false;
        }
        return true;
    };
    walk(
        fmt, cur,
        [&](const Format::Desc& d, int scale) {
            try {
                col = takeField(line, col, d, cur.item(), cur.index(), scale);
            } catch (const FieldError& e) {
                // col has not moved when takeField throws, so it still marks the field's start:
                // column 10 and width 5 are reported as 11-15.
                std::size_t w = d.w == 0 ? static_cast<std::size_t>(cur.item().len()) : static_cast<std::size_t>(d.w);
                f.fail("columns " + std::to_string(col + 1) + "-" + std::to_string(col + w) + ": " + e.what());
            }
        },
        [&](int n) { col += static_cast<std::size_t>(n); }, nextLine,
        [&](std::string_view s) { col += s.size(); }, nextLine);
    return !ended;
}

}  // namespace rec
