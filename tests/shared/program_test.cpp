// Program ends under rec::run: stop codes, stops without code, failures and
// program faults, seen as exit status and console text of a real program.
#include <gtest/gtest.h>

#include "runner.h"

namespace {

TEST(ProgramEnd, StopCodesBecomeExitStatus) {
    testrun::Dir dir("stop");
    const struct {
        int code, status;
    } cases[] = {{7, 7}, {13, 13}, {1313, 33}, {777, 9}, {1, 1}, {8, 8}};
    for (const auto& c : cases) {
        auto r = dir.run(STOPPER, "", {"code", std::to_string(c.code)});
        EXPECT_EQ(r.status, c.status) << c.code;
        EXPECT_EQ(r.console, "started\nSTOP " + std::to_string(c.code) + "\n");
        EXPECT_EQ(r.errors, "");
    }
}

TEST(ProgramEnd, StopWithoutCodeAndNormalEnd) {
    testrun::Dir dir("stop");
    for (const char* how : {"plain", "refuse", "none"}) {
        auto r = dir.run(STOPPER, "", {how});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.console, "started\n");
        EXPECT_EQ(r.errors, "");
    }
}

TEST(ProgramEnd, FailuresAndFaults) {
    testrun::Dir dir("stop");
    dir.put("bad", {"   12", "  1.5"});
    const struct {
        const char* how;
        int status;
        std::vector<std::string> words;
    } cases[] = {
        {"missing", 2, {"nothere", "cannot open"}},
        {"field", 2, {"file bad", "line 2", "columns 1-5", "decimal point"}},
        {"fault", 3, {"index 4", "capacity 3"}},
        {"format", 3, {"(I5", "closing parenthesis"}},
    };
    for (const auto& c : cases) {
        auto r = dir.run(STOPPER, "", {c.how});
        EXPECT_EQ(r.status, c.status) << c.how;
        EXPECT_EQ(r.console, "started\n") << c.how;
        for (const auto& w : c.words) EXPECT_NE(r.errors.find(w), std::string::npos) << c.how << ": " << r.errors;
    }
}

// The outputs a run has begun: a failure, a fault and a refusal remove them,
// any other stop leaves them as written; an output marked to stay stays, and
// the report ends with the diagnostic of a failure or fault.
TEST(ProgramEnd, FailedAndRefusedRunsRemoveTheOutputsNotKept) {
    using Lines = std::vector<std::string>;
    enum End { stopped, refused, failed };
    const struct {
        Lines args;
        End end;
    } cases[] = {
        {{"none"}, stopped},          {{"code", "7"}, stopped},   {{"code", "1"}, stopped},
        {{"code", "777"}, stopped},   {{"plain"}, stopped},       {{"code", "13"}, refused},
        {{"code", "1313"}, refused},  {{"refuse"}, refused},      {{"missing"}, failed},
        {{"field"}, failed},          {{"fault"}, failed},        {{"format"}, failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args.back() : ""));
        testrun::Dir dir("outputs");
        dir.put("bad", {"   12", "  1.5"});
        auto r = dir.run(STOPPER, "", c.args);
        EXPECT_EQ(r.console.substr(0, 8), "started\n");
        EXPECT_EQ(dir.lines("kept"), Lines{"kept"});
        if (c.end == stopped)
            EXPECT_EQ(dir.lines("begun"), Lines{"begun"});
        else
            EXPECT_FALSE(dir.exists("begun"));
        if (c.end == failed) {
            ASSERT_FALSE(r.errors.empty());
            EXPECT_EQ(dir.lines("report"), (Lines{"report", r.errors.substr(0, r.errors.size() - 1)}));
            EXPECT_EQ(r.errors.find("stopper: "), 0u) << r.errors;
        } else {
            EXPECT_EQ(dir.lines("report"), Lines{"report"});
        }
    }
}

}  // namespace
