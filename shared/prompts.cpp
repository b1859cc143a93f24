/*
 * Puts a question on the screen, then takes the answer from the keyboard; the asking functions
 * write the prompt before they read.
 */
#include "prompts.h"

namespace con {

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
    // Blank answer lines are passed over until a value comes; a lone comma leaves the zero.
    int answer = 0;
    io.readFree(keyboard, {answer});
    return answer;
}

double askReal(rec::Files& io, std::string_view prompt) {
    ask(io, prompt);
    double answer = 0.0;
    io.readFree(keyboard, {answer});
    return answer;
}

}  // namespace con
