// Sequential text files by file number, read and written through
// edit-descriptor lists or in free layout; the console is numbers 5 and 6.
// The files are bound to their numbers here, and guarded: no run writes
// into a file that it reads.
#pragma once
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format.h"
#include "lines.h"

namespace rec {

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
    // Unit::scan on the file of number u.
    template <typename Take>
    bool scan(int u, Take take) {
        return connected(u).scan(take);
    }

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
    std::array<std::unique_ptr<Unit>, units> u_{};  // the files connected
    std::unique_ptr<Unit> con_;  // the console: keyboard and screen
    int argc_;
    char** argv_;
    int nextArg_ = 1;
    std::FILE* out_;
    std::string work_;  // the line being written
    // Files read by this run that it has not written, and files it has
    // written: an input is never opened for writing.
    std::vector<Identity> inputs_;
    std::vector<Identity> written_;

    // The file connected to number u, the console for 5 and 6 without one.
    Unit* at(int u) const;
    Unit& unit(int u, bool forWrite);
    Unit& connected(int u);
    void open(int u, std::string_view name, const char* mode, const char* what);
    void bind(int u, bool forWrite);
    void guardInputs(int u, const Unit& f);
    // Closes every file connected for writing, but those kept, and removes it.
    void discardOutputs();
    // Writes the diagnostic as the last line of every report.
    void endReports(const std::string& diagnostic);
};

// Whether two file names name one file: the same name, or two names of one
// existing file (another spelling, a link).
bool sameFile(std::string_view a, std::string_view b);

}  // namespace rec
