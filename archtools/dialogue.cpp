#include "dialogue.h"

namespace arch {

void ask(rec::Files& io, std::string_view prompt) { io.writeFree(screen, {prompt}); }

rec::Text<12> askName(rec::Files& io, std::string_view prompt) {
    static const rec::Format wholeLine("(A)");
    ask(io, prompt);
    rec::Text<12> name;
    io.read(keyboard, wholeLine, {name});
    return name;
}

int askInteger(rec::Files& io, std::string_view prompt) {
    ask(io, prompt);
    int answer = 0;
    io.readFree(keyboard, {answer});
    return answer;
}

int askPassbands(rec::Files& io, std::string_view prompt) {
    int nc = askInteger(io, prompt);
    while (nc != 3 && nc != 4) {
        ask(io, "The number of passbands must be 3 or 4.");
        nc = askInteger(io, prompt);
    }
    return nc;
}

}  // namespace arch
