// Astronomical routines of the reduction program: Julian Date, obliquity,
// precession, the Sun's elements, heliocentric date, sidereal time and air
// mass.  Plain numeric routines; they keep state only in the block time.
#pragma once
#include "archive_records.h"
#include "state.h"

namespace korta {

// Air mass given by hmota to an object at or below the horizon.  Callers
// tell it by hmota's result, never by its value, which only the listing
// shows: the not-measured mark, which the archive writes for an air mass
// that it cannot give.
inline constexpr double noAir = arch::notMeasured;

// Angle factors as the routines of the program have them.  They are not
// pi / 180, pi / 12 and 2 pi to full precision, and the positions, times and
// air masses of the reduction follow from these values as written.
inline constexpr double radPerDegree = 0.01745329251;
inline constexpr double radPerHour = 0.26179939;   // an hour of right ascension
inline constexpr double radPerDay = 6.2831853;     // a day of sidereal time
inline constexpr double hourAngleTurn = 6.283185;  // the revolution that hour angles are reduced by

// Julian Date of a calendar date (day may carry a fraction; Julian calendar
// up to 1582 October 5.0 and Gregorian after it).
double gjd(double day, int mon, int iy);

// Mean obliquity of the ecliptic at rok years after 1900.0.
double eps(double rok);

// First-order precession of the catalogue position (a, d) at equinox eq to
// dat (both years after 1900.0).  An object at a celestial pole (|d| of 90
// degrees or more) has no defined right ascension: its position is kept as
// catalogued.
void radec(double& alfa, double& delta, double a, double d, double dat, double eq);

// Steps of Kepler's equation after which sun gives up; with the
// eccentricity of any year that a night header admits it converges in a few.
inline constexpr int maxKeplerSteps = 1000;

// The Sun at t days after 0 h UT of the night: sets se, ce, dsun and hel.
// False, with dsun and hel unset, when Kepler's equation has not converged
// in maxKeplerSteps (an eccentricity of 1 or more, or not a number).
bool sun(time& tm, double t);

// Heliocentric Julian Date of 0 h UT of the night for an object at (a, d);
// the Sun of the last sun call gives the correction.
double hk(const time& tm, double a, double d);

// Local sidereal time hcas, hour angle uhel and air mass air of an object at
// (a, d) at Julian Date t.  Returns false, with air = noAir, when the object
// is at or below the horizon (cos z not positive) or so near it that the air
// mass polynomial gives no positive value (sec z above about 36); callers
// must not use air then.
bool hmota(time& tm, double a, double d, double t);

}  // namespace korta
