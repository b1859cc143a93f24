/*
 * Reads one archive through two units at once, so that each star index record can be held against
 * the data lines it describes. The run first counts the data lines and compares the count with the
 * summary, then takes the stars in index order, each one consuming its own share of data lines
 * from the second unit. Running totals and HJD extremes gathered star by star are compared with
 * the summary last. The first mismatch ends the check with its message.
 */
#include "archive_check.h"

#include <cmath>
#include <cstdio>

#include "archive_records.h"

namespace testrun {

namespace {

using arch::Next;
using arch::StarIndex;
using arch::Summary;

const rec::Format kindField("(I5)");

// Two reduced HJDs agree when they are written alike with four decimals.
bool sameHjd(double a, double b) { return std::fabs(a - b) < 1e-5; }

std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    return b;
}

// Walks the star index records (unit x) beside the data lines (unit d).
class Checker {
public:
    Checker(rec::Files& io, int x, int d) : io_(io), x_(x), d_(d) {}

    std::string run() {
        int lines = 0;
        Next next;
        // Counting the data lines also brings unit x to the summary, which has to be read before
        // the star index records.
        while ((next = arch::nextByKind(io_, x_)) == Next::data) {
            io_.read(x_, kindField, {});
            ++lines;
        }
        if (next == Next::end) return "the file has no summary record";
        arch::readSummary(io_, x_, s_);
        if (s_.records != lines)
            return "the summary counts " + std::to_string(s_.records) + " data records, the file has " +
                   std::to_string(lines);
        for (int k = 1; k <= s_.stars; ++k) {
            StarIndex x;
            if (!arch::readIndex(io_, x_, x))
                return "the summary counts " + std::to_string(s_.stars) + " stars, the file has " +
                       std::to_string(k - 1) + " star index records";
            std::string fault = star(k, x);
            if (!fault.empty()) return "star " + std::to_string(k) + " (HD " + std::to_string(x.hd) + "): " + fault;
        }
        // Only a shortfall can show here, since star() already refuses a count that would pass the
        // summary's total.
        if (taken_ != s_.records)
            return "the stars hold " + std::to_string(taken_) + " records, the summary " +
                   std::to_string(s_.records);
        // With no records min_ and max_ still hold their starting values, so there is nothing to
        // compare.
        if (s_.records > 0 && (!sameHjd(s_.first, min_) || !sameHjd(s_.last, max_)))
            return "the summary's HJDs " + num(s_.first) + " " + num(s_.last) + " are not the extremes " +
                   num(min_) + " " + num(max_);
        return {};
    }

private:
    rec::Files& io_;
    int x_, d_;
    Summary s_;
    int taken_ = 0;  // data records covered by the stars so far
    int lastHd_ = -1;
    double min_ = 1e99, max_ = -1e99;

    std::string star(int k, const StarIndex& x) {
        // Stars must adjoin without gap or overlap: after stars of 3 and 2 records taken_ is 5,
        // and the next must start at 6.
        if (x.firstRecord != taken_ + 1)
            return "first record number " + std::to_string(x.firstRecord) + ", expected " + std::to_string(taken_ + 1);
        // The upper bound keeps unit d within the data lines that run() counted.
        if (x.records < 1 || x.records > s_.records - taken_)
            return "number of records " + std::to_string(x.records) + " does not fit the sorted part";
        if (k > 1 && x.hd <= lastHd_) return "HD number not above the previous star's";
        lastHd_ = x.hd;
        int hd = 0;
        double hjd = 0, first = 0;
        rec::Text<66> rest;
        for (int i = 1; i <= x.records; ++i) {
            double previous = hjd;
            arch::readData(io_, d_, hd, hjd, rest);
            if (hd != x.hd) return "record " + std::to_string(taken_ + i) + " has HD " + std::to_string(hd);
            // Equal HJDs pass; only a step backwards is a fault.
            if (i > 1 && hjd < previous) return "record " + std::to_string(taken_ + i) + " is out of HJD order";
            if (i == 1) first = hjd;
            min_ = std::fmin(min_, hjd);
            max_ = std::fmax(max_, hjd);
        }
        // Advanced only after the loop, because the messages there number records as taken_ + i.
        taken_ += x.records;
        if (!sameHjd(x.first, first) || !sameHjd(x.last, hjd))
            return "index HJDs " + num(x.first) + " " + num(x.last) + ", records " + num(first) + " " + num(hjd);
        return {};
    }
};

}  // namespace

std::string inconsistency(std::string_view file) {
    rec::Files io;
    io.openExisting(1, file);
    io.openExisting(2, file);
    return Checker(io, 1, 2).run();
}

}  // namespace testrun
