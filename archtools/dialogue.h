// The console questions of the archive tools: prompts on the screen, one
// answer a line from the keyboard.
#pragma once
#include <string_view>

#include "records.h"
#include "text.h"

namespace arch {

inline constexpr int keyboard = 5;
inline constexpr int screen = 6;

void ask(rec::Files& io, std::string_view prompt);
// A file name: the first 12 characters of the answer line.
rec::Text<12> askName(rec::Files& io, std::string_view prompt);
int askInteger(rec::Files& io, std::string_view prompt);
// The passband count of an archive, asked again until it is 3 or 4.
int askPassbands(rec::Files& io, std::string_view prompt);

}  // namespace arch
