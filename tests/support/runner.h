// Runs a program of the package in a fresh directory of its own, with the
// given files and console answers, and reads back what it wrote.
#pragma once
#include <string>
#include <vector>

namespace testrun {

struct Result {
    int status = -1;      // exit status
    std::string console;  // standard output
    std::string errors;   // standard error
};

class Dir {
public:
    explicit Dir(const std::string& label);
    ~Dir();
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file of the given lines, each ended by a line feed.
    void put(const std::string& name, const std::vector<std::string>& lines) const;
    void putText(const std::string& name, const std::string& text) const;
    bool exists(const std::string& name) const;
    std::vector<std::string> lines(const std::string& name) const;
    std::string text(const std::string& name) const;
    // Runs program with the console answers on standard input, in this directory.
    Result run(const std::string& program, const std::string& answers,
               const std::vector<std::string>& args = {}) const;

private:
    std::string path_;
};

// The lines of a text, split at line feeds (a last line without one counts).
std::vector<std::string> split(const std::string& text);

}  // namespace testrun
