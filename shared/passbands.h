// The passband systems: the photometric system of a night or an archive, told
// by its passband count and its colour-system variant msys, the colour
// indices of magnitudes by passband channel, and the magnitudes of a star
// from its catalogue V and colour indices.  Channels are 1 V (y), 2 B (b),
// 3 U (u) or R, 4 R or v.
#pragma once
#include <array>
#include <cstddef>

#include "table.h"

namespace phot {

// Photometric systems; none is variant 1 with one or two passbands, which
// has no system of its own.
enum class System { ubv, bvr, uvby, ubvr, none };

// The system of nc passbands (1 to 4) in colour-system variant msys: variant
// 3 is UBV (up to three passbands) or uvby (four), variant 1 is BVR (three)
// or UBVR (four).
inline System system(int nc, int msys) {
    if (msys == 3) return nc == 4 ? System::uvby : System::ubv;
    if (nc == 4) return System::ubvr;
    return nc == 3 ? System::bvr : System::none;
}

// The entry of system s in a list of one entry per system, in the order of
// System.
template <typename T>
T bySystem(System s, const std::array<T, 5>& entries) {
    return entries[static_cast<std::size_t>(s)];
}

// Magnitudes, or values formed like them, by passband channel 1 to 4.
template <typename T>
using Channels = tab::Vec<T, 4>;

template <typename T>
struct Indices {
    T first, second, third;
};

namespace detail {
// Channel whose magnitude the third colour index takes: U (u) in the systems
// of variant 3, V in those of variant 1.
inline int thirdFrom(System s) { return s == System::ubv || s == System::uvby ? 3 : 1; }
}  // namespace detail

// The channels of colour index i (1 to 3) of system s: the index is the
// magnitude of channel `from` less that of channel `less`.  First channel
// 2 - 1 (B-V, b-y); second channel 3 - 2 (U-B, u-b), but 1 - 3 (V-R) in BVR;
// third, which only a system of four passbands uses, channel 3 - 4 (u-v) in
// variant 3 and 1 - 4 (V-R) in variant 1.
struct IndexChannels {
    int from, less;
};
inline IndexChannels indexChannels(System s, int i) {
    if (i == 1) return {2, 1};
    if (i == 2) return s == System::bvr ? IndexChannels{1, 3} : IndexChannels{3, 2};
    return {detail::thirdFrom(s), 4};
}

// The colour indices of magnitudes m.
template <typename T>
Indices<T> colourIndices(System s, const Channels<T>& m) {
    auto index = [&s, &m](int i) {
        IndexChannels c = indexChannels(s, i);
        return m(c.from) - m(c.less);
    };
    return {index(1), index(2), index(3)};
}

// The magnitudes whose colour indices are c and whose channel 1 is v: the
// standard magnitudes of a star from its catalogue V and colour indices.
template <typename T>
Channels<T> catalogueMagnitudes(System s, T v, const Indices<T>& c) {
    Channels<T> m{};
    m(1) = v;
    m(2) = v + c.first;
    m(3) = s == System::bvr ? v - c.second : m(2) + c.second;
    m(4) = m(detail::thirdFrom(s)) - c.third;
    return m;
}

}  // namespace phot
