// The raw files of the importers and the deck of deckconvert, each beside
// the tables its program reads (from the examples and the tests' fixtures)
// and the console answers of a run.  The first byte picks among the
// program's variants: photomultiplier and mode (esoimport), release and a
// negative high voltage (spmimport).
#include "harness.h"
#if defined(FUZZ_ESO)
#include "eso.h"
#elif defined(FUZZ_SPM)
#include "spm.h"
#elif defined(FUZZ_TUG)
#include "tug.h"
#elif defined(FUZZ_DAN)
#include "dan.h"
#elif defined(FUZZ_XL)
#include "xl.h"
#elif defined(FUZZ_DECK)
#include "importers/deckconvert/night.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return -1;
    unsigned choice = data[0];
    std::string_view in = fuzz::text(data + 1, size - 1);
    fuzz::fresh();
    fuzz::put("raw", in);
#if defined(FUZZ_ESO)
    fuzz::put("TAB.CON", fuzz::source("examples/eso/TAB.CON"));
    std::string answers = std::to_string(1 + (choice & 1)) + "\n" + std::to_string((choice >> 1) & 1) +
                          "\nraw\nnight\n25/98\nOBSERVER\nclear sky, some wind\n5 3 1998\nn\n";
    fuzz::drive(esoimport::program, answers);
#elif defined(FUZZ_SPM)
    fuzz::put("TAB.CON", fuzz::source("examples/eso/TAB.CON"));
    std::string volts = choice & 2 ? "-1250\n1.0E-06\n" : "1250\n";
    fuzz::drive(choice & 1 ? spmimport::release1 : spmimport::release3,
                "raw\nnight\n5/98\nPEREZ\n" + volts + "photometric\n5 3 1998\n0\n");
#elif defined(FUZZ_TUG)
    (void)choice;
    fuzz::put("TUG.CON", fuzz::source("tests/importers/tugimport/night/TUG.CON"));
    fuzz::drive(tugimport::program, "raw\nnight\n12/98\nOzdemir\nclear, steady\n5 3 1998\n0\n-2\n10\n");
#elif defined(FUZZ_DAN)
    (void)choice;
    fuzz::put("TAB.CON", fuzz::source("tests/importers/danimport/night/TAB.CON"));
    fuzz::drive(danimport::program, "raw\nnight\n3/95\nSterken\nphotometric\n27,3,1995\n");
#elif defined(FUZZ_XL)
    (void)choice;
    fuzz::put("con", fuzz::source("tests/importers/xlimport/night/xl.con"));
    fuzz::drive(xlimport::program, "con\nraw\nnight\n");
#elif defined(FUZZ_DECK)
    (void)choice;
    fuzz::put("tran", fuzz::source("tests/importers/deckconvert/twonights/tran"));
    fuzz::drive(deckconvert::program, "", {"raw", "night", "ctl", "tran"});
#endif
    return 0;
}
