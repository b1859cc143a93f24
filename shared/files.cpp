/*
 * Keeps a table of numbered files and passes each read or write to the record code with the file
 * that its number stands for. A number not yet connected is bound at its first transfer, to the
 * next command-line argument or a name asked for on the console. Every opening runs through open,
 * which records the file's identity so that an input of the run is not opened for writing. After a
 * failure, outputs can be removed or reports given the diagnostic.
 */
#include "files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "freelayout.h"
#include "table.h"
#include "walk.h"

namespace rec {

Files::Files(int argc, char** argv, std::FILE* in, std::FILE* out)
    : con_(std::make_unique<Unit>()), argc_(argc), argv_(argv), out_(out) {
    con_->fp = in;
    con_->screen = out;
    con_->console = true;
    con_->name = "console";
    work_.resize(256, ' ');
}

Files::~Files() { std::fflush(out_); }

void Files::failAt(int u, const std::string& why) const { throw failureAt(name(u), line(u), why); }

namespace {

// A file name without its trailing blanks.
std::string fileName(std::string_view name) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return std::string(name);
}

}  // namespace

// Equal names count as the same file even when nothing exists under them. Different names are
// compared by device and inode, so "a" and "./a" or two links to one file match.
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
    // The old connection of this number ends before the new file is opened, so a failed open
    // leaves the number unconnected.
    u_[u].reset();
    auto f = std::make_unique<Unit>();
    f->name = n;
    f->fp = n.empty() ? nullptr : std::fopen(n.c_str(), mode);
    if (!f->fp) {
        std::string why = n.empty() ? "no file name given" : std::strerror(errno);
        throw Failure("file " + n + ": " + what + ": " + why);
    }
    f->readOnly = mode[0] == 'r' && mode[1] != '+';
    if (!f->readOnly) {
        // The stream uses this buffer until it is closed, so the Unit owns it. setvbuf must come
        // before any other operation on the stream.
        constexpr std::size_t size = 1 << 16;
        f->buffer = std::make_unique<char[]>(size);
        std::setvbuf(f->fp, f->buffer.get(), _IOFBF, size);
    }
    struct stat st {};
    if (fstat(fileno(f->fp), &st) == 0) {
        f->size = static_cast<long>(st.st_size);
        f->id = {static_cast<unsigned long>(st.st_dev), static_cast<unsigned long>(st.st_ino)};
    }
    // The guard runs before the file enters the table: when it throws, the number stays
    // unconnected.
    guardInputs(u, *f);
    u_[u] = std::move(f);
}

// A file opened for writing must be neither connected on another number nor
// read before by this run (unless this run wrote it): the inputs of a run
// stay as they were.  Opening a file for writing changes nothing before its
// first line is written, so the refusal comes in time.
void Files::guardInputs(int u, const Unit& f) {
    const Identity& id = f.id;
    auto has = [&id](const std::vector<Identity>& v) { return std::find(v.begin(), v.end(), id) != v.end(); };
    if (f.readOnly) {
        // A file this run wrote first is not noted as an input when read back, so it may be opened
        // for writing again. No file is ever in both lists.
        if (!has(inputs_) && !has(written_)) inputs_.push_back(id);
        return;
    }
    for (int k = 1; k < units; ++k) {
        const Unit* o = u_[k].get();
        if (k != u && o && o->id == id)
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
    // The x makes the opening fail when the file already exists, so an existing file is never
    // overwritten here.
    open(u, name, "w+x", "cannot create the new file");
}

void Files::openEither(int u, std::string_view name) {
    // Either way the file is connected before its first line and kept.
    std::string n = fileName(name);
    struct stat st {};
    // Mode r+ keeps the contents of an existing file, which w+ would empty.
    if (!n.empty() && stat(n.c_str(), &st) == 0) open(u, name, "r+", "cannot open the file");
    else open(u, name, "w+", "cannot open the file");
}

void Files::bind(int u, bool forWrite) {
    // Arguments are used up in the order in which unconnected numbers are first used, not by
    // number: if 4 is used before 1, it takes the earlier name. A blank argument is used up too
    // and leads to the question on the console.
    std::string n = nextArg_ < argc_ ? fileName(argv_[nextArg_++]) : std::string();
    if (n.empty()) {
        std::fprintf(out_, "File name missing or blank - please enter file name\nUNIT %d\n", u);
        std::string_view line;
        if (!con_->getLine(line))
            con_->fail("end of input while asking the name of file number " + std::to_string(u));
        n = std::string(line);
    }
    if (forWrite) createNew(u, n);
    else openExisting(u, n);
}

Unit* Files::at(int u) const {
    if (u_[u]) return u_[u].get();
    // Numbers 5 and 6 mean the console only while no file is opened on them, so isOpen is true for
    // both from the start.
    return u == 5 || u == 6 ? con_.get() : nullptr;
}

Unit& Files::unit(int u, bool forWrite) {
    if (u < 1 || u >= units) throw tab::IndexFault("file number " + std::to_string(u));
    if (!at(u)) bind(u, forWrite);
    // Looked up again because bind has just filled the table entry, or has thrown.
    return *at(u);
}

Unit& Files::connected(int u) {
    if (u < 1 || u >= units || !at(u)) throw Failure("file number " + std::to_string(u) + " is not connected");
    Unit& f = *at(u);
    if (f.console) f.fail("operation not possible on the console");
    return f;
}

bool Files::isOpen(int u) const { return u >= 1 && u < units && at(u); }
std::string Files::name(int u) const { return isOpen(u) ? at(u)->name : std::string(); }
long Files::line(int u) const { return isOpen(u) ? at(u)->line : 0; }
std::size_t Files::lastLength(int u) const { return isOpen(u) ? at(u)->lastLen : 0; }

// The first transfer decides how an unconnected number is opened: a write creates a new file, a
// read needs an existing one.
void Files::write(int u, const Format& fmt, Items items) { writeRecord(unit(u, true), work_, fmt, items); }

void Files::read(int u, const Format& fmt, Items items) {
    Unit& f = unit(u, false);
    if (!readRecord(f, fmt, items)) f.fail("end of file met by a read");
}

bool Files::readOrEnd(int u, const Format& fmt, Items items) { return readRecord(unit(u, false), fmt, items); }

bool Files::readFreeOrEnd(int u, Items items) { return freeRead(unit(u, false), items); }

int Files::readFreeLine(int u, Items items) { return freeReadLine(unit(u, false), items); }

void Files::readFree(int u, Items items) {
    Unit& f = unit(u, false);
    if (!freeRead(f, items)) f.fail("end of file met by a read");
}

void Files::writeFree(int u, Items items) { freeWrite(unit(u, true), work_, items); }

// Positioning never binds a name: an unconnected number or the console is refused by connected.
void Files::rewind(int u) { connected(u).rewind(); }
void Files::backspace(int u) { connected(u).backspace(); }
void Files::endFile(int u) { connected(u).endFile(); }
Mark Files::mark(int u) { return connected(u).mark(); }
void Files::restore(int u, const Mark& m) { connected(u).restore(m); }

void Files::close(int u) {
    // The identity stays in the lists of inputs and written files, so an input remains barred from
    // writing after it is closed.
    if (u >= 1 && u < units) u_[u].reset();
}

void Files::discardOutputs() {
    for (int u = 1; u < units; ++u) {
        const Unit* f = u_[u].get();
        if (!f || f->readOnly || f->kept) continue;
        // The name is copied because the reset destroys the Unit that holds it.
        std::string name = f->name;
        u_[u].reset();
        std::remove(name.c_str());
    }
}

void Files::keep(int u, bool kept) { connected(u).kept = kept; }

void Files::report(int u) {
    Unit& f = connected(u);
    // Marked as kept too, so that discardOutputs leaves the report in place.
    f.kept = true;
    f.report = true;
}

void Files::endReports(const std::string& diagnostic) {
    static const Format line("(A)");
    for (int u = 1; u < units; ++u) {
        if (!u_[u] || !u_[u]->report) continue;
        // Each report is tried on its own, so a failure in one does not stop the diagnostic from
        // reaching the next.
        try {
            write(u, line, {diagnostic});
        } catch (const std::exception&) {
            // A report that cannot be written: the error stream has the diagnostic.
        }
    }
}

}  // namespace rec
