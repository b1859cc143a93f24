#include "lines.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace rec {

Failure failureAt(const std::string& name, long line, const std::string& why) {
    return Failure("file " + name + ", line " + std::to_string(line) + ": " + why);
}

Unit::~Unit() {
    if (fp && !console) {
        // As the stream's own buffer, this one is written without a word
        // on failure.
        if (outLen > 0) fwrite_unlocked(out.get(), 1, outLen, fp);
        std::fclose(fp);
    }
    std::free(gl);
}

void Unit::handOn() {
    if (outLen > 0 && fwrite_unlocked(out.get(), 1, outLen, fp) != outLen) fail("write error");
    outLen = 0;
}

void Unit::flush() {
    handOn();
    std::fflush(fp);
}

void Unit::fail(const std::string& why) const {
    if (console) throw Failure("console, line " + std::to_string(line) + ": " + why);
    throw failureAt(name, line, why);
}

bool Unit::getLine(std::string_view& text) {
    if (!console) {
        if (writing || seek) {
            flush();
            if (std::fseek(fp, pos, SEEK_SET) != 0) fail("cannot position the file");
            writing = false;
            seek = false;
        }
        if (replay) {
            replay = false;
            pos = lastStart + lastRaw;
            ++line;
            text = std::string_view(gl, lastLen);
            return true;
        }
        if (atEnd || pos >= size) {
            atEnd = true;
            return false;
        }
    } else {
        std::fflush(screen);  // a prompt appears before the answer is read
    }
    ssize_t n = getline(&gl, &glcap, fp);
    if (n < 0) {
        if (std::ferror(fp)) fail("read error");
        atEnd = true;
        return false;
    }
    lastStart = pos;
    lastRaw = n;
    pos += n;
    ++line;
    std::size_t len = static_cast<std::size_t>(n);
    if (len > 0 && gl[len - 1] == '\n') {
        --len;
        if (len > 0 && gl[len - 1] == '\r') --len;
    }
    lastLen = len;
    text = std::string_view(gl, len);
    return true;
}

void Unit::startScan() {
    if (console) fail("operation not possible on the console");
    if (writing) flush();
    writing = false;
    seek = true;
    replay = false;
    lastStart = -1;
    atEnd = false;
}

bool Unit::scanRefill(std::string_view& text) {
    if (pos >= size) return false;
    if (blockSize == 0) {
        blockSize = std::size_t{1} << 18;
        block = std::make_unique<char[]>(blockSize);
    }
    const char* nl = nullptr;
    while (true) {
        std::size_t want = static_cast<std::size_t>(std::min(static_cast<long>(blockSize), size - pos));
        ssize_t n = pread(fileno(fp), block.get(), want, pos);
        if (n < 0) fail("read error");
        blockAt = pos;
        blockLen = static_cast<std::size_t>(n);
        if (n == 0) return false;  // the file is shorter than it was
        nl = static_cast<const char*>(std::memchr(block.get(), '\n', blockLen));
        if (nl || blockLen < want || pos + n >= size) break;
        blockSize *= 2;
        block = std::make_unique<char[]>(blockSize);
    }
    if (nl) return scanLine(text);
    // The last line, without a line end.
    text = std::string_view(block.get(), blockLen);
    pos += static_cast<long>(blockLen);
    ++line;
    return true;
}

void Unit::putLine(std::string_view text) {
    if (readOnly) fail("file opened for reading cannot be written");
    if (!console) {
        replay = false;
        lastStart = -1;
        blockLen = 0;  // a scan reads the file again
        if (!writing || seek) {
            flush();
            if (pos < size) {
                // Whatever followed the position is gone.
                if (ftruncate(fileno(fp), pos) != 0) fail("cannot shorten the file");
                size = pos;
            }
            if (std::fseek(fp, pos, SEEK_SET) != 0) fail("cannot position the file");
            // A last line read without its line end gets one before the new line.
            char c = '\n';
            if (pos > 0 && pread(fileno(fp), &c, 1, pos - 1) == 1 && c != '\n') {
                if (std::fputc('\n', fp) == EOF) fail("write error");
                ++pos;
            }
            writing = true;
            seek = false;
        }
        atEnd = false;
    }
    // The streams are used by this program alone: no lock for a line.
    if (console) {
        if (fwrite_unlocked(text.data(), 1, text.size(), screen) != text.size()) fail("write error");
        return;
    }
    if (outLen + text.size() > outSize) {
        handOn();
        if (text.size() > outSize && fwrite_unlocked(text.data(), 1, text.size(), fp) != text.size())
            fail("write error");
    }
    if (text.size() <= outSize) {
        if (!out) out = std::make_unique<char[]>(outSize);
        std::memcpy(out.get() + outLen, text.data(), text.size());
        outLen += text.size();
    }
    pos += static_cast<long>(text.size());
    size = pos;
    ++line;
}

void Unit::rewind() {
    // Lines written are in the file once it is rewound, for any reader of it.
    if (writing) flush();
    pos = 0;
    line = 0;
    atEnd = false;
    seek = true;
    replay = false;
    lastStart = -1;
}

void Unit::backspace() {
    if (atEnd) {  // undo the read that met the end
        atEnd = false;
        return;
    }
    if (pos == 0) return;
    if (lastStart >= 0 && !writing && !seek && pos == lastStart + lastRaw) {
        pos = lastStart;
        replay = true;
        if (line > 0) --line;
        return;
    }
    replay = false;
    lastStart = -1;
    flush();
    // Find the start of the line that ends just before the position.
    long q = pos;
    char c = 0;
    if (pread(fileno(fp), &c, 1, q - 1) == 1 && c == '\n') --q;
    char buf[4096];
    long start = 0;
    while (q > 0) {
        long from = q > static_cast<long>(sizeof buf) ? q - static_cast<long>(sizeof buf) : 0;
        ssize_t n = pread(fileno(fp), buf, static_cast<std::size_t>(q - from), from);
        if (n != q - from) fail("cannot step back");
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
    pos = start;
    if (line > 0) --line;
    seek = true;
}

void Unit::endFile() {
    flush();
    if (readOnly) fail("file opened for reading cannot be ended");
    if (ftruncate(fileno(fp), pos) != 0) fail("cannot end the file");
    size = pos;
    blockLen = 0;
    seek = true;
    replay = false;
    lastStart = -1;
}

Mark Unit::mark() const { return {pos, line}; }

void Unit::restore(const Mark& m) {
    if (m.pos < 0 || m.pos > size) fail("cannot return to a position outside the file");
    // A stream that stands at the position, as after reading up to it,
    // needs no positioning.
    if (m.pos != pos || writing || replay) seek = true;
    pos = m.pos;
    line = m.line;
    atEnd = false;
    replay = false;
    lastStart = -1;
}

}  // namespace rec
