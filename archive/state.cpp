/*
 * Cuts a name into the words joined() reassembles.
 */
#include "state.h"

namespace nirvo {

Vec<Word4, 3> split(const Name12& name) {
    Vec<Word4, 3> w;
    // Word 3 starts at offset 8.
    for (int i = 1; i <= 3; ++i) w(i) = Word4(name.view().substr(static_cast<std::size_t>(4 * (i - 1)), 4));
    return w;
}

void setStarName(cc& c, const Name12& name) {
    Vec<Word4, 3> w = split(name);
    // Words 4-5 stay unchanged.
    for (int i = 1; i <= 3; ++i) c.jmeno(i) = w(i);
}

}  // namespace nirvo
