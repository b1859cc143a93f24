#include "records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "table.h"

namespace rec {

void stop(int code) { throw Stop{code, true, code == 13 || code == 1313}; }
void stop() { throw Stop{0, false, false}; }
void refuse() { throw Stop{0, false, true}; }

struct Files::Unit {
    std::FILE* fp = nullptr;
    std::string name;
    bool console = false;
    bool readOnly = false;
    bool kept = false;  // stays when the outputs are discarded
    bool report = false;  // ends with the diagnostic of a failure
    Identity id;         // the file's identity in the file system
    long pos = 0;        // offset of the next line
    long size = 0;       // length of the file
    long line = 0;       // lines before the position
    bool atEnd = false;  // a read has met the end of the file
    bool seek = false;   // the stream must be positioned before its next use
    bool writing = false;
    // The line last read stays in the buffer, so that stepping back over it
    // and reading it again needs no positioning of the stream.
    long lastStart = -1;  // its offset, -1 when it cannot be read again
    long lastRaw = 0;     // its length with the line end
    std::size_t lastLen = 0;
    bool replay = false;  // the next read takes the buffered line
    char* gl = nullptr;   // line buffer of getline
    std::size_t glcap = 0;
    // The stream's buffer for a file that may be written: few large writes
    // cost the system far less than many of the default size.
    std::unique_ptr<char[]> buffer;
    // Closing writes out what is left in the buffer, which still exists here because members are
    // destroyed after this body. The console's streams belong to the caller and stay open.
    ~Unit() {
        if (fp && !console) std::fclose(fp);
        std::free(gl);
    }
};

// Numbers 5 and 6 share one unit, so they share its line count. Its stream is the input; console
// output goes to out_ instead.
Files::Files(int argc, char** argv, std::FILE* in, std::FILE* out)
    : con_(new Unit), argc_(argc), argv_(argv), out_(out) {
    con_->fp = in;
    con_->console = true;
    con_->name = "console";
    u_[5] = con_;
    u_[6] = con_;
    // The storage must never be empty: a line without fields calls no growth, yet its line end is
    // stored at column 0.
    work_.resize(256, ' ');
}

// release tells the shared console unit by comparing with con_, so that unit is deleted once,
// after the loop.
Files::~Files() {
    std::fflush(out_);
    for (int u = 0; u < units; ++u) release(u);
    delete con_;
}

// Disconnects number u; 5 and 6 return to the console.
void Files::release(int u) {
    if (u_[u] != con_) delete u_[u];
    u_[u] = u == 5 || u == 6 ? con_ : nullptr;
}

namespace {

// The diagnostic of a file at a line.
Failure failureAt(const std::string& name, long line, const std::string& why) {
    return Failure("file " + name + ", line " + std::to_string(line) + ": " + why);
}

}  // namespace

void Files::fail(const Unit& f, const std::string& why) const {
    if (f.console) throw Failure("console, line " + std::to_string(f.line) + ": " + why);
    throw failureAt(f.name, f.line, why);
}

void Files::failAt(int u, const std::string& why) const { throw failureAt(name(u), line(u), why); }

namespace {

// A file name without its trailing blanks.
std::string fileName(std::string_view name) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    // A blank-filled name such as "RUN1    " becomes "RUN1", and an all-blank one becomes empty.
    // The copy also supplies the terminating NUL the system calls need.
    return std::string(name);
}

}  // namespace

// Equal names match even if no such file exists. Different names match when both exist with the
// same device and inode, as "a" and "./a" do. A name holding a NUL is not looked up, since the
// system would see only its first part.
bool sameFile(std::string_view a, std::string_view b) {
    std::string x = fileName(a), y = fileName(b);
    if (x == y) return true;
    struct stat sx {}, sy {};
    return x.find('\0') == std::string::npos && y.find('\0') == std::string::npos && stat(x.c_str(), &sx) == 0 &&
           stat(y.c_str(), &sy) == 0 && sx.st_dev == sy.st_dev && sx.st_ino == sy.st_ino;
}

void Files::open(int u, std::string_view name, const char* mode, const char* what) {
    if (u < 1 || u >= units) throw tab::IndexFault("file number " + std::to_string(u));
    std::string n = fileName(name);
    // The system would end the name at a NUL and open another file.
    if (n.find('\0') != std::string::npos) {
        std::replace(n.begin(), n.end(), '\0', '?');
        throw Failure("file " + n + ": " + what + ": the name holds a NUL character");
    }
    // The former file is closed before the new one is opened, so reopening a file on its own
    // number finds its lines written out. If the opening then fails, the number stays
    // disconnected, or returns to the console for 5 and 6.
    release(u);
    auto f = std::make_unique<Unit>();
    f->name = n;
    f->fp = n.empty() ? nullptr : std::fopen(n.c_str(), mode);
    if (!f->fp) {
        // The reason is taken at once, before building the message can change errno.
        std::string why = n.empty() ? "no file name given" : std::strerror(errno);
        throw Failure("file " + n + ": " + what + ": " + why);
    }
    // Only plain "r" is read-only; "r+", "w+" and "w+x" all allow writing.
    f->readOnly = mode[0] == 'r' && mode[1] != '+';
    if (!f->readOnly) {
        constexpr std::size_t size = 1 << 16;
        f->buffer = std::make_unique<char[]>(size);
        // The buffer has to be set before the first operation on the stream.
        std::setvbuf(f->fp, f->buffer.get(), _IOFBF, size);
    }
    struct stat st {};
    if (fstat(fileno(f->fp), &st) == 0) {
        // Reads compare their position with this size, and only writing or ending the file changes
        // it.
        f->size = static_cast<long>(st.st_size);
        f->id = {static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino)};
    }
    // Until this check has passed the unit is held by the local pointer, so a refusal closes the
    // file and leaves the number without it.
    guardInputs(u, *f);
    u_[u] = f.release();
}

// A file opened for writing must be neither connected on another number nor
// read before by this run (unless this run wrote it): the inputs of a run
// stay as they were.  Opening a file for writing changes nothing before its
// first line is written, so the refusal comes in time.
void Files::guardInputs(int u, const Unit& f) {
    const Identity& id = f.id;
    auto has = [&id](const std::vector<Identity>& v) { return std::find(v.begin(), v.end(), id) != v.end(); };
    if (f.readOnly) {
        // A file this run wrote and then reads back is not recorded as an input, so it may be
        // written again later. A file first met by reading stays barred from writing for the rest
        // of the run.
        if (!has(inputs_) && !has(written_)) inputs_.push_back(id);
        return;
    }
    for (int k = 1; k < units; ++k) {
        const Unit* o = u_[k];
        if (k != u && o && !o->console && o->id == id)
            throw Failure("file " + f.name + ": cannot be written: it is connected as file number " +
                          std::to_string(k));
    }
    if (has(inputs_)) throw Failure("file " + f.name + ": cannot be written: it is an input of this run");
    if (!has(written_)) written_.push_back(id);
}

void Files::openExisting(int u, std::string_view name) {
    open(u, name, "r", "cannot open the existing file");
}

void Files::createNew(int u, std::string_view name) {
    // The "x" makes the opening fail if the file exists, so nothing is overwritten.
    open(u, name, "w+x", "cannot create the new file");
}

void Files::openEither(int u, std::string_view name) {
    // Either way the file is connected before its first line and kept.
    std::string n = fileName(name);
    struct stat st {};
    // An existing file is opened with "r+" because "w+" would empty it before guardInputs could
    // refuse it.
    if (!n.empty() && stat(n.c_str(), &st) == 0) open(u, name, "r+", "cannot open the file");
    else open(u, name, "w+", "cannot open the file");
}

// Connects a number on its first use without an open. Arguments are used up in the order in which
// numbers are bound, not by number, and a blank argument is used up too before the name is asked.
// The first operation decides the mode: a read needs an existing file, a write a new one.
void Files::bind(int u, bool forWrite) {
    std::string n = nextArg_ < argc_ ? fileName(argv_[nextArg_++]) : std::string();
    if (n.empty()) {
        std::fprintf(out_, "File name missing or blank - please enter file name\nUNIT %d\n", u);
        std::string_view line;
        if (!getLine(*con_, line))
            fail(*con_, "end of input while asking the name of file number " + std::to_string(u));
        // The answer is copied because the view points into the console's line buffer.
        n = std::string(line);
    }
    if (forWrite) createNew(u, n);
    else openExisting(u, n);
}

Files::Unit& Files::unit(int u, bool forWrite) {
    if (u < 1 || u >= units) throw tab::IndexFault("file number " + std::to_string(u));
    if (!u_[u]) bind(u, forWrite);
    return *u_[u];
}

// Positioning never binds a file: unlike unit, this demands that the number is connected already.
// The console is refused since it has no offset to return to.
Files::Unit& Files::connected(int u) {
    if (u < 1 || u >= units || !u_[u]) throw Failure("file number " + std::to_string(u) + " is not connected");
    Unit& f = *u_[u];
    if (f.console) fail(f, "operation not possible on the console");
    return f;
}

bool Files::isOpen(int u) const { return u >= 1 && u < units && u_[u]; }
std::string Files::name(int u) const { return isOpen(u) ? u_[u]->name : std::string(); }
long Files::line(int u) const { return isOpen(u) ? u_[u]->line : 0; }
std::size_t Files::lastLength(int u) const { return isOpen(u) ? u_[u]->lastLen : 0; }

// ---------------------------------------------------------------- lines

bool Files::getLine(Unit& f, std::string_view& line) {
    if (!f.console) {
        // A stream may change from writing to reading only after a flush or a positioning, and a
        // pending move has to be carried out before the next line is taken.
        if (f.writing || f.seek) {
            std::fflush(f.fp);
            if (std::fseek(f.fp, f.pos, SEEK_SET) != 0) fail(f, "cannot position the file");
            f.writing = false;
            f.seek = false;
        }
        if (f.replay) {
            f.replay = false;
            // The stream already stands behind this line, as backspace did not move it; only the
            // unit's position has to catch up.
            f.pos = f.lastStart + f.lastRaw;
            ++f.line;
            line = std::string_view(f.gl, f.lastLen);
            return true;
        }
        // The end is judged by offset, so a read straight after a write meets it: the line written
        // is the last of the file. The flag lets backspace undo this read.
        if (f.atEnd || f.pos >= f.size) {
            f.atEnd = true;
            return false;
        }
    } else {
        std::fflush(out_);  // a prompt appears before the answer is read
    }
    ssize_t n = getline(&f.gl, &f.glcap, f.fp);
    if (n < 0) {
        if (std::ferror(f.fp)) fail(f, "read error");
        f.atEnd = true;
        return false;
    }
    f.lastStart = f.pos;
    // The raw length keeps the line end that the view loses: "abc\r\n" has raw length 5 and text
    // length 3. backspace needs the raw one to check and compute offsets.
    f.lastRaw = n;
    f.pos += n;
    ++f.line;
    std::size_t len = static_cast<std::size_t>(n);
    if (len > 0 && f.gl[len - 1] == '\n') {
        --len;
        // A carriage return is dropped only before a newline; one at the end of a last line
        // without a newline remains data.
        if (len > 0 && f.gl[len - 1] == '\r') --len;
    }
    f.lastLen = len;
    line = std::string_view(f.gl, len);
    return true;
}

// Files are sequential: a line written anywhere becomes the last one. The first write after a read
// or a move cuts the file at the position, while further writes skip that block and go straight to
// the buffer.
void Files::putLine(Unit& f, std::string_view line) {  // line with its line end
    if (f.readOnly) fail(f, "file opened for reading cannot be written");
    if (!f.console) {
        // The buffered line may lie in the part about to be cut off, so it must not be replayed.
        f.replay = false;
        f.lastStart = -1;
        if (!f.writing || f.seek) {
            std::fflush(f.fp);
            if (f.pos < f.size) {
                // Whatever followed the position is gone.
                if (ftruncate(fileno(f.fp), f.pos) != 0) fail(f, "cannot shorten the file");
                f.size = f.pos;
            }
            if (std::fseek(f.fp, f.pos, SEEK_SET) != 0) fail(f, "cannot position the file");
            // A last line read without its line end gets one before the new line.
            char c = '\n';
            // With the file "a\nb" read to its end the position is 3 and the byte before it is
            // "b", so a newline goes in first and the position becomes 4. pread leaves the offset
            // set by fseek alone.
            if (f.pos > 0 && pread(fileno(f.fp), &c, 1, f.pos - 1) == 1 && c != '\n') {
                if (std::fputc('\n', f.fp) == EOF) fail(f, "write error");
                ++f.pos;
            }
            f.writing = true;
            f.seek = false;
        }
        // Once a line follows, the end met earlier no longer counts; otherwise the next backspace
        // would only clear the flag instead of stepping over this line.
        f.atEnd = false;
    }
    std::FILE* fp = f.console ? out_ : f.fp;
    if (std::fwrite(line.data(), 1, line.size(), fp) != line.size()) fail(f, "write error");
    // The console counts only the lines read from it, so its error messages name input lines.
    if (!f.console) {
        f.pos += static_cast<long>(line.size());
        f.size = f.pos;
        ++f.line;
    }
}

// ---------------------------------------------------------------- walk

namespace {

// The cursor over an item list, element by element.
class Cursor {
public:
    // The cursor is either done or on an existing element: ranges of zero or negative count are
    // passed over here and in next, so item may be used whenever done is false.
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
        // One byte beyond the field is kept for the line end, hence the comparison with equality:
        // of 256 bytes, an end at 255 still fits and 256 doubles the storage. The pointer returned
        // holds only until the next call, which may move the storage.
        std::size_t end = col + w;
        if (end >= s_.size()) grow(end);
        // The line ends at the field placed last, so fields must be placed from left to right.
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
        // The extra byte is the line end set by ended; left in place, it would show up in a column
        // skipped by a later line.
        std::memset(s_.data(), ' ', n_ + 1);
        n_ = 0;
    }

private:
    std::string& s_;
    std::size_t n_ = 0;
    [[gnu::noinline]] void grow(std::size_t end) { s_.resize(std::max(end + 1, 2 * s_.size()), ' '); }
};

template <typename T>
T* element(const Item& it, int k) {
    return static_cast<T*>(it.base()) + k;
}

// Stores an integer read into element k of an integer item of any width.
void storeInt(const Item& it, int k, std::int64_t v) {
    // The range is checked before narrowing, so a value such as 40000 for a 16-bit item is an
    // error and the item stays unchanged.
    if (it.kind() == Kind::I16) {
        if (v < -32768 || v > 32767) throw FieldError("integer too large for its item");
        *element<std::int16_t>(it, k) = static_cast<std::int16_t>(v);
    } else if (it.kind() == Kind::I32) {
        if (v < -2147483647LL - 1 || v > 2147483647LL) throw FieldError("integer too large for its item");
        *element<int>(it, k) = static_cast<int>(v);
    } else {
        *element<std::int64_t>(it, k) = v;
    }
}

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

// The column moves on by the length of the text itself, so a field built as a string counts with
// the width it really has. An empty text still extends the line to this column.
std::size_t putText(Line& out, std::size_t col, std::string_view s) {
    std::memcpy(out.field(col, s.size()), s.data(), s.size());
    return col + s.size();
}

// Places the field at column col of the line; returns the column after it.
[[gnu::always_inline]] inline std::size_t putField(Line& out, std::size_t col, const Format::Desc& d, const Item& it, int k,
                                                   int scale) {
    using Op = Format::Op;
    std::size_t w = static_cast<std::size_t>(d.w);
    // By value an item holds a 64-bit integer or a double.
    switch (it.kind()) {
        case Kind::F64:
        case Kind::F32: {
            // A float given by value is held as a double, so the F32 kind always refers to a
            // variable; only F64 has to tell held values from pointers.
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
            std::int64_t v = it.kind() == Kind::I32 ? *element<int>(it, k)
                             : it.kind() == Kind::I16 ? *element<std::int16_t>(it, k)
                             : it.inlined()           ? it.ivalue()
                                                      : *element<std::int64_t>(it, k);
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
    // A mismatch of item and descriptor is an error of the program, not of its data, so it is a
    // FormatFault, which run reports as an internal fault.
    if (d.op != Op::A) throw FormatFault("text item for a numeric field");
    // The texts of a range lie directly behind each other, len characters apart.
    const char* p = static_cast<const char*>(it.base()) + static_cast<std::size_t>(k) * it.len();
    std::size_t n = static_cast<std::size_t>(it.len());
    if (d.w == 0) w = n;
    char* to = out.field(col, w);
    // A wide field sets the text to the right: "ABC" in A5 gives two blanks and "ABC", the blanks
    // being already in the line. A narrow one keeps the left part: "ABCDE" in A3 gives "ABC".
    if (w >= n)
        std::memcpy(to + (w - n), p, n);
    else
        std::memcpy(to, p, w);
    return col + w;
}

void getField(std::string_view line, std::size_t col, const Format::Desc& d, const Item& it, int k,
              int scale) {
    using Op = Format::Op;
    if (!it.writable()) throw FormatFault("read into a value");
    std::size_t w = d.w == 0 ? static_cast<std::size_t>(it.len()) : static_cast<std::size_t>(d.w);
    // A line may end before or within the field; the view then is empty or shorter than the width,
    // and text items supply the missing blanks themselves.
    std::string_view f = col < line.size() ? line.substr(col, w) : std::string_view();
    if (it.kind() == Kind::Chars) {
        if (d.op != Op::A) throw FormatFault("text item for a numeric field");
        char* p = static_cast<char*>(it.base()) + static_cast<std::size_t>(k) * it.len();
        std::size_t n = static_cast<std::size_t>(it.len());
        // Columns beyond the end of the line read as blanks.
        auto at = [&](std::size_t i) { return i < f.size() ? f[i] : ' '; };
        // A wide field gives its last columns: A5 over "ABCDE" stores "CDE" in a text of 3. A
        // narrow one fills from the left: A2 over "AB" stores "AB" and two blanks in a text of 4.
        if (w >= n) {
            for (std::size_t i = 0; i < n; ++i) p[i] = at(w - n + i);
        } else {
            for (std::size_t i = 0; i < n; ++i) p[i] = i < w ? at(i) : ' ';
        }
        return;
    }
    if (d.op == Op::A) throw FormatFault("A field for a number");
    switch (it.kind()) {
        case Kind::I16:
        case Kind::I32:
        case Kind::I64: {
            if (d.op != Op::I && d.op != Op::G) throw FormatFault("real field for an integer item");
            return storeInt(it, k, getInt(f));
        }
        case Kind::F32:
            if (d.op == Op::I) throw FormatFault("I field for a real item");
            *element<float>(it, k) = getReal32(f, d.d, scale);
            return;
        case Kind::F64:
            if (d.op == Op::I) throw FormatFault("I field for a real item");
            *element<double>(it, k) = getReal(f, d.d, scale);
            return;
        case Kind::Chars: return;
    }
}

// One walk through a format; the caller supplies what the descriptors do.
template <typename Field, typename Skip, typename Slash, typename Lit, typename Reverse>
void walk(const Format& fmt, Cursor& cur, Field field, Skip skip, Slash slash, Lit lit, Reverse reverse) {
    using Op = Format::Op;
    const auto& ds = fmt.descs();
    // The factor lasts until the next Scale entry, also across a restart at the end of the format.
    int scale = 0;
    // One counter serves all groups, so a group must not lie within another.
    int groupLeft = 0;
    auto start = cur.spot();
    std::size_t i = 0;
    while (true) {
        const Format::Desc& d = ds[i];
        // Fields first, apart from the other descriptors: the switch's
        // indirect jump is costly where it is taken for every field.
        if (d.data()) {
            // The walk stops at the first field without an item, not after the last item. With the
            // literal "N=", I3, the literal " M=", I3 and the single value 7, the line written is
            // "N=  7 M=". The test comes before the skip, so the unused field moves no column.
            if (cur.done()) return;
            skip(d.skip);
            // A repeat count takes its elements one by one and may run out of them midway; the
            // skip above applies once, before the first.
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
                // A false return means that a read found no further line, so the walk ends with
                // items left over.
                if (!slash()) return;
                ++i;
                break;
            case Op::Lit:
                skip(d.skip);
                lit(fmt.literal(d));
                ++i;
                break;
            case Op::Scale: scale = d.lit; ++i; break;
            case Op::Open: groupLeft = d.rep; ++i; break;
            case Op::Close:
                // The jump goes to the entry behind the Open, as the Open itself would set the
                // counter anew. For a group count of 2 the first Close leaves 1 and goes back, the
                // second leaves 0 and goes on.
                if (--groupLeft > 0) i = static_cast<std::size_t>(d.d) + 1;
                else ++i;
                break;
            case Op::End:
                if (cur.done()) return;
                // Items are left, so the format is used again on a new line: I4 repeated twice
                // with five elements takes three lines of 2, 2 and 1. If the last pass took no
                // element, another would not either, and the fault prevents an endless loop.
                if (fmt.reversion() < 0 || cur.spot() == start)
                    throw FormatFault("items left but no field in " + fmt.text());
                start = cur.spot();
                if (!reverse()) return;
                i = static_cast<std::size_t>(fmt.reversion());
                break;
        }
    }
}

}  // namespace

void Files::write(int u, const Format& fmt, Items items) {
    // A number without a file is bound here, as a new file.
    Unit& f = unit(u, true);
    Cursor cur(items.begin(), items.end());
    Line out(work_);
    std::size_t col = 0;
    // Serves both a slash and a restart of the format: each sends the line so far and begins an
    // empty one. The last line is sent after the walk, so one slash makes two lines, and a write
    // without items still makes one.
    auto end = [&] {
        putLine(f, out.ended());
        out.clear();
        col = 0;
        return true;
    };
    // A skip only moves the column and does not lengthen the line, so columns skipped after the
    // last field are not written.
    walk(
        fmt, cur, [&](const Format::Desc& d, int scale) { col = putField(out, col, d, cur.item(), cur.index(), scale); },
        [&](int n) { col += static_cast<std::size_t>(n); }, end,
        [&](std::string_view s) { col = putText(out, col, s); }, end);
    putLine(f, out.ended());
}

bool Files::walkRead(Unit& f, const Format& fmt, Items items) {
    Cursor cur(items.begin(), items.end());
    std::string_view line;
    // The first line is taken before the walk, so a read without items passes over one line.
    if (!getLine(f, line)) return false;
    std::size_t col = 0;
    bool ended = false;
    auto nextLine = [&] {
        col = 0;
        if (!getLine(f, line)) {
            // The walk itself returns nothing, so this flag carries the end of the file out of it.
            // Items filled from earlier lines keep their new values.
            ended = true;
            return false;
        }
        return true;
    };
    walk(
        fmt, cur,
        [&](const Format::Desc& d, int scale) {
            try {
                getField(line, col, d, cur.item(), cur.index(), scale);
            } catch (const FieldError& e) {
                // Columns are reported from 1: a field of width 3 at column offset 4 is named as
                // columns 5-7. fail adds the file and line and turns the error into a Failure.
                std::size_t w = d.w == 0 ? static_cast<std::size_t>(cur.item().len()) : static_cast<std::size_t>(d.w);
                fail(f, "columns " + std::to_string(col + 1) + "-" + std::to_string(col + w) + ": " + e.what());
            }
            col += d.w == 0 ? static_cast<std::size_t>(cur.item().len()) : static_cast<std::size_t>(d.w);
        },
        [&](int n) { col += static_cast<std::size_t>(n); }, nextLine,
        [&](std::string_view s) { col += s.size(); }, nextLine);
    return !ended;
}

void Files::read(int u, const Format& fmt, Items items) {
    Unit& f = unit(u, false);
    if (!walkRead(f, fmt, items)) fail(f, "end of file met by a read");
}

bool Files::readOrEnd(int u, const Format& fmt, Items items) { return walkRead(unit(u, false), fmt, items); }

// ---------------------------------------------------------------- free layout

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
            // Separators within quotes belong to the value. The scan below goes on from the
            // closing quote, so the token includes it; without a closing quote the rest of the
            // line is taken.
            j = line.find(q, i + 1);
            if (j == std::string_view::npos) j = line.size();
        }
        while (j < line.size() && !separator(line[j])) ++j;
        std::string_view tok = line.substr(i, j - i);
        i = j;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // One comma after a value belongs to it. In "1,,2" the first is taken with the 1, the
        // second stands alone and gives an empty token, so the second of three items is left as it
        // was and 3 is returned. A comma at the end of the line adds no value.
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
                    // Quotes are removed only as a matching pair around the whole token; a shorter
                    // text is then blank filled and a longer one cut.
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

bool Files::readFreeOrEnd(int u, Items items) {
    Unit& f = unit(u, false);
    Cursor cur(items.begin(), items.end());
    std::string_view line;
    // Lines are read until the items are filled, so a value list may spread over several lines and
    // blank lines are passed over. What remains of the last line is dropped, as the next read
    // starts with a new line. Without items no line is taken.
    while (!cur.done()) {
        if (!getLine(f, line)) return false;
        try {
            freeValues(line, cur);
        } catch (const FieldError& e) {
            fail(f, e.what());
        }
    }
    return true;
}

// Takes exactly one line, however many values it holds: "3 4" for four items returns 2 and leaves
// the last two unchanged.
int Files::readFreeLine(int u, Items items) {
    Unit& f = unit(u, false);
    Cursor cur(items.begin(), items.end());
    std::string_view line;
    if (!getLine(f, line)) fail(f, "end of file met by a read");
    try {
        return freeValues(line, cur);
    } catch (const FieldError& e) {
        fail(f, e.what());
    }
}

void Files::readFree(int u, Items items) {
    if (!readFreeOrEnd(u, items)) fail(unit(u, false), "end of file met by a read");
}

void Files::writeFree(int u, Items items) {
    Unit& f = unit(u, true);
    Line out(work_);
    // The line starts with a blank and one blank stands between elements: the text "N" and the
    // integer 7 give 1 + 1 + 1 + 11 = 14 columns.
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
                // Eleven columns are just enough for -2147483648, the longest 32-bit value.
                case Kind::I64: d.op = Format::Op::I; d.w = 11; break;
                case Kind::F32:
                case Kind::F64: d.op = Format::Op::G; d.w = 15; d.d = 7; break;
            }
            col = putField(out, col, d, it, k, 0);
        }
    }
    // Without elements no field was placed; this gives the line its leading blank all the same.
    if (out.size() < col) out.field(col, 0);
    putLine(f, out.ended());
}

// ---------------------------------------------------------------- positioning

void Files::rewind(int u) {
    Unit& f = connected(u);
    // Lines written are in the file once it is rewound, for any reader of it.
    if (f.writing) std::fflush(f.fp);
    f.pos = 0;
    f.line = 0;
    f.atEnd = false;
    // The stream moves only at the next read or write. A write at this point cuts the file to
    // nothing before its line goes out.
    f.seek = true;
    f.replay = false;
    f.lastStart = -1;
}

void Files::backspace(int u) {
    Unit& f = connected(u);
    if (f.atEnd) {  // undo the read that met the end
        f.atEnd = false;
        return;
    }
    if (f.pos == 0) return;
    // The buffered line can be replayed only if it is the one just before the position. A second
    // backspace in a row fails this test, as the position is then at the line's start, and
    // searches the file instead.
    if (f.lastStart >= 0 && !f.writing && !f.seek && f.pos == f.lastStart + f.lastRaw) {
        f.pos = f.lastStart;
        f.replay = true;
        if (f.line > 0) --f.line;
        return;
    }
    f.replay = false;
    f.lastStart = -1;
    // The search reads the file beneath the stream, so lines still in the buffer must reach it
    // first.
    std::fflush(f.fp);
    // Find the start of the line that ends just before the position.
    long q = f.pos;
    char c = 0;
    // The line's own newline is left out of the search, which would otherwise stop at it. For
    // "ab\ncd\n" at position 6 the search covers offsets 0 to 4, finds the newline at 2 and
    // returns to 3.
    if (pread(fileno(f.fp), &c, 1, q - 1) == 1 && c == '\n') --q;
    char buf[4096];
    long start = 0;
    while (q > 0) {
        // Blocks are read backwards from the position, so a long file costs no more than its last
        // line. If no newline turns up, the line starts at offset 0.
        long from = q > static_cast<long>(sizeof buf) ? q - static_cast<long>(sizeof buf) : 0;
        ssize_t n = pread(fileno(f.fp), buf, static_cast<std::size_t>(q - from), from);
        if (n != q - from) fail(f, "cannot step back");
        bool found = false;
        for (long k = n - 1; k >= 0; --k)
            if (buf[k] == '\n') {
                start = from + k + 1;
                found = true;
                break;
            }
        if (found) break;
        q = from;
    }
    f.pos = start;
    if (f.line > 0) --f.line;
    f.seek = true;
}

void Files::endFile(int u) {
    Unit& f = connected(u);
    // Flushed first, so that no buffered line is added to the file after the cut.
    std::fflush(f.fp);
    if (f.readOnly) fail(f, "file opened for reading cannot be ended");
    if (ftruncate(fileno(f.fp), f.pos) != 0) fail(f, "cannot end the file");
    f.size = f.pos;
    f.seek = true;
    f.replay = false;
    f.lastStart = -1;
}

// The line count goes with the offset, since it could not be told from the offset alone after a
// return.
Mark Files::mark(int u) {
    Unit& f = connected(u);
    return {f.pos, f.line};
}

void Files::restore(int u, const Mark& m) {
    Unit& f = connected(u);
    // A mark lies outside the file once the file has been cut before it. The size also counts
    // lines still in the buffer, so a mark set after a write is accepted.
    if (m.pos < 0 || m.pos > f.size) fail(f, "cannot return to a position outside the file");
    f.pos = m.pos;
    f.line = m.line;
    f.atEnd = false;
    f.seek = true;
    f.replay = false;
    f.lastStart = -1;
}

// Closing an unconnected number does nothing. A closed number other than 5 and 6 is bound anew at
// its next use, which takes the next program argument.
void Files::close(int u) {
    if (isOpen(u)) release(u);
}

void Files::discardOutputs() {
    for (int u = 1; u < units; ++u) {
        Unit* f = u_[u];
        if (!f || f->console || f->readOnly || f->kept) continue;
        // The name is copied since release deletes the unit holding it. The file is closed before
        // it is removed, and files closed earlier in the run are not touched.
        std::string name = f->name;
        release(u);
        std::remove(name.c_str());
    }
}

void Files::keep(int u, bool kept) { connected(u).kept = kept; }

void Files::report(int u) {
    Unit& f = connected(u);
    f.kept = true;
    f.report = true;
}

void Files::endReports(const std::string& diagnostic) {
    static const Format line("(A)");
    for (int u = 1; u < units; ++u) {
        if (!u_[u] || !u_[u]->report) continue;
        try {
            write(u, line, {diagnostic});
        } catch (const std::exception&) {
            // A report that cannot be written: the error stream has the diagnostic.
        }
    }
}

// ---------------------------------------------------------------- run

int run(const char* program, void (*body)(Files&), int argc, char** argv) {
    int status = 0;
    bool refused = false;
    std::string diagnostic;
    Files files(argc, argv);
    try {
        body(files);
    } catch (const Stop& s) {
        std::fflush(stdout);
        if (s.hasCode) {
            std::printf("STOP %d\n", s.code);
            status = s.code;
        }
        refused = s.refused;
    } catch (const Failure& e) {
        diagnostic = std::string(program) + ": " + e.what();
        status = failureStatus;
    } catch (const FieldError& e) {
        diagnostic = std::string(program) + ": " + e.what();
        status = failureStatus;
    } catch (const std::exception& e) {
        diagnostic = std::string(program) + ": internal fault: " + e.what();
        status = faultStatus;
    }
    if (!diagnostic.empty()) files.endReports(diagnostic);
    if (refused || !diagnostic.empty()) files.discardOutputs();
    std::fflush(stdout);
    if (!diagnostic.empty()) std::fprintf(stderr, "%s\n", diagnostic.c_str());
    return status;
}

}  // namespace rec
