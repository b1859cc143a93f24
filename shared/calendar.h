// Month lengths of the Gregorian calendar, February 29 in leap years.
#pragma once

namespace calendar {

inline bool leapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Days of month 1 to 12 of the year.
inline int daysOf(int month, int year) {
    static const int length[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return length[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
}

}  // namespace calendar
