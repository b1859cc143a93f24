// The files of one night kept in a folder of the tests (raw file, tables,
// answers, expected night data file, control-record file and table of
// objects for korta), copied into a run's directory; the night reduced by
// korta with the control-record file made for it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filetext.h"
#include "reduce.h"
#include "runner.h"

namespace nightfiles {

#ifdef NIGHT
// The files of the folder night/ of a program's tests, handed to them as NIGHT.
inline std::string fixture(const std::string& name) { return testrun::fileText(std::string(NIGHT) + "/" + name); }
inline void copy(const testrun::Dir& dir, const std::vector<std::string>& names) { testrun::copy(dir, NIGHT, names); }
#endif

// korta reduces the night with the control-record file ctl to the listing
// list: stop 7, no error block and no error line.
inline void expectReduced(const testrun::Dir& dir, const std::string& ctl, const std::string& list) {
    testrun::Result k = dir.run(KORTA, ctl + "\n");
    reduce::Lines listing = dir.exists(list) ? dir.lines(list) : reduce::Lines{};
    reduce::expectCleanListing(k, listing);
    EXPECT_FALSE(listing.empty());
}

}  // namespace nightfiles
