// Free layout: values separated by blanks or commas, read from as many lines
// as the items need, and the one-line notes and prompts of the console.
#pragma once
#include <string>

#include "format.h"
#include "lines.h"

namespace rec {

// Reads values from the next lines until every item is filled; false when
// the end of the file comes first (the items filled keep their values).
bool freeRead(Unit& f, Items items);
// Reads values from the next line alone and returns how many items it
// filled: the items beyond the line's values keep theirs, values beyond the
// items are ignored.
int freeReadLine(Unit& f, Items items);
// Writes the items as one line that begins with a blank, each further item
// after one blank, built in the blank storage work.
void freeWrite(Unit& f, std::string& work, Items items);

}  // namespace rec
