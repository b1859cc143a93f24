/*
 * Gives a test its own temporary directory, fills it with input files, runs a program there
 * through the shell and collects its exit status and output. The directory lives as long as its
 * Dir object. Each run passes the standard streams through three dot files in it, so a later run
 * overwrites those of an earlier one.
 */
#include "runner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testrun {

namespace fs = std::filesystem;

Dir::Dir(const std::string& label) {
    std::string tmpl = (fs::temp_directory_path() / ("phot-" + label + "-XXXXXX")).string();
    // mkdtemp fills in the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a test directory");
    path_ = buf.data();
}

Dir::~Dir() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void Dir::put(const std::string& name, const std::vector<std::string>& lines) const {
    std::string t;
    for (const auto& l : lines) t += l + "\n";
    putText(name, t);
}

void Dir::putText(const std::string& name, const std::string& text) const {
    std::ofstream f(file(name), std::ios::binary);
    f << text;
}

bool Dir::exists(const std::string& name) const { return fs::exists(file(name)); }

std::string Dir::text(const std::string& name) const {
    std::ifstream f(file(name), std::ios::binary);
    if (!f) return {};
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> Dir::lines(const std::string& name) const { return split(text(name)); }

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t b = 0;
    while (b < text.size()) {
        std::size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        out.push_back(text.substr(b, e - b));
        // Steps past the line feed, so "a\n" gives one line and "a\n\nb" gives three, the middle
        // one empty.
        b = e + 1;
    }
    return out;
}

namespace {

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        // Nothing can be escaped inside single quotes, so the quote is closed, \' added and a new
        // one opened.
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

}  // namespace

Result Dir::run(const std::string& program, const std::string& answers, const std::vector<std::string>& args) const {
    putText(".answers", answers);
    std::string cmd = "cd " + quote(path_) + " && " + quote(program);
    for (const auto& a : args) cmd += " " + quote(a);
    cmd += " <.answers >.console 2>.errors";
    int rc = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.console = text(".console");
    r.errors = text(".errors");
    return r;
}

}  // namespace testrun
