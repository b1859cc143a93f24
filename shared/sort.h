// Shell sort with the gaps 2^k - 1 through a caller's ordering test and
// element move; element n + 1 is the insertion slot.
#pragma once

namespace srt {

// order(i, j): element i may stand before element j (key i <= key j).
// move(i, j): copies element i onto element j.  Equal keys change places.
template <typename Order, typename Move>
void genshl(int n, Order&& order, Move&& move) {
    const int s = n + 1;
    int i = 1;
    while (i <= n / 2) i *= 2;  // no overflow for any n
    int d = i - 1;
    while (d > 0) {
        i = 1;
        do {
            int j = i;
            move(i + d, s);
            while (order(s, j)) {
                move(j, j + d);
                j -= d;
                if (j <= 0) break;
            }
            move(s, j + d);
            ++i;
        } while (i + d <= n);
        d = (d - 1) / 2;
    }
}

}  // namespace srt
