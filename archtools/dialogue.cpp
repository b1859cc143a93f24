/*
 * Repeats the caller's prompt, after a reminder of the accepted counts, for as long as the answer
 * is neither.
 */
#include "dialogue.h"

#include "prompts.h"

namespace arch {

int askPassbands(rec::Files& io, std::string_view prompt) {
    int nc = con::askInteger(io, prompt);
    while (nc != 3 && nc != 4) {
        con::ask(io, "The number of passbands must be 3 or 4.");
        nc = con::askInteger(io, prompt);
    }
    return nc;
}

}  // namespace arch
