// Measurements of a raw file that give no observation record: why they are
// left out, and the screen line that says so.  The reason is worded alike
// in every importer; what names the measurement is the importer's own.
#pragma once
#include <string_view>

#include "prompts.h"
#include "records.h"

namespace imp {

enum class Reason {
    time,               // a clock time the record's fields cannot hold
    integrationTime,    // an integration time of 0 or below: no count rate
    rateTooLarge,       // a count rate too wide for its field even without decimals
    deadTime,           // a count rate beyond what the dead-time correction turns into a true rate
    runningNumberZero,  // a running number 0, which would end the night
};

// The reason in words, "Error: ...".
std::string_view words(Reason why);

// Shows on the screen that a measurement is left out and why: `line` is the
// importer's list "(1X,A,...)", its first item the reason, the others the
// items that name the measurement.
template <typename... Measurement>
void leftOut(rec::Files& io, const rec::Format& line, Reason why, const Measurement&... named) {
    io.write(con::screen, line, {words(why), named...});
}

// The line that names a measurement by its passband, running number and
// clock time (hours, minutes, seconds).
const rec::Format& byPassbandAndTime();

}  // namespace imp
