/*
 * Writes refusals and the key-option record to the listing unit.
 */
#include "messages.h"

namespace korta {

using rec::Format;
using rec::Item;

void refuse(rec::Files& io, int u, const Format& f, rec::Items items, const std::string& why) {
    // The listing comes first because failAt does not return.
    io.write(unit::list, f, items);
    io.failAt(u, why);
}

void keyOptionLine(State& st, rec::Files& io) {
    static const Format f("(35X,'Key option:'/12I5,3I3,1X,5A2/80(1H-))");
    const klice& k = st.klice;
    // Twelve single values fill 12I5, then kobs3 fills 3I3 and kte 5A2.
    io.write(unit::list, f,
             {st.klicek1, k.k2k, k.k3k, k.k4k, k.k5k, k.k6k, k.k7k, k.k8k, k.k9k, k.k10k, st.k11t, st.kl12,
              Item::range(st.kobs3.at(1), 3), Item::range(st.kte.at(1), 5)});
}

}  // namespace korta
