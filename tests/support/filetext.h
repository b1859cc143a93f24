// The text of a file the tests keep beside them (a fixture, an expected
// file), read whole; a file that cannot be read fails the test.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runner.h"

namespace testrun {

inline std::string fileText(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The files of a folder of the tests copied into a run's directory, each
// under its own name.
inline void copy(const Dir& dir, const std::string& folder, const std::vector<std::string>& names) {
    const std::string at = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& n : names) dir.putText(n, fileText(at + n));
}

}  // namespace testrun
