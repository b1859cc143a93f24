// Small decks for the tests: the deck's records in their fixed columns.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace decks {

using Lines = std::vector<std::string>;

inline std::string pad(std::string s, std::size_t w) { return s.size() < w ? std::string(w - s.size(), ' ') + s : s; }
inline std::string i(long v, int w) { return pad(std::to_string(v), static_cast<std::size_t>(w)); }
inline std::string f(double v, int w, int d) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", d, v);
    return pad(b, static_cast<std::size_t>(w));
}

// A title record of the night data file: 40 columns.
inline std::string title(std::string t) { return t + std::string(40 - t.size(), ' '); }

// Deck key record "(16I5)".
inline std::string keys(std::initializer_list<int> k) {
    std::string s;
    for (int v : k) s += i(v, 5);
    return s;
}
// Calibration point "(F7.2,F4.0,F7.3,I2)".
inline std::string point(double clock, int hour, double minute, int flag) {
    return f(clock, 7, 2) + i(hour, 3) + "." + f(minute, 7, 3) + i(flag, 2);
}
// One line of a deck observation group of key option 5 = 1, "2F8.3,2I2,2I3".
inline std::string line(double clock, double value, int band, int code, int index, int segment) {
    return f(clock, 8, 3) + f(value, 8, 3) + i(band, 2) + i(code, 2) + i(index, 3) + i(segment, 3);
}
// A deck observation record of key option 5 = 0, "(I1,F9.3,6F10.4,I2,I3,I5)".
inline std::string record(int code, double clock, std::initializer_list<double> v, int index, int segment, int end) {
    std::string s = i(code, 1) + f(clock, 9, 3);
    for (double x : v) s += f(x, 10, 4);
    return s + i(index, 2) + i(segment, 3) + i(end, 5);
}

// One night in key option 5 = 1: the key record, title, date record (day,
// month, year and the rest as given), a segment of two points an hour apart
// from firstHour on (clock readings 0 and 60) and one group of three sky
// readings with the end flag, at clock readings 10.5, 20.5 and 30.5, of
// passbands 1, 2, 3 (1 alone when bands is 1); key options beyond those
// given are 0.
inline Lines skyNight(std::initializer_list<int> k, const std::string& date, int firstHour = 20, int bands = 3) {
    return {keys(k),
            "SKY ONLY",
            date,
            point(0, firstHour, 0, 0),
            point(60, firstHour + 1, 0, 1),
            line(10.5, 105, 1, 0, 0, 0),
            line(20.5, 104, bands == 1 ? 1 : 2, 0, 0, 0),
            line(30.5, 103, bands == 1 ? 1 : 3, 0, 0, 0) + i(1, 5)};
}

}  // namespace decks
