// The stop code with which a routine ends the run, for tests that call
// routines of the library directly.
#pragma once
#include "records.h"

namespace stops {

// The code of the stop that body ends with; -1 when it returns.
template <typename Body>
int code(Body&& body) {
    try {
        body();
    } catch (const rec::Stop& s) {
        return s.code;
    }
    return -1;
}

}  // namespace stops
