// Clock times and count rates of the importers.
#pragma once

namespace imp {

struct Clock {
    int h = 0;
    int m = 0;
    double s = 0.0;
};

// Splits decimal hours into hours, minutes and seconds (each part truncated
// towards zero, the seconds keeping their fraction).  False when the hours
// would not fit the three columns of an observation record.
bool clockTime(double hours, Clock& c);

// The middle of an integration of t seconds that ends at the day fraction f,
// as a clock time with 8 hours added.  False as for clockTime.
bool dayFractionTime(double f, double t, Clock& c);

// Counts per second; false (and no rate) for an integration time of 0 or below.
bool countRate(double counts, double t, double& rate);

}  // namespace imp
