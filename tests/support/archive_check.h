// The tests' check of a sorted archive as a whole: the rules that tie its
// sorted part, its summary record and its star index together.
#pragma once
#include <string>
#include <string_view>

namespace testrun {

// The first consistency rule that the sorted archive in the named file
// breaks, described in a sentence; empty when the file is consistent.
std::string inconsistency(std::string_view file);

}  // namespace testrun
