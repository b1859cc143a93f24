// The archives read by mirdalen and trevolin, beside the example's table of
// objects.  The first byte picks the passband count (and for mirdalen
// whether a second archive is added: the text after the first form feed).
// A sorted archive that mirdalen writes must pass the archive test.
#include <cstdio>

#include "archive_check.h"
#include "harness.h"
#include "reformat.h"
#include "sorter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return -1;
    int nc = data[0] & 1 ? 4 : 3;
    bool twice = data[0] & 2;
    std::string_view in = fuzz::text(data + 1, size - 1);
    fuzz::fresh();
#if defined(FUZZ_MIRDALEN)
    fuzz::put("ubv.tab", fuzz::source("examples/ubv/ubv.tab"));
    std::size_t ff = in.find('\f');
    std::string answers = std::to_string(nc) + "\nubv.tab\nfirst\nsorted\n";
    if (ff == std::string_view::npos) {
        fuzz::put("first", in);
    } else {
        fuzz::put("first", in.substr(0, ff));
        fuzz::put("second", in.substr(ff + 1));
        answers += "1\nsecond\n";
    }
    // The first archive once more: a merge of records of equal keys.
    if (twice) answers += "1\nfirst\n";
    answers += "0\n";
    // A run that ends normally has written a consistent sorted archive.
    if (fuzz::drive(mirdalen::program, answers) == 7) {
        std::string fault = testrun::inconsistency("sorted");
        if (!fault.empty()) {
            std::fprintf(stderr, "fuzz: the sorted archive is not consistent: %s\n", fault.c_str());
            std::abort();
        }
    }
#elif defined(FUZZ_TREVOLIN)
    (void)twice;
    fuzz::put("typed", in);
    fuzz::drive(trevolin::program, "typed\nfixed\n" + std::to_string(nc) + "\n");
#endif
    return 0;
}
