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

// A night whose first star reading is not a number: the run ends with the
// diagnostic on the error stream and as the last line of the listing, which
// holds the banner before it; the archives and the extinction file go.
TEST(Example, UnreadableFieldEndsTheListingWithTheDiagnostic) {
    testrun::Dir dir("example-unreadable");
    for (const char* input : {"ubv.ctl", "ubv.tab"}) dir.putText(input, contents(example + input));
    std::string night = contents(example + "ubv.dat");
    std::size_t at = night.find("27512.");
    ASSERT_NE(at, std::string::npos);
    night.replace(at, 6, "2751x.");
    dir.putText("ubv.dat", night);
    testrun::Result r = dir.run(KORTA, "ubv.ctl\n");
    const std::string diagnostic = "korta: file ubv.dat, line 13: columns 21-30: not a number";
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, diagnostic + "\n");
    std::vector<std::string> listing = testrun::split(contents(example + "expected/ubv.lst"));
    listing.resize(11);  // the banner
    listing.push_back(diagnostic);
    EXPECT_EQ(dir.lines("ubv.lst"), listing);
    for (const char* output : {"ubv.dif", "ubv.sky", "ubv.ext"}) EXPECT_FALSE(dir.exists(output)) << output;
}

}  // namespace
