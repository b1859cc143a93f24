// What every fuzz target shares: a scratch directory of its own process,
// the files a run reads written into it, and a program's main routine driven
// the way rec::run drives it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records.h"

namespace fuzz {

// The fuzz data as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Makes the scratch directory of this process the working directory (it is
// made on first use and removed when the process ends) and empties it, so
// that every run starts from the same files.
void fresh();

// Writes a file of the scratch directory.  An input (a file the run
// surely reads) must be as written when the program driven next has ended:
// no program changes its input.
void put(const char* name, std::string_view content, bool input = true);

// A file of the scratch directory as it stands (empty when missing).
std::string take(const char* name);

// A file of the source tree (examples, fixtures), read once.
const std::string& source(const char* relative);

// Runs a program's main routine with the console answers and command-line
// file names given: a stop or a failed file operation or field ends it
// normally; any other exception is a fault of the program and aborts, so
// that the fuzzer reports it.  Returns the stop code (0 for a stop without
// one), or -1 when a failure ended the run.
int drive(void (*body)(rec::Files&), std::string_view answers, std::vector<std::string> names = {});

}  // namespace fuzz
