// A line of text laid out as printf lays it out: the fields of a record in
// their columns, or a message with its numbers in place.
#pragma once
#include <cstdio>
#include <string>

namespace testrun {

template <typename... V>
std::string fmt(const char* layout, V... v) {
    char b[256];
    int n = std::snprintf(b, sizeof b, layout, v...);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof b) return std::string(b, static_cast<std::size_t>(n));
    std::string s(static_cast<std::size_t>(n), '\0');
    std::snprintf(s.data(), s.size() + 1, layout, v...);
    return s;
}

}  // namespace testrun
