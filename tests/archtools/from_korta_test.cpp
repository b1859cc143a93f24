// The archives that korta writes for the shipped example, sorted by mirdalen
// and re-formatted by trevolin.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "archive_check.h"
#include "runner.h"

namespace {

using testrun::Dir;
using Lines = std::vector<std::string>;

// The slash at the end matters, as file names and the part below expected/ are appended to it
// directly.
const std::string example = std::string(EXAMPLES) + "/ubv/";

// Reads in binary so that line ends reach the run unchanged. A missing source is recorded as a
// failure without ending the test.
void copyIn(const Dir& dir, const std::string& from, const std::string& to) {
    std::ifstream f(from, std::ios::binary);
    EXPECT_TRUE(f.good()) << from;
    std::ostringstream text;
    text << f.rdbuf();
    dir.putText(to, text.str());
}

// Writes v right-justified in w columns, as right(42, 7) gives five blanks and 42. The number must
// not have more than w digits, because the padding is an unsigned difference.
std::string right(std::size_t v, std::size_t w) {
    std::string s = std::to_string(v);
    return std::string(w - s.size(), ' ') + s;
}

// Pairs an archive with the first five columns of the summary record expected after sorting it.
struct Kind {
    const char* archive;
    const char* summaryKind;
};

}  // namespace

TEST(ArchivesOfTheExample, SortAndReformat) {
    for (Kind k : {Kind{"ubv.sky", "   -1"}, Kind{"ubv.dif", "   -2"}}) {
        SCOPED_TRACE(k.archive);
        Dir dir("from-korta");
        copyIn(dir, example + "ubv.tab", "ubv.tab");
        copyIn(dir, example + "expected/" + k.archive, "archive");
        Lines input = dir.lines("archive");
        ASSERT_FALSE(input.empty());

        auto r = dir.run(MIRDALEN, "3\nubv.tab\narchive\nsorted\n0\n");
        ASSERT_EQ(r.status, 7) << r.errors;
        EXPECT_EQ(testrun::inconsistency(dir.file("sorted")), "");
        Lines sorted = dir.lines("sorted");
        // Strictly more lines than the input has, so that the summary record at index input.size()
        // can be read below.
        ASSERT_GT(sorted.size(), input.size());
        EXPECT_EQ(sorted[input.size()].substr(0, 5), k.summaryKind);
        std::set<std::string> stars;
        for (const std::string& l : input) stars.insert(l.substr(0, 7));
        // Columns 6 to 22 hold the number of stars in seven columns and the number of records in
        // ten.
        EXPECT_EQ(sorted[input.size()].substr(5, 17), right(stars.size(), 7) + right(input.size(), 10));
        EXPECT_EQ(sorted.size(), input.size() + 1 + stars.size());
        // Every record is still there, 84 columns long, its values as korta wrote them.
        Lines data(sorted.begin(), sorted.begin() + static_cast<long>(input.size()));
        for (const std::string& line : data) EXPECT_EQ(line.size(), 84u);
        Lines a, b;
        // Pads each input record to the sorted width. Both lists are then sorted as text, so the
        // comparison ignores order but still notices a lost or doubled record.
        for (const std::string& l : input) a.push_back(l + std::string(84 - l.size(), ' '));
        b = data;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);

        // trevolin writes the same records in 77 columns and copies the rest.
        auto t = dir.run(TREVOLIN, "sorted\nfixed\n3\n");
        ASSERT_EQ(t.status, 7) << t.errors;
        Lines fixed = dir.lines("fixed");
        ASSERT_EQ(fixed.size(), sorted.size());
        // With three passbands the last seven of the 84 columns are only padding.
        for (std::size_t i = 0; i < data.size(); ++i) EXPECT_EQ(fixed[i], data[i].substr(0, 77)) << i;
        for (std::size_t i = data.size(); i < sorted.size(); ++i)
            EXPECT_EQ(fixed[i], sorted[i] + std::string(sorted[i].size() < 59 ? 59 - sorted[i].size() : 0, ' ')) << i;
    }
}
