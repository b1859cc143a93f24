// One connected file or the console, read and written line by line: its
// stream, its position and the line last read, stepping back, rewinding and
// ending the file.
#pragma once
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rec {

// A failed file operation or unreadable field: the program ends with the
// diagnostic (file, line number, condition).
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The diagnostic of a file at a line, "file NAME, line N: why".
Failure failureAt(const std::string& name, long line, const std::string& why);

// A remembered read position of a file: the offset of its next line and the
// count of lines before it.
struct Mark {
    long pos = 0;
    long line = 0;
};

// A file's identity in the file system.
struct Identity {
    unsigned long dev = 0, ino = 0;
    bool operator==(const Identity&) const = default;
};

// A file connected to a file number, or the console.
struct Unit {
    std::FILE* fp = nullptr;      // the file, or the keyboard of the console
    std::FILE* screen = nullptr;  // where the console's lines are written
    std::string name;
    bool console = false;
    bool readOnly = false;
    bool kept = false;    // stays when the outputs are discarded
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

    Unit() = default;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;
    ~Unit();

    // The next line, without its line end, valid until the next read; false
    // at the end of the file.
    bool getLine(std::string_view& line);
    // Writes the line, which holds its line end, at the position.
    void putLine(std::string_view line);
    void rewind();
    // Steps back over the line last read or written.
    void backspace();
    void endFile();
    Mark mark() const;
    void restore(const Mark& m);
    // Ends the run with the diagnostic of this file at its line.
    [[noreturn]] void fail(const std::string& why) const;
};

}  // namespace rec
