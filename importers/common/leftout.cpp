/*
 * Supplies the two parts of the screen line that leftOut writes: the reason's wording, which fills
 * the A field, and a list naming the measurement by passband, object and time.
 */
#include "leftout.h"

#include <stdexcept>

namespace imp {

std::string_view words(Reason why) {
    switch (why) {
        case Reason::time: return "Error: time outside the record";
        case Reason::integrationTime: return "Error: integration time 0 or below";
        case Reason::rateTooLarge: return "Error: count rate too large for the record";
        case Reason::deadTime: return "Error: count rate beyond the dead-time correction";
        case Reason::runningNumberZero: return "Error: running number 0";
    }
    // Reached only by a value that has no case above; a new reason needs its words there.
    throw std::logic_error("a reason without words");
}

const rec::Format& byPassbandAndTime() {
    // Items must come in this order: reason, passband, running number, hours, minutes, seconds;
    // 2I3 takes hours and minutes.
    static const rec::Format line("(1X,A,' - left out: passband',I2,', object',I5,', time',2I3,F8.4)");
    return line;
}

}  // namespace imp
