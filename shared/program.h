// The program runner and its stops: a program's main routine runs under
// rec::run, which turns the way it ends into the console's last line, the
// exit status and what becomes of the outputs.
#pragma once
#include "files.h"

namespace rec {

// A program stop, with or without a stop code.  A refused run leaves none
// of the outputs it was writing behind (see run).
struct Stop {
    int code = 0;
    bool hasCode = false;
    bool refused = false;
};
// Stops the run with a stop code; the codes 13 and 1313 refuse it.
[[noreturn]] void stop(int code);
// Stops the run without a stop code.
[[noreturn]] void stop();
// Stops the run without a stop code and refuses it, as the codes 13 and 1313
// do: for a program that shows no code when it refuses its input, so that a
// copy or table it has begun is removed.
[[noreturn]] void refuse();

// Exit status of a program ended by a failed file operation or field, and of
// one ended by a fault of the program itself; no stop code leaves either.
inline constexpr int failureStatus = 2;
inline constexpr int faultStatus = 3;

// Runs a program's main routine: a stop shows its code on the console and
// becomes the exit status; a failure shows its diagnostic, which also ends
// the program's report (Files::report).  The one rule for
// unfinished outputs: a run ended by a failure, a fault of the program or a
// refusal (stop codes 13 and 1313, refuse) closes and removes every file
// connected for writing that the program has not marked to keep, so that a
// rerun can create it; any other stop leaves every output as written.
int run(const char* program, void (*body)(Files&), int argc, char** argv);

}  // namespace rec
