/*
 * Puts entries at the head of their object's chain from last to first, so each chain runs in
 * ascending list order.
 */
#include "entries.h"

namespace korta {

void linkEntries(State& st, int p) {
    const data& dt = st.data;
    for (int l = 1; l <= maxObj; ++l) st.firstEntry(l, p) = 0;
    for (int i = dt.nm(p); i >= 1; --i) {
        int& first = st.firstEntry(dt.nk(i, p), p);
        st.nextEntry(i, p) = first;
        first = i;
    }
}

}  // namespace korta
