// How the runs of the programs end, as the tests look for it: the stop of
// a file that cannot be opened or read, and the fatal error of an importer
// that leaves no night data file.  A failure is shown at the line of the
// test that asked (at).
#pragma once
#include <gtest/gtest.h>

#include <source_location>
#include <string>

#include "runner.h"

namespace stops {

// The run stopped with status 2 and a diagnostic that names `named` (a file,
// or a file and its line).
inline void expectRefused(const testrun::Result& r, const std::string& named,
                          std::source_location at = std::source_location::current()) {
    testing::ScopedTrace trace(at.file_name(), static_cast<int>(at.line()), "");
    EXPECT_EQ(r.status, 2) << r.errors;
    EXPECT_NE(r.errors.find(named), std::string::npos) << named << " not named in: " << r.errors;
}

// The run stopped with STOP 13 right after the error line `line` on the
// screen, and left no night data file "night" behind.
inline void expectStoppedWithoutNight(const testrun::Dir& dir, const testrun::Result& r, const std::string& line,
                                      std::source_location at = std::source_location::current()) {
    testing::ScopedTrace trace(at.file_name(), static_cast<int>(at.line()), "");
    EXPECT_EQ(r.status, 13) << r.errors;
    EXPECT_NE(r.console.find(line + "\nSTOP 13\n"), std::string::npos) << r.console;
    EXPECT_FALSE(dir.exists("night"));
}

}  // namespace stops
