// korta's three input files, one fuzzed at a time beside the example's other
// two: the control-record file (after its head of file names, kept so that
// every file a run writes stays in the scratch directory), the night data
// file and the table of objects.
#include <algorithm>

#include "control.h"
#include "harness.h"

namespace {

void run(std::string_view ctl, std::string_view night, std::string_view table) {
    fuzz::fresh();
    fuzz::put("ubv.ctl", ctl);
    fuzz::put("ubv.dat", night);
    fuzz::put("ubv.tab", table);
    fuzz::drive(korta::program, "ubv.ctl\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in = fuzz::text(data, size);
#if defined(FUZZ_CONTROL)
    // The head of the control-record file asks for every output.  A table
    // named inside the control records is a file of the scratch directory:
    // a path could name a device that never ends.
    if (in.find('/') != std::string_view::npos) return -1;
    std::string ctl = " 1 1 1\nubv.dat\nubv.tab\nubv.lst\nubv.dif\nubv.sky\nubv.ext\n";
    run(ctl.append(in), fuzz::source("examples/ubv/ubv.dat"), fuzz::source("examples/ubv/ubv.tab"));
#elif defined(FUZZ_NIGHT)
    run(fuzz::source("examples/ubv/ubv.ctl"), in, fuzz::source("examples/ubv/ubv.tab"));
#elif defined(FUZZ_TABLE)
    run(fuzz::source("examples/ubv/ubv.ctl"), fuzz::source("examples/ubv/ubv.dat"), in);
#endif
    return 0;
}
