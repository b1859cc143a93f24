// The text of a file the tests keep beside them (a fixture, an expected
// file), read whole; a file that cannot be read fails the test.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace testrun {

inline std::string fileText(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testrun
