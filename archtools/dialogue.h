// The question of the archive tools that is theirs alone, asked with the
// console prompts of prompts.h.
#pragma once
#include <string_view>

#include "records.h"

namespace arch {

// The passband count of an archive, asked again until it is 3 or 4.
int askPassbands(rec::Files& io, std::string_view prompt);

}  // namespace arch
