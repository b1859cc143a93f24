/*
 * Tests values against their output fields in the order given, turns the first misfit into text,
 * and prints such a text on the screen before ending the run.
 */
#include "refusal.h"

#include "prompts.h"
#include "text.h"

namespace nirvo {

std::string misfit(std::initializer_list<Field> fields) {
    for (const Field& f : fields) {
        bool fits = f.d < 0 ? rec::fitsInteger(static_cast<std::int64_t>(f.value), f.w)
                            : rec::fitsFixed(f.value, f.w, f.d);
        if (fits) continue;
        // Width 8 gives "I8" with d = -1 but "F8.0" with d = 0, since zero decimals still count as
        // fixed.
        std::string edit = f.d < 0 ? "I" + std::to_string(f.w) : "F" + std::to_string(f.w) + "." + std::to_string(f.d);
        return std::string(f.holds) + " (" + edit + ")";
    }
    return {};
}

void refuseMisfit(rec::Files& io, std::string_view record, long n, std::string_view file, int hd,
                  const std::string& field) {
    static const rec::Format wide("(1X,A,I8,' of ',A12,' (HD',I11,'): the ',A,' does not fit its field')");
    io.write(con::screen, wide, {record, n, rec::Text<12>(file), hd, field});
    rec::refuse();
}

}  // namespace nirvo
