// A full archive, 999,999 records of 2,000 stars (the most the sorter holds
// and the most stars a sorted archive's index may have), through mirdalen
// and then nirvo's archive test, copy, content table and "ALL" listing.
// Every line that the programs write is compared with a line worked out
// here; the files are walked line by line, never held whole.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "runner.h"
#include "textfmt.h"

namespace {

using testrun::Dir;
using testrun::fmt;

constexpr int records = 999999;
constexpr int stars = 2000;

// Records are written star after star in turn, so that record k belongs to
// star 1 + (k - 1) mod 2000 (star 2000 gets 499 records, every other 500);
// reduced HJDs fall with k, so the sorter must turn every star's records round.
int starOf(int k) { return 1 + (k - 1) % stars; }
int countOf(int s) { return s < stars ? 500 : 499; }
int lastRecordOf(int s) { return s + (countOf(s) - 1) * stars; }
double hjdOf(int k) { return 50000.0012 + (records - k) * 0.01; }
int hdOf(int s) { return 1000 + 37 * s; }
std::string nameOf(int s) { return "STAR" + std::to_string(s); }
// A star's V; its B is V + 0.5 and its U is V + 0.75. All are binary
// fractions, so that the sums are exact and every rms is 0.
double vOf(int s) { return 8 + (s % 8) * 0.125; }

// The archive's data records, all-sky with three passbands, 77 columns
// each; night code 10112 has quality digit 2 (weight 1.0), observer 1.
class Records {
public:
    Records() {
        text_.reserve(static_cast<std::size_t>(records) * width);
        for (int k = 1; k <= records; ++k) {
            int s = starOf(k);
            text_ += fmt("%7d%11.4f%10d%8d%7.3f%7.3f%7.3f%6.3f%7.3f%7d", hdOf(s), hjdOf(k), 1002003, 10112, vOf(s),
                         vOf(s) + 0.5, vOf(s) + 0.75, 1.2, 0.0, 0);
        }
    }
    std::string_view operator()(int k) const { return {text_.data() + static_cast<std::size_t>(k - 1) * width, width}; }
    // Its reduced HJD as the listing shows it, F12.4.
    std::string hjd(int k) const { return " " + std::string((*this)(k).substr(7, 11)); }

private:
    static constexpr std::size_t width = 77;
    std::string text_;
};

// The i-th record of the sorted part: star after star, 500 records each
// (the last star, with 499, ends the part), each star in rising HJD.
int sortedRecord(long i) {
    int s = static_cast<int>(1 + (i - 1) / 500);
    return lastRecordOf(s) - static_cast<int>((i - 1) % 500) * stars;
}

void writeInputs(const Dir& dir, const Records& record) {
    std::ofstream table(dir.file("table")), archive(dir.file("many"));
    for (int s = 1; s <= stars; ++s)
        table << fmt("%3d%2d%5.0f%3d%3d%3d%4d%3d%3d%7.3f%7.3f%7.3f%7.3f%10d%-12s", s % 1000, 1, 2000.0, 0, 0, 0,
                     0, 0, 0, vOf(s), 0.5, 0.25, 0.0, hdOf(s), nameOf(s).c_str())
              << '\n';
    for (int k = 1; k <= records; ++k) archive << record(k) << '\n';
    dir.putText("observer", "Observers\nno code\n-------\n  1AAAA\n");
}

// The first line where the file differs from the `count` lines that
// `expected` gives for 1, 2, ..., or "" when there is none.
std::string firstDifference(const std::string& path, long count, const std::function<std::string(long)>& expected) {
    std::ifstream in(path);
    std::string got;
    long n = 0;
    while (std::getline(in, got)) {
        if (++n > count) return "line " + std::to_string(n) + " is past the end: " + got;
        std::string want = expected(n);
        if (got != want) return "line " + std::to_string(n) + ":\n  got  [" + got + "]\n  want [" + want + "]";
    }
    return n == count ? "" : "the file ends after line " + std::to_string(n);
}

// Line i of an archive of `records` data records, its summary record and
// the star index: `data`, `summary` and `index` give them.
std::string archiveLine(long i, const std::function<std::string(int)>& data, const std::string& summary,
                        const std::function<std::string(int, long)>& index) {
    if (i <= records) return data(sortedRecord(i));
    if (i == records + 1) return summary;
    int s = static_cast<int>(i - records - 1);
    return index(s, 1 + static_cast<long>(s - 1) * 500);
}

std::string indexFields(int s, long first) {
    return fmt("%7d%12.4f%12.4f%8ld%8d", hdOf(s), hjdOf(lastRecordOf(s)), hjdOf(s), first, countOf(s));
}

const std::string extremes = fmt("%12.4f%12.4f", hjdOf(records), hjdOf(1));

std::string task(int regime, const std::string& output) {
    return fmt("%5d%5d%5d%5d%-12s\nsorted\n", regime, 1, 1, 0, "ALL") + output + "\n";
}

TEST(Capacity, AFullArchiveIsSortedCopiedTabulatedAndListedWhole) {
    Dir dir("capacity");
    const Records record;
    writeInputs(dir, record);

    auto r = dir.run(MIRDALEN, "3\ntable\nmany\nsorted\n0\n");
    ASSERT_EQ(r.status, 7) << r.errors;
    EXPECT_EQ(firstDifference(dir.file("sorted"), records + 1 + stars, [&](long i) {
                  return archiveLine(
                      i, [&](int k) { return std::string(record(k)) + std::string(7, ' '); },
                      fmt("%5d%7d%10d", -1, stars, records) + extremes,
                      [](int s, long first) { return indexFields(s, first) + fmt("%-12s", nameOf(s).c_str()); });
              }),
              "");

    dir.putText("tasks", "0   3    3table\n" + task(2, "copy") + task(3, "content") + task(4, "list"));
    r = dir.run(NIRVO, "tasks\n");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.console.find(" Non-existing regime 4 asked for, terminating!"), std::string::npos) << r.console;

    // The copy: every record in the archive data record format, the star
    // field and the names followed by blank words.
    EXPECT_EQ(firstDifference(dir.file("copy"), records + 1 + stars, [&](long i) {
                  return archiveLine(
                      i, [&](int k) { return std::string(record(k)); }, fmt("%5d%7d%10d", -1, stars, records) + extremes + fmt("%-20s", "ALL"),
                      [](int s, long first) { return indexFields(s, first) + fmt("%-20s", nameOf(s).c_str()); });
              }),
              "");

    // The content table: a row for every star, with its HJD range, count,
    // means, rms 0 and weight sums, and colour indices 0.500 and 0.250.
    std::ifstream content(dir.file("content"));
    std::string l;
    int rows = 0;
    while (std::getline(content, l)) {
        if (l.size() < 4 || l[3] < '0' || l[3] > '9') continue;
        ++rows;
        std::string want = fmt("%4d %-12s%8.1f%8.1f%5d", rows, nameOf(rows).c_str(), hjdOf(lastRecordOf(rows)),
                               hjdOf(rows), countOf(rows));
        for (double m : {vOf(rows), vOf(rows) + 0.5, vOf(rows) + 0.75})
            want += fmt(" %6.3f%6.3f%7.2f", m, 0.0, countOf(rows) * 1.0);
        want += fmt(" %6.3f %6.3f", 0.5, 0.25);
        ASSERT_EQ(l, want);
    }
    EXPECT_EQ(rows, stars);

    // The listing: each star's heading, then its records in rising HJD.
    std::ifstream listing(dir.file("list"));
    int star = 0, k = 0;
    long listed = 0;
    const std::string heading = "     List of measurements for star ";
    while (std::getline(listing, l)) {
        if (l.compare(0, heading.size(), heading) == 0) {
            ASSERT_EQ(k, star == 0 ? 0 : star - stars) << "star " << star << " is not listed whole";
            ++star;
            ASSERT_EQ(l, heading + fmt("%-12s (HD%7d)", nameOf(star).c_str(), hdOf(star)));
            k = lastRecordOf(star);
        } else if (l.size() > 12 && l.compare(0, 2, "  ") == 0 && l[2] >= '0' && l[2] <= '9') {
            ASSERT_GE(k, 1) << l;
            ASSERT_EQ(l.substr(0, 12), record.hjd(k)) << "star " << star;
            k -= stars;
            ++listed;
        }
    }
    EXPECT_EQ(star, stars);
    EXPECT_EQ(listed, records);
}

}  // namespace
