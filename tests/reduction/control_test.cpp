// The spine of korta: dialogue, control-file head, key-option decoding,
// coefficient records and their listing, passes and the end of the run.
#include <gtest/gtest.h>

#include "runner.h"

namespace {

using testrun::Dir;
using Lines = std::vector<std::string>;

const Lines banner = {
    "",
    "",
    "               * * * * * * * * * * * * * * * * * * * * * * * * *",
    "               *                                               *",
    "               *     K O R T A                     IBM PC 486  *",
    "               *                                               *",
    "               *   R e l e a s e   18           21 April 2016  *",
    "               *                                               *",
    "               * * * * * * * * * * * * * * * * * * * * * * * * *",
    "",
    "",
};

}  // namespace

TEST(KortaSpine, BannerAndStopAtEndOfControlFile) {
    Dir d("spine");
    d.put("ctl", {" 0 0 0", "night", "table", "list", "    1"});
    d.put("night", {});
    d.put("table", {});
    auto r = d.run(KORTA, "ctl\n");
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.console, " Vstupni soubor ridicich udaju?\n Input file with control records?\nSTOP 7\n");
    EXPECT_EQ(d.lines("list"), banner);
}
