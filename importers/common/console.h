// Console conventions of the importers, asked with the prompts of
// prompts.h: the two files of a night, the raw file's first line shown, and
// the stops of a run that meets a raw record it cannot convert.
#pragma once
#include <string_view>

#include "prompts.h"
#include "records.h"

namespace imp {

// File numbers of the files every importer works on.
inline constexpr int rawFile = 1;
inline constexpr int nightFile = 2;
inline constexpr int tableFile = 3;

// Asks for the raw file and then for the output file and opens both: the raw
// file must exist, the output file must not.  A conversion table named
// (`table`) must exist too; it is opened first, so that a run without its
// table begins no output.
void openFiles(rec::Files& io, std::string_view rawPrompt, std::string_view table = {});

// Reads the first line of the raw file and shows it on the screen.
void showFirstLine(rec::Files& io);

// Ends the run with stop code 13 after writing the message (the format with
// its items) to the night data file and then to the screen, as
// stopAtErrorLine.
[[noreturn]] void fatal(rec::Files& io, const rec::Format& message, rec::Items items);

// Ends the run with stop code 13 after an error line written into the night
// data file: the night is kept, so that the observer finds the error line
// where the night stops.
[[noreturn]] void stopAtErrorLine(rec::Files& io);

// Ends the run with stop code 13 and leaves no night behind: the runner
// removes the files being written.  For a stop whose reason the night data
// file does not show, so that a half night without its end is not kept.
[[noreturn]] void stopWithoutNight(rec::Files& io);

// A line just read from file u that ends before the given column is too
// short for its layout: the run ends with a read diagnostic naming the file
// and the line, as for a field that cannot be read.
void needColumns(const rec::Files& io, int u, int column);

}  // namespace imp
