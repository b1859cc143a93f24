// Places by HD number, found in a few steps whatever the number of entries:
// the first line of each star in the table of objects, and the place of
// each star in a listing's comparison list.  The slots are fixed (open
// addressing with linear probing), so adding an entry allocates nothing.
#pragma once
#include <bit>
#include <cstdint>

#include "table.h"

namespace nirvo {

// Room for Entries HD numbers, each with its place 1..Entries.
template <int Entries>
class HdIndex {
public:
    // Every entry removed.
    void clear() {
        slots_.fill({});
        n_ = 0;
    }
    // The place kept for HD number hd; 0 when it has none.
    int find(int hd) const {
        for (int i = slot(hd);; i = next(i)) {
            const Slot& e = slots_(i);
            if (e.place == 0) return 0;
            if (e.hd == hd) return e.place;
        }
    }
    // Keeps place p for hd, unless hd has one already: the first place stays.
    void add(int hd, int p) {
        tab::checked(p, Entries, "index place");
        int i = slot(hd);
        for (; slots_(i).place != 0; i = next(i))
            if (slots_(i).hd == hd) return;
        tab::checked(++n_, Entries, "index entry");
        slots_(i) = {hd, p};
    }

private:
    // At least twice as many slots as entries, a power of two: a search
    // always meets an empty slot, mostly at once.
    static constexpr int slots = static_cast<int>(std::bit_ceil(2u * Entries));
    static constexpr int shift = 32 - std::countr_zero(static_cast<unsigned>(slots));

    // Multiplicative hashing: HD numbers in steps of any size spread over the slots.
    static int slot(int hd) { return static_cast<int>((static_cast<std::uint32_t>(hd) * 2654435769u) >> shift) + 1; }
    static int next(int i) { return i % slots + 1; }

    // An HD number beside its place, so that a search reads one of them
    // where it reads the other.
    struct Slot {
        int hd = 0;
        int place = 0;  // 0: the slot is empty
    };
    tab::Vec<Slot, slots> slots_{};
    int n_ = 0;
};

}  // namespace nirvo
