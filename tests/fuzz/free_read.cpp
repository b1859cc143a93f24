// Free-layout reading: the first byte picks one of the item lists the
// programs read (a lone value looked at and stepped back over, an archive
// data record, words and numbers mixed); the rest is the file read.  What
// each read took is written back in free layout.
#include "harness.h"

namespace {

struct Values {
    int i = 0, j = 0, k = 0;
    std::int16_t s = 0;
    double a = 0, b = 0, c = 0;
    double v[4] = {};
    float f = 0;
    rec::Text<1> t1;
    rec::Text<12> t12;
};

unsigned choice = 0;

void body(rec::Files& io) {
    Values x;
    io.openExisting(1, "in");
    io.createNew(2, "echo");
    int nc = choice & 4 ? 4 : 3;
    for (int n = 0; n < 50; ++n) {
        switch (choice & 3) {
            case 0:
                if (!io.readFreeOrEnd(1, {x.a})) return;
                io.backspace(1);
                if (!io.readFreeOrEnd(1, {x.i, x.b, x.j, x.k, rec::Item::range(x.v, nc), x.c, x.a, x.s})) return;
                io.writeFree(2, {x.i, x.b, x.j, x.k, rec::Item::range(x.v, nc), x.c, x.a, x.s});
                break;
            case 1:
                if (!io.readFreeOrEnd(1, {x.t12, x.i, x.f, x.s, x.t1})) return;
                io.writeFree(2, {x.t12, x.i, x.f, x.s, x.t1});
                break;
            case 2:
                io.readFree(1, {rec::Item::range(x.v, nc), x.t1});
                io.writeFree(2, {rec::Item::range(x.v, nc), x.t1});
                break;
            default:
                if (!io.readFreeOrEnd(1, {x.f})) return;
                io.writeFree(2, {x.f});
                if (choice & 8) io.rewind(1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return -1;
    choice = data[0];
    fuzz::fresh();
    fuzz::put("in", fuzz::text(data + 1, size - 1));
    fuzz::drive(body, "\n");
    return 0;
}
