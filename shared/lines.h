// One connected file or the console, read and written line by line: its
// stream, its position and the line last read, stepping back, rewinding and
// ending the file.
#pragma once
#include <cstdio>
#include <cstring>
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
    // Lines written to the file and not yet handed to its stream, which
    // takes them in large pieces rather than line by line.
    std::unique_ptr<char[]> out;
    std::size_t outLen = 0;
    // The block of a scan: blockLen bytes of the file from offset blockAt.
    std::unique_ptr<char[]> block;
    std::size_t blockSize = 0, blockLen = 0;
    long blockAt = 0;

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
    // The lines from the position on, read in large blocks straight from
    // the file, past the stream and without a copy: for a pass over many
    // lines that looks at a few columns of each.  take(line, at) gets each
    // line as getLine gives it and the position before it; the pass ends
    // where take returns false, the file left before that line (true), or
    // at the end of the file (false).
    template <typename Take>
    bool scan(Take take) {
        startScan();
        std::string_view text;
        while (true) {
            Mark at = mark();
            if (!scanLine(text)) return false;
            if (!take(text, at)) {
                pos = at.pos;
                line = at.line;
                return true;
            }
        }
    }
    // Ends the run with the diagnostic of this file at its line.
    [[noreturn]] void fail(const std::string& why) const;

private:
    static constexpr std::size_t outSize = std::size_t{1} << 16;
    // Hands the lines not yet handed on to the stream.
    void handOn();
    // Hands them on and writes what the stream holds.
    void flush();
    // The stream is set aside for a scan: what it holds is written, and it
    // is positioned again before its next use.
    void startScan();
    // The next line of a scan, its position stepped past it; false at the
    // end of the file.
    bool scanLine(std::string_view& text) {
        std::size_t from = static_cast<std::size_t>(pos - blockAt);
        if (pos >= blockAt && from < blockLen) {
            const char* b = block.get() + from;
            std::size_t left = blockLen - from;
            if (const void* nl = std::memchr(b, '\n', left)) {
                std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - b);
                pos += static_cast<long>(n) + 1;
                ++line;
                if (n > 0 && b[n - 1] == '\r') --n;
                text = std::string_view(b, n);
                return true;
            }
        }
        return scanRefill(text);
    }
    // scanLine for a line that the block does not hold to its end: the
    // block refilled from the line's start, and made larger for a line
    // longer than it.
    bool scanRefill(std::string_view& text);
};

}  // namespace rec
