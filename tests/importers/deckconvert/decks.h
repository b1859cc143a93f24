// Small decks for the tests: the deck's records in their fixed columns.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "textfmt.h"

namespace decks {

using Lines = std::vector<std::string>;
using testrun::fmt;

// An integer right-justified in w columns.
inline std::string i(long v, int w) { return fmt("%*ld", w, v); }

// A title record of the night data file: 40 columns.
inline std::string title(std::string t) { return t + std::string(40 - t.size(), ' '); }

// Deck key record "(16I5)".
inline std::string keys(std::initializer_list<int> k) {
    std::string s;
    for (int v : k) s += fmt("%5d", v);
    return s;
}
// Calibration point "(F7.2,F4.0,F7.3,I2)".
inline std::string point(double clock, int hour, double minute, int flag) {
    return fmt("%7.2f%3d.%7.3f%2d", clock, hour, minute, flag);
}
// One line of a deck observation group of key option 5 = 1, "2F8.3,2I2,2I3".
inline std::string line(double clock, double value, int band, int code, int index, int segment) {
    return fmt("%8.3f%8.3f%2d%2d%3d%3d", clock, value, band, code, index, segment);
}
// A deck observation record of key option 5 = 0, "(I1,F9.3,6F10.4,I2,I3,I5)".
inline std::string record(int code, double clock, std::initializer_list<double> v, int index, int segment, int end) {
    std::string s = fmt("%1d%9.3f", code, clock);
    for (double x : v) s += fmt("%10.4f", x);
    return s + fmt("%2d%3d%5d", index, segment, end);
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
