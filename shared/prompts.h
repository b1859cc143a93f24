// Console questions of the interactive programs: a prompt is one screen line
// in free layout, its answer the next keyboard line.
#pragma once
#include <string_view>

#include "records.h"
#include "text.h"

namespace con {

inline constexpr int keyboard = 5;
inline constexpr int screen = 6;

void ask(rec::Files& io, std::string_view prompt);
// A file name: the first 12 characters of the answer line, blank filled.
rec::Text<12> askName(rec::Files& io, std::string_view prompt);
// Numbers read in free layout.
int askInteger(rec::Files& io, std::string_view prompt);
double askReal(rec::Files& io, std::string_view prompt);

}  // namespace con
