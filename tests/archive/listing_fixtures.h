// Input lines of the listing tests: the observer table and archive data
// records of three and four passbands; the console and output lines that
// every listing run shares.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"
#include "runner.h"

namespace nirvotest {

inline std::string printed(const char* format, auto... values) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, values...);
    return buf;
}

// The observer table: three heading lines, then number and code.
inline const Lines observers = {"Observers of the archives",
                                "no code comment",
                                "-------------",
                                "  1AAAA first observer",
                                "  2BBBB",
                                "  3CCCC",
                                "777SEVN observer seven hundred seventy-seven"};

// Archive data records of three and four passbands.
inline std::string rec3(int hd, double hjd, int triple, int code, double v1, double v2, double v3, double x,
                        double dx = 0, int comp = 0) {
    return printed("%7d%11.4f%10d%8d%7.3f%7.3f%7.3f%6.3f%7.3f%7d", hd, hjd, triple, code, v1, v2, v3, x, dx, comp);
}
inline std::string rec4(int hd, double hjd, int triple, int code, double v1, double v2, double v3, double v4, double x,
                        double dx = 0, int comp = 0) {
    return printed("%7d%11.4f%10d%8d%7.3f%7.3f%7.3f%7.3f%6.3f%7.3f%7d", hd, hjd, triple, code, v1, v2, v3, v4, x, dx,
                   comp);
}
inline const Lines consoleHead = consoleStart(3, "table");

// The lines of a star's heading from its name line to "all colours" and
// the empty line after it, with the regime line and the JD line given.
inline Lines heading(const std::string& name, const std::string& archive, const std::string& regime,
                     const std::string& jd = "") {
    Lines h = {"", "     List of measurements for star " + name, "          from " + archive, regime};
    if (!jd.empty()) h.push_back(jd);
    return joined(h, {"          all colours", ""});
}
inline const std::string skyArchive = "abs. archive sky         ";
// The lines of a star none of whose records the task takes.
inline const Lines noData = {"", "     Archive contains no data with required properties", ""};

}  // namespace nirvotest
