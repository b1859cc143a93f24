// nirvo's inputs: the control-record file (FUZZ_CONTROL), beside the
// example's table, observer table and its all-sky archive sorted by
// mirdalen; and a sorted archive (FUZZ_ARCHIVE) under the control records
// of every-task.nir, which run every task on it: a copy with a selection, a
// content table with "CHAN", a listing of one star and floating means.
#include "harness.h"
#include "manager.h"
#include "sorter.h"

namespace {

#if defined(FUZZ_CONTROL)
// The example's all-sky archive sorted, made once.
const std::string& sortedArchive() {
    static const std::string sorted = [] {
        fuzz::fresh();
        fuzz::put("ubv.tab", fuzz::source("examples/ubv/ubv.tab"));
        fuzz::put("ubv.sky", fuzz::source("examples/ubv/expected/ubv.sky"));
        fuzz::drive(mirdalen::program, "3\nubv.tab\nubv.sky\nubv.srt\n0\n");
        std::string s = fuzz::take("ubv.srt");
        if (s.empty()) std::abort();
        return s;
    }();
    return sorted;
}
#endif

// With control records of the fuzzer only they are sure to be read: they
// name the table and the archives, and an output may take the name of a
// file the run does not read.
void run(std::string_view ctl, std::string_view archive, bool fixedControls) {
    fuzz::fresh();
    fuzz::put("ubv.tab", fuzz::source("examples/ubv/ubv.tab"), fixedControls);
    fuzz::put("observer", fuzz::source("examples/ubv/observer"), fixedControls);
    fuzz::put("ubv.srt", archive, fixedControls);
    fuzz::put("ubv.nir", ctl);
    fuzz::drive(nirvo::program, "ubv.nir\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in = fuzz::text(data, size);
#if defined(FUZZ_CONTROL)
    // The files named in the control records stay in the scratch directory.
    if (in.find('/') != std::string_view::npos) return -1;
    const std::string& archive = sortedArchive();
    run(in, archive, false);
#else
    run(fuzz::source("tests/fuzz/every-task.nir"), in, true);
#endif
    return 0;
}
