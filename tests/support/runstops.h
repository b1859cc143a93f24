// How the runs of the programs end, as the tests look for it: the stop of
// a file that cannot be opened or read, and the fatal error of an importer
// that leaves no night data file.  A failure is shown at the line of the
// test that asked: callFile and callLine are default arguments that the
// compiler fills in where the call is written (__builtin_FILE and
// __builtin_LINE, which g++ and clang++ both have).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "runner.h"

namespace stops {

// The run stopped with status 2 and a diagnostic that names `named` (a file,
// or a file and its line).
inline void expectRefused(const testrun::Result& r, const std::string& named,
                          const char* callFile = __builtin_FILE(), int callLine = __builtin_LINE()) {
    testing::ScopedTrace trace(callFile, callLine, "");
    EXPECT_EQ(r.status, 2) << r.errors;
    EXPECT_NE(r.errors.find(named), std::string::npos) << named << " not named in: " << r.errors;
}

// The run stopped with STOP 13 right after the error line `line` on the
// screen, and left no night data file "night" behind.
inline void expectStoppedWithoutNight(const testrun::Dir& dir, const testrun::Result& r, const std::string& line,
                                      const char* callFile = __builtin_FILE(), int callLine = __builtin_LINE()) {
    testing::ScopedTrace trace(callFile, callLine, "");
    EXPECT_EQ(r.status, 13) << r.errors;
    EXPECT_NE(r.console.find(line + "\nSTOP 13\n"), std::string::npos) << r.console;
    EXPECT_FALSE(dir.exists("night"));
}

}  // namespace stops
