// Input lines of the listing tests: task records, the observer table and
// archive data records of three and four passbands; the console and output
// lines that every listing run shares.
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

// A task record: regime, archive and output flags, the selection field and
// the star field as typed, then days per mean, JD limits, period and epoch
// as typed in their fields.
inline std::string task(int klic, const std::string& in2, const std::string& star, const std::string& p = "",
                        const std::string& od = "", const std::string& upper = "", const std::string& per = "",
                        const std::string& t0 = "") {
    return printed("%5d%5d%5d%5s%-12s%8s%10s%10s%10s%10s", klic, 1, 1, in2.c_str(), star.c_str(), p.c_str(), od.c_str(),
                   upper.c_str(), per.c_str(), t0.c_str());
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
inline const Lines consoleHead4 = consoleStart(4, "table");

}  // namespace nirvotest
