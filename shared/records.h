// Sequential text files by file number, read and written through
// edit-descriptor lists or in free layout; the console is numbers 5 and 6.
#pragma once
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "format.h"

namespace rec {

// A failed file operation or unreadable field: the program ends with the
// diagnostic (file, line number, condition).
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A program stop, with or without a stop code.  A refused run leaves none
// of the outputs it was writing behind (see run).
struct Stop {
    int code = 0;
    bool hasCode = false;
    bool refused = false;
};
// Stops the run with a stop code; the codes 13 and 1313 refuse it.
[[noreturn]] void stop(int code);
// Stops the run without a stop code.
[[noreturn]] void stop();
// Stops the run without a stop code and refuses it, as the codes 13 and 1313
// do: for a program that shows no code when it refuses its input, so that a
// copy or table it has begun is removed.
[[noreturn]] void refuse();

// Exit status of a program ended by a failed file operation or field, and of
// one ended by a fault of the program itself; no stop code leaves either.
inline constexpr int failureStatus = 2;
inline constexpr int faultStatus = 3;

// A remembered read position of a file: the offset of its next line and the
// count of lines before it.
struct Mark {
    long pos = 0;
    long line = 0;
};

class Files {
public:
    static constexpr int units = 100;

    // The command line supplies names for file numbers used without an open.
    Files(int argc = 0, char** argv = nullptr, std::FILE* in = stdin, std::FILE* out = stdout);
    ~Files();
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    void openExisting(int u, std::string_view name);
    void createNew(int u, std::string_view name);
    void openEither(int u, std::string_view name);

    void read(int u, const Format& f, Items items);
    // As read; false when the end of the file was met (the end-of-file branch).
    bool readOrEnd(int u, const Format& f, Items items);
    void write(int u, const Format& f, Items items);
    void readFree(int u, Items items);
    bool readFreeOrEnd(int u, Items items);
    // Reads values in free layout from the next line alone and returns how
    // many items it filled: the items beyond the line's values keep theirs,
    // values beyond the items are ignored.
    int readFreeLine(int u, Items items);
    void writeFree(int u, Items items);

    // Marks the file of number u to stay however the run ends, or no longer
    // (run removes the other outputs of a failed or refused run): a table
    // written completely, a listing that tells why a run stopped, a night
    // that ends with its error line.
    void keep(int u, bool kept = true);
    // Marks the file of number u as the run's report: it stays however the
    // run ends, and the diagnostic of a failure or fault that ends the run
    // (the text run shows on the error stream) is written as its last line.
    void report(int u);

    void rewind(int u);
    void backspace(int u);
    void endFile(int u);
    void close(int u);
    // The position before the next line, and a return to a position taken
    // from the same file, so that a later read starts there.
    Mark mark(int u);
    void restore(int u, const Mark& m);

    bool isOpen(int u) const;
    std::string name(int u) const;
    // Line count before the position (1 for the line just read or written).
    long line(int u) const;
    // Length of the line last read, without its line end (files only).
    std::size_t lastLength(int u) const;
    // Ends the run with the diagnostic of the file of number u at its line,
    // "file NAME, line N: why", as for a field of it that cannot be read.
    [[noreturn]] void failAt(int u, const std::string& why) const;

private:
    friend int run(const char* program, void (*body)(Files&), int argc, char** argv);
    struct Unit;
    std::array<Unit*, units> u_{};
    Unit* con_;  // the console: keyboard and screen
    int argc_;
    char** argv_;
    int nextArg_ = 1;
    std::FILE* out_;
    std::string work_;  // the line being written
    // Files read by this run that it has not written, and files it has
    // written: an input is never opened for writing.
    struct Identity {
        unsigned long dev = 0, ino = 0;
        bool operator==(const Identity&) const = default;
    };
    std::vector<Identity> inputs_;
    std::vector<Identity> written_;

    Unit& unit(int u, bool forWrite);
    Unit& connected(int u);
    void open(int u, std::string_view name, const char* mode, const char* what);
    void bind(int u, bool forWrite);
    void release(int u);
    void guardInputs(int u, const Unit& f);
    bool getLine(Unit& f, std::string_view& line);
    void putLine(Unit& f, std::string_view line);
    bool walkRead(Unit& f, const Format& fmt, Items items);
    [[noreturn]] void fail(const Unit& f, const std::string& why) const;
    // Closes every file connected for writing, but those kept, and removes it.
    void discardOutputs();
    // Writes the diagnostic as the last line of every report.
    void endReports(const std::string& diagnostic);
};

// Whether two file names name one file: the same name, or two names of one
// existing file (another spelling, a link).
bool sameFile(std::string_view a, std::string_view b);

// Runs a program's main routine: a stop shows its code on the console and
// becomes the exit status; a failure shows its diagnostic, which also ends
// the program's report (Files::report).  The one rule for
// unfinished outputs: a run ended by a failure, a fault of the program or a
// refusal (stop codes 13 and 1313, refuse) closes and removes every file
// connected for writing that the program has not marked to keep, so that a
// rerun can create it; any other stop leaves every output as written.
int run(const char* program, void (*body)(Files&), int argc, char** argv);

}  // namespace rec
