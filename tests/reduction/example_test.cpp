// The example set that the package ships: korta runs it in a fresh folder and
// every file it writes must equal the expected file committed beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runner.h"

namespace {

const std::string example = std::string(EXAMPLES) + "/ubv/";

std::string contents(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    EXPECT_TRUE(f.good()) << path;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(Example, OutputsEqualTheExpectedFiles) {
    testrun::Dir dir("example");
    for (const char* input : {"ubv.ctl", "ubv.dat", "ubv.tab"}) dir.putText(input, contents(example + input));
    testrun::Result r = dir.run(KORTA, "ubv.ctl\n");
    EXPECT_EQ(r.status, 7) << r.errors;
    for (const char* output : {"ubv.lst", "ubv.dif", "ubv.sky", "ubv.ext"}) {
        SCOPED_TRACE(output);
        std::vector<std::string> got = dir.lines(output);
        std::vector<std::string> want = testrun::split(contents(example + "expected/" + output));
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
    }
}

}  // namespace
