#include "header.h"

#include "console.h"

namespace imp {

void nightHeader(rec::Files& io, const HeaderVariant& v, Night& night) {
    static const rec::Format wholeLine("(A)");
    static const rec::Format comment("(5A8)");
    ask(io, "Night No.? (max. 6 characters, e.g.: 25/92)");
    io.read(keyboard, wholeLine, {night.number});
    ask(io, "Observer? (max. 8 characters)");
    io.read(keyboard, wholeLine, {night.observer});
    if (v.afterObserver) v.afterObserver(io, night);
    for (int u : {nightFile, screen}) {
        if (v.voltageInTitle) io.write(u, *v.title, {night.number, night.observer, night.voltage});
        else io.write(u, *v.title, {night.number, night.observer});
    }
    ask(io, v.commentPrompt);
    ask(io, "<                                     >");
    io.read(keyboard, comment, {rec::Item::range(night.comment, 5)});
    io.write(nightFile, comment, {rec::Item::range(static_cast<const rec::Text<8>*>(night.comment), 5)});
    ask(io, v.datePrompt);
    io.readFree(keyboard, {night.day, night.month, night.year});
    if (v.afterDate) v.afterDate(io, night);
    io.write(nightFile, *v.parameters, {night.day, night.month, night.year});
}

}  // namespace imp
