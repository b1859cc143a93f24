// Fixed-length text words, blank padded, byte for byte as read with A fields.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rec {

template <int N>
struct Text {
    std::array<char, N> c;
    Text() { c.fill(' '); }
    Text(std::string_view s) { assign(s); }  // NOLINT: implicit from literals
    void assign(std::string_view s) {
        c.fill(' ');
        std::copy_n(s.begin(), std::min<std::size_t>(s.size(), N), c.begin());
    }
    std::string_view view() const { return {c.data(), N}; }
    // The text without trailing blanks (file names).
    std::string trimmed() const {
        std::size_t n = N;
        while (n > 0 && c[n - 1] == ' ') --n;
        return std::string(c.data(), n);
    }
    bool operator==(const Text&) const = default;
};

template <typename T>
inline constexpr bool isText = false;
template <int N>
inline constexpr bool isText<Text<N>> = true;

}  // namespace rec
