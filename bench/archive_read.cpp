// One plain read of a sorted archive through the record routines: its data
// lines with the archive data record format of three passbands, the lines
// after them as text.  The yardstick of the archive manager's benchmark.
// Usage: archive_read <archive> <number of data lines>
#include <cstdio>
#include <cstdlib>

#include "archive_records.h"
#include "records.h"

namespace {

const rec::Format& data = arch::dataRecord(3);
const rec::Format text("(A80)");

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: archive_read <archive> <number of data lines>\n");
        return 1;
    }
    rec::Files io;
    io.openExisting(1, argv[1]);
    long n = std::atol(argv[2]);
    int hd = 0, obs = 0, code = 0, cmp = 0;
    double hjd = 0, v[3] = {0, 0, 0};
    float x = 0, dx = 0;
    double sum = 0;
    for (long i = 0; i < n; ++i) {
        io.read(1, data, {hd, hjd, obs, code, rec::Item::range(v, 3), x, dx, cmp});
        sum += v[0];
    }
    rec::Text<80> line;
    long rest = 0;
    while (io.readOrEnd(1, text, {line})) ++rest;
    std::printf("%ld data lines (sum of V %.3f), %ld further lines\n", n, sum, rest);
    return 0;
}
