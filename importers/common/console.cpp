#include "console.h"

namespace imp {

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

double askReal(rec::Files& io, std::string_view prompt) {
    ask(io, prompt);
    double answer = 0.0;
    io.readFree(keyboard, {answer});
    return answer;
}

void openFiles(rec::Files& io, std::string_view rawPrompt) {
    rec::Text<12> raw = askName(io, rawPrompt);
    rec::Text<12> output = askName(io, "Output KORTA data file?");
    io.openExisting(rawFile, raw.view());
    io.createNew(nightFile, output.view());
}

void showFirstLine(rec::Files& io) {
    static const rec::Format line("(10A8)");
    rec::Text<8> words[10];
    io.read(rawFile, line, {rec::Item::range(words, 10)});
    io.write(screen, line, {rec::Item::range(static_cast<const rec::Text<8>*>(words), 10)});
}

}  // namespace imp
