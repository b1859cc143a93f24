/*
 * Repeats a console question until the integer answered is an allowed passband count.
 */
#include "dialogue.h"

namespace arch {

int askPassbands(rec::Files& io, std::string_view prompt) {
    int nc = askInteger(io, prompt);
    while (nc != 3 && nc != 4) {
        ask(io, "The number of passbands must be 3 or 4.");
        nc = askInteger(io, prompt);
    }
    return nc;
}

}  // namespace arch
