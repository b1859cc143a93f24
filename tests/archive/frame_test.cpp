// nirvo end to end: the console dialogue, the first control record, the
// task records of every regime, the output file and the archive test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner.h"

namespace {

using testrun::Dir;
using Lines = std::vector<std::string>;

Lines consoleOf(const testrun::Result& r) { return testrun::split(r.console); }

TEST(NirvoFrame, OnlyTheFirstControlRecordEndsWithRegimeZero) {
    Dir dir("nirvo-first-only");
    dir.put("ctl", {"0   3    3table"});
    dir.put("table", {"  1 1 2000  1  2  3 +10  0  0  8.000  0.500  0.100  0.000       123STAR ONE    "});
    auto r = dir.run(NIRVO, "ctl\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(consoleOf(r), (Lines{" Input file of control records?", " ctl         ",
                                   " Number of colours processed :           3",
                                   " Input table of objects (standard values) : table       ",
                                   " Non-existing regime 0 asked for, terminating!"}));
}

}  // namespace
