// The example of examples/typed: trevolin rewrites the archive typed in free
// layout with the answers shipped beside it into the fixed columns kept in
// expected/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filetext.h"
#include "runner.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TypedExample, TrevolinWritesTheShippedArchive) {
    const std::string from = std::string(EXAMPLES) + "/typed";
    testrun::Dir dir("typed-example");
    testrun::copy(dir, from, {"typed.arc", "typed.ans"});
    testrun::Result r = dir.run(TREVOLIN, dir.text("typed.ans"));
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(testrun::split(r.console), (Lines{" Input file ", " Output file?",
                                                " Numbers of passbands in the archive (3 or 4)?", "STOP 7"}));
    // A record over two lines is one line; commas separate like blanks; the
    // text after a record's last value is dropped; the blank line gives
    // nothing; the HJD is rounded to four decimals, the values to three.
    const Lines expected = {
        " 199190 57290.3712   5000000   30002  7.112  7.631  7.721 1.123  0.000      0",
        " 199190 57290.4105   5000000   30002  7.098  7.629  7.706 1.045  0.000      0",
        " 199280 57290.3740   5000000   30002  7.611  8.266 99.999 1.118  0.000      0",
        " 199280 57290.4124   5000000   30002  7.547  8.188  8.359 1.043  0.000      0",
    };
    EXPECT_EQ(testrun::split(testrun::fileText(from + "/expected/typed.sky")), expected);
    EXPECT_EQ(dir.lines("typed.sky"), expected);
}

}  // namespace
