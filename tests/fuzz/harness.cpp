/*
 * Runs a program's routine inside a private directory, sorts the ways it can end into a return
 * code or an abort, and checks that its inputs are unchanged. The calls go fresh, put, drive:
 * fresh changes the working directory, so the relative names given to put land there, and inputs
 * carries each input's content from put to the comparison at the end of drive. The global
 * operators new and delete replaced below serve the whole process, not just the driven program.
 */
#include "harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <sstream>
#include <utility>
#include <vector>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::string scratchDir;

// The input files of the run and what they hold.
std::vector<std::pair<std::string, std::string>> inputs;

// Runs as an exit handler, where an escaping exception would call std::terminate, so the
// error_code overload is used.
void removeScratch() {
    std::error_code ec;
    if (!scratchDir.empty()) fs::remove_all(scratchDir, ec);
}

// The screen of every run: nothing a program shows is kept.
std::FILE* screen() {
    static std::FILE* fp = std::fopen("/dev/null", "w");
    return fp;
}

}  // namespace

void fresh() {
    if (scratchDir.empty()) {
        // mkdtemp overwrites the X's in place and therefore needs a writable string.
        std::string tmpl = (fs::temp_directory_path() / "phot-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        scratchDir = tmpl;
        std::atexit(removeScratch);
        if (chdir(scratchDir.c_str()) != 0) std::abort();
    }
    for (const auto& e : fs::directory_iterator(scratchDir)) fs::remove_all(e.path());
    inputs.clear();
}

// An input is kept as a copy. Two inputs put under one name with different contents would make the
// earlier one fail the comparison in drive.
void put(const char* name, std::string_view content, bool input) {
    std::FILE* fp = std::fopen(name, "wb");
    if (!fp) std::abort();
    std::fwrite(content.data(), 1, content.size(), fp);
    std::fclose(fp);
    if (input) inputs.emplace_back(name, content);
}

std::string take(const char* name) {
    std::ifstream f(name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

const std::string& source(const char* relative) {
    static std::map<std::string, std::string> files;
    // References handed out earlier stay valid when more files are added, since std::map does not
    // move its elements.
    auto [it, added] = files.try_emplace(relative);
    if (added) {
        std::string path = std::string(SOURCE_DIR "/") + relative;
        if (!std::ifstream(path, std::ios::binary)) {
            std::fprintf(stderr, "fuzz: cannot read %s\n", relative);
            std::abort();
        }
        it->second = take(path.c_str());
    }
    return it->second;
}

int drive(void (*body)(rec::Files&), std::string_view answers, std::vector<std::string> names) {
    std::string keys(answers);
    std::FILE* keyboard = fmemopen(keys.data(), keys.size(), "r");
    if (!keyboard) std::abort();
    names.insert(names.begin(), "fuzz");
    std::vector<char*> argv;
    // argv points into the strings of names, so names must not change after this loop.
    for (std::string& n : names) argv.push_back(n.data());
    int code = 0;
    try {
        // io ends with the try block, before its keyboard is closed and the inputs are compared.
        rec::Files io(static_cast<int>(argv.size()), argv.data(), keyboard, screen());
        body(io);
    } catch (const rec::Stop& s) {
        code = s.code;
    } catch (const rec::Failure&) {
        code = -1;
    } catch (const rec::FieldError&) {
        code = -1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz: fault of the program: %s\n", e.what());
        std::abort();
    }
    std::fclose(keyboard);
    for (const auto& [name, content] : inputs)
        if (take(name.c_str()) != content) {
            std::fprintf(stderr, "fuzz: the input file %s was changed\n", name.c_str());
            std::abort();
        }
    return code;
}

}  // namespace fuzz

// The programs hold their tables in one large block allocated for each run.
// Such blocks are kept for the next run of the same size, so that a run
// costs no fresh pages: the programs fill their tables themselves.
namespace {

constexpr std::size_t largeBlock = std::size_t(1) << 23;

struct Kept {
    void* p = nullptr;
    std::size_t size = 0;
    bool inUse = false;
};
Kept kept[4];

void* allocate(std::size_t n) {
    if (n >= largeBlock) {
        // Only an idle block of exactly n bytes is reused, with its old contents. When all four
        // slots are taken, a new large block is simply freed on release.
        for (Kept& k : kept)
            if (k.p && !k.inUse && k.size == n) {
                k.inUse = true;
                return k.p;
            }
    }
    // malloc(0) may return null, which would be mistaken for exhausted memory.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    if (n >= largeBlock)
        for (Kept& k : kept)
            if (!k.p) {
                k = {p, n, true};
                break;
            }
    return p;
}

void release(void* p) {
    // Empty slots hold a null p, so without the test of p a deleted null pointer would match one.
    for (Kept& k : kept)
        if (p && k.p == p) {
            k.inUse = false;
            return;
        }
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
