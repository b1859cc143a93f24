// The console questions of the archive tools: prompts on the screen, one
// answer a line from the keyboard.
#pragma once
#include <string_view>

#include "prompts.h"
#include "records.h"

namespace arch {

using con::keyboard;
using con::screen;
using con::ask;
using con::askName;
using con::askInteger;

// The passband count of an archive, asked again until it is 3 or 4.
int askPassbands(rec::Files& io, std::string_view prompt);

}  // namespace arch
