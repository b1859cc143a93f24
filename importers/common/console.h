// Console conventions of the importers: a prompt is one screen line in free
// layout, its answer the next keyboard line; names and texts are read as the
// whole line, numbers in free layout.
#pragma once
#include <string_view>

#include "records.h"
#include "text.h"

namespace imp {

inline constexpr int keyboard = 5;
inline constexpr int screen = 6;

// File numbers of the files every importer works on.
inline constexpr int rawFile = 1;
inline constexpr int nightFile = 2;
inline constexpr int tableFile = 3;

void ask(rec::Files& io, std::string_view prompt);
// A file name: the first 12 characters of the answer, blank filled.
rec::Text<12> askName(rec::Files& io, std::string_view prompt);
int askInteger(rec::Files& io, std::string_view prompt);
double askReal(rec::Files& io, std::string_view prompt);

// Asks for the raw file and then for the output file and opens both: the raw
// file must exist, the output file must not.
void openFiles(rec::Files& io, std::string_view rawPrompt);

// Reads the first line of the raw file and shows it on the screen.
void showFirstLine(rec::Files& io);

}  // namespace imp
