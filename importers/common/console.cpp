/*
 * Opens a night's files from prompted names and ends runs that cannot go on with stop code 13. The
 * stops differ in whether the night file is marked as kept before the run ends.
 */
#include "console.h"

#include <string>

namespace imp {

void openFiles(rec::Files& io, std::string_view rawPrompt, std::string_view table) {
    rec::Text<12> raw = con::askName(io, rawPrompt);
    rec::Text<12> output = con::askName(io, "Output KORTA data file?");
    if (!table.empty()) io.openExisting(tableFile, table);
    io.openExisting(rawFile, raw.view());
    io.createNew(nightFile, output.view());
}

void showFirstLine(rec::Files& io) {
    // Ten words of eight characters: at most the first 80 columns are shown.
    static const rec::Format line("(10A8)");
    rec::Text<8> words[10];
    io.read(rawFile, line, {rec::Item::range(words, 10)});
    io.write(con::screen, line, {rec::Item::range(static_cast<const rec::Text<8>*>(words), 10)});
}

void fatal(rec::Files& io, const rec::Format& message, rec::Items items) {
    io.write(nightFile, message, items);
    io.write(con::screen, message, items);
    stopAtErrorLine(io);
}

void stopAtErrorLine(rec::Files& io) {
    // Must come before the stop, which does not return; without it the night would be removed with
    // its error line.
    io.keep(nightFile);
    rec::stop(13);
}

void stopWithoutNight(rec::Files&) { rec::stop(13); }

void needColumns(const rec::Files& io, int u, int column) {
    // A line ending exactly at the column passes: length 40 satisfies column 40.
    if (io.lastLength(u) >= static_cast<std::size_t>(column)) return;
    io.failAt(u, "the line ends before column " + std::to_string(column) + ", too short for its layout");
}

}  // namespace imp
