#include "freelayout.h"

#include "walk.h"

namespace rec {

namespace {

bool separator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// Takes values of one line into the items from the cursor on, until the
// items or the line run out; returns how many values it took.  An unreadable
// value is a field error that names it.
int freeValues(std::string_view line, Cursor& cur) {
    int taken = 0;
    std::size_t i = 0;
    while (!cur.done()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::size_t j = i;
        if (line[i] == '\'' || line[i] == '"') {
            char q = line[i];
            j = line.find(q, i + 1);
            if (j == std::string_view::npos) j = line.size();
        }
        while (j < line.size() && !separator(line[j])) ++j;
        std::string_view tok = line.substr(i, j - i);
        i = j;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] == ',') ++i;
        ++taken;
        if (tok.empty()) {  // two commas: the item keeps its value
            cur.next();
            continue;
        }
        const Item& it = cur.item();
        if (!it.writable()) throw FormatFault("read into a value");
        try {
            switch (it.kind()) {
                case Kind::Chars: {
                    if (tok.size() >= 2 && (tok[0] == '\'' || tok[0] == '"') && tok.back() == tok[0])
                        tok = tok.substr(1, tok.size() - 2);
                    char* p = static_cast<char*>(it.base()) + static_cast<std::size_t>(cur.index()) * it.len();
                    for (int c = 0; c < it.len(); ++c)
                        p[c] = static_cast<std::size_t>(c) < tok.size() ? tok[static_cast<std::size_t>(c)] : ' ';
                    break;
                }
                case Kind::I16:
                case Kind::I32:
                case Kind::I64: {
                    storeInt(it, cur.index(), getInt(tok));
                    break;
                }
                case Kind::F32: *element<float>(it, cur.index()) = getReal32(tok, 0, 0); break;
                case Kind::F64: *element<double>(it, cur.index()) = getReal(tok, 0, 0); break;
            }
        } catch (const FieldError& e) {
            throw FieldError("value '" + std::string(tok.substr(0, 40)) + "': " + e.what());
        }
        cur.next();
    }
    return taken;
}

}  // namespace

bool freeRead(Unit& f, Items items) {
    Cursor cur(items.begin(), items.end());
    std::string_view line;
    while (!cur.done()) {
        if (!f.getLine(line)) return false;
        try {
            freeValues(line, cur);
        } catch (const FieldError& e) {
            f.fail(e.what());
        }
    }
    return true;
}

int freeReadLine(Unit& f, Items items) {
    Cursor cur(items.begin(), items.end());
    std::string_view line;
    if (!f.getLine(line)) f.fail("end of file met by a read");
    try {
        return freeValues(line, cur);
    } catch (const FieldError& e) {
        f.fail(e.what());
    }
}

void freeWrite(Unit& f, std::string& work, Items items) {
    Line out(work);
    std::size_t col = 1;
    bool first = true;
    for (const Item& it : items) {
        for (int k = 0; k < it.count(); ++k) {
            if (!first) ++col;
            first = false;
            Format::Desc d{};
            switch (it.kind()) {
                case Kind::Chars: d.op = Format::Op::A; break;
                case Kind::I16:
                case Kind::I32:
                case Kind::I64: d.op = Format::Op::I; d.w = 11; break;
                case Kind::F32:
                case Kind::F64: d.op = Format::Op::G; d.w = 15; d.d = 7; break;
            }
            col = putField(out, col, d, it, k, 0);
        }
    }
    if (out.size() < col) out.field(col, 0);
    f.putLine(out.ended());
}

}  // namespace rec
