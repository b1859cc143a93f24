#include "observations.h"

#include <cstdlib>

#include "console.h"

namespace imp {

int fittingDecimals(double v, int w, int d) {
    std::string field;
    for (int k = d; k >= 0; --k) {
        field.clear();
        rec::putFixed(field, w, k, v, 0);
        if (field.find('*') == std::string::npos) return k;
    }
    return -1;
}

RateRecord::RateRecord(std::string_view list) {
    // The list ends in "Fw.d)": its width and decimals, and the text before d.
    std::size_t point = list.rfind('.');
    std::size_t f = list.rfind('F', point);
    if (point == std::string_view::npos || f == std::string_view::npos || list.back() != ')')
        throw rec::FormatFault("no closing count-rate field in " + std::string(list));
    w_ = std::atoi(std::string(list.substr(f + 1, point - f - 1)).c_str());
    int d = std::atoi(std::string(list.substr(point + 1)).c_str());
    std::string head(list.substr(0, point + 1));
    for (int k = 0; k <= d; ++k) byDecimals_.emplace_back(head + std::to_string(k) + ")");
}

bool RateRecord::write(rec::Files& io, int u, int p, int n, const Clock& c, double rate) const {
    int k = fittingDecimals(rate, w_, static_cast<int>(byDecimals_.size()) - 1);
    if (k < 0) return false;
    io.write(u, byDecimals_[static_cast<std::size_t>(k)], {p, n, c.h, c.m, c.s, rate});
    return true;
}

void leftOut(rec::Files& io, std::string_view why, int p, int n, const Clock& c) {
    static const rec::Format line("(1X,A,' - left out: passband',I2,', object',I5,', time',2I3,F8.4)");
    io.write(screen, line, {why, p, n, c.h, c.m, c.s});
}

void endNight(rec::Files& io) {
    static const rec::Format end("('    0')");
    io.write(nightFile, end, {});
}

}  // namespace imp
