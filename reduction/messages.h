// Listing messages that more than one stage of a block writes: the refusal
// of an input record and the key-option line.
#pragma once
#include <string>

#include "format.h"
#include "records.h"
#include "state.h"

namespace korta {

// An input record that the program cannot use: the message goes to the
// listing and the run stops as at an unreadable record, naming file u, its
// line and the reason why.
[[noreturn]] void refuse(rec::Files& io, int u, const rec::Format& f, rec::Items items, const std::string& why);

// The key-option record as read, under its heading (the night heading prints it).
void keyOptionLine(State& st, rec::Files& io);

}  // namespace korta
