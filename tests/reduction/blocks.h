// Pieces of korta's input files for the end-to-end tests, and the search
// for sections of a listing.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace blocks {

using Lines = std::vector<std::string>;

inline const std::string hyphens(80, '-');
inline const std::string equals(80, '=');

// A key-option record: up to twelve fields, three observer numbers and the label.
inline std::string key(std::vector<int> fields, std::array<int, 3> observers = {}, const std::string& label = "") {
    fields.resize(12, 0);
    std::string s;
    char b[16];
    for (int v : fields) {
        std::snprintf(b, sizeof b, "%5d", v);
        s += b;
    }
    for (int v : observers) {
        std::snprintf(b, sizeof b, "%3d", v);
        s += b;
    }
    return s + " " + label;
}

// A real right-justified in w columns with d decimals.
inline std::string fixed(double v, int w, int d) {
    char b[64];
    std::snprintf(b, sizeof b, "%*.*f", w, d, v);
    return b;
}

// The count of instrumental magnitude v (zero point 21) in a 10-column
// field, with as many decimals as the field holds.
inline std::string countField(double v) {
    double D = std::pow(10.0, (21 - v) / 2.5);
    int before = static_cast<int>(std::floor(std::log10(D))) + 1;
    return fixed(D, 10, 9 - before);
}

// True when every section appears, contiguous and line for line, after the one before it.
inline bool inOrder(const Lines& all, const std::vector<Lines>& sections) {
    auto at = all.begin();
    for (const Lines& s : sections) {
        at = std::search(at, all.end(), s.begin(), s.end());
        if (at == all.end()) return false;
        at += static_cast<long>(s.size());
    }
    return true;
}

inline long count(const Lines& all, const std::string& line) { return std::count(all.begin(), all.end(), line); }

inline Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace blocks
