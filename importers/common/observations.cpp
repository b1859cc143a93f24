/*
 * Writes observation records whose count rates lose decimals rather than turn into asterisks. The
 * constructors take an edit-descriptor list apart once; each write then tries its value with fewer
 * and fewer decimals through fitField and picks the matching format or inserts the text.
 * RateRecord and StarSkyRecord write nothing and return false when a rate does not fit, while
 * ErrorLine falls back to an exponent.
 */
#include "observations.h"

#include <cmath>
#include <cstdlib>

#include "console.h"

namespace imp {

namespace {

// The most decimals, at most d, with which v fits a field Fw.d, and the
// field's text with them in `field`; -1 when none fit.
int fitField(double v, int w, int d, std::string& field) {
    // An infinity or NaN is written in words, which no reader takes for a number.
    if (!std::isfinite(v)) return -1;
    // Counts down from d, so the first text without asterisks has the most decimals: 123456.78 in
    // F8.2 needs nine columns, but with one decimal 123456.8 fills eight, giving 1.
    for (int k = d; k >= 0; --k) {
        field.clear();
        rec::putFixed(field, w, k, v, 0);
        if (field.find('*') == std::string::npos) return k;
    }
    return -1;
}

// The text of the list before the decimals of its closing field Fw.d, and w and d.
std::string closingField(std::string_view list, int& w, int& d) {
    // For (I1,F10.4) this gives w 10, d 4 and the text (I1,F10. with the point kept, ready for
    // another decimal count; atoi stops at the closing parenthesis.
    std::size_t point = list.rfind('.');
    std::size_t f = list.rfind('F', point);
    if (point == std::string_view::npos || f == std::string_view::npos || list.back() != ')')
        throw rec::FormatFault("no closing fixed-point field in " + std::string(list));
    w = std::atoi(std::string(list.substr(f + 1, point - f - 1)).c_str());
    d = std::atoi(std::string(list.substr(point + 1)).c_str());
    return std::string(list.substr(0, point + 1));
}

}  // namespace

int fittingDecimals(double v, int w, int d) {
    std::string field;
    return fitField(v, w, d, field);
}

bool fittedField(double v, int w, int d, std::string& out) { return fitField(v, w, d, out) >= 0; }

NarrowingList::NarrowingList(std::string_view list) {
    int d = 0;
    std::string head = closingField(list, w_, d);
    // The index equals the number of decimals, which lets fitting use the result of
    // fittingDecimals as a subscript.
    for (int k = 0; k <= d; ++k) byDecimals_.emplace_back(head + std::to_string(k) + ")");
}

const rec::Format* NarrowingList::fitting(double v) const {
    int k = fittingDecimals(v, w_, static_cast<int>(byDecimals_.size()) - 1);
    return k < 0 ? nullptr : &byDecimals_[static_cast<std::size_t>(k)];
}

bool RateRecord::write(rec::Files& io, int u, int p, int n, const Clock& c, double rate) const {
    const rec::Format* f = list_.fitting(rate);
    if (!f) return false;
    io.write(u, *f, {p, n, c.h, c.m, c.s, rate});
    return true;
}

namespace {

std::string withExponent(std::string_view list) {
    int w = 0, d = 0;
    std::string head = closingField(list, w, d);
    std::size_t f = head.rfind('F');
    // Sign, leading digit, point and a four-column exponent take seven columns; the rest are
    // decimals. F10.4 becomes 1PD10.3, and width 8 still leaves one decimal.
    if (w < 8) throw rec::FormatFault("no room for an exponent in " + std::string(list));
    return head.substr(0, f) + "1PD" + std::to_string(w) + "." + std::to_string(w - 7) + ")";
}

}  // namespace

ErrorLine::ErrorLine(std::string_view list) : list_(list), exponent_(withExponent(list)) {}

void ErrorLine::write(rec::Files& io, int u, double v, rec::Items items) const {
    // v only chooses the format; the value printed is the one in items. An infinity or NaN also
    // gets the exponent layout.
    const rec::Format* f = list_.fitting(v);
    io.write(u, f ? *f : exponent_, items);
}

namespace {

// "(head,4Fw.d,4Fw.d)" with the rates as text: "(head,4Aw,4Aw)", and the
// width and decimals of each rate field.
std::string starSkyText(std::string_view list, std::array<int, 8>& w, std::array<int, 8>& d) {
    // Splitting at the last two commas turns (I5,4F10.1,4F5.1) into (I5,4A10,4A5), with w 10 for
    // the star rates, w 5 for the sky rates and d 1 for both.
    std::size_t sky = list.rfind(',');
    std::size_t star = sky == std::string_view::npos ? sky : list.rfind(',', sky - 1);
    if (star == std::string_view::npos || list.back() != ')')
        throw rec::FormatFault("no star and sky fields in " + std::string(list));
    auto group = [&](std::string_view g, int first) {
        std::size_t f = g.find('F'), point = g.find('.');
        if (f == std::string_view::npos || point == std::string_view::npos || g.substr(0, f) != "4")
            throw rec::FormatFault("not four count-rate fields: " + std::string(g));
        for (int j = first; j < first + 4; ++j) {
            w[j] = std::atoi(std::string(g.substr(f + 1, point - f - 1)).c_str());
            d[j] = std::atoi(std::string(g.substr(point + 1)).c_str());
        }
    };
    group(list.substr(star + 1, sky - star - 1), 0);
    group(list.substr(sky + 1, list.size() - sky - 2), 4);
    return std::string(list.substr(0, star + 1)) + "4A" + std::to_string(w[0]) + ",4A" + std::to_string(w[4]) + ")";
}

}  // namespace

// starSkyText fills w_ and d_ while format_ is initialised. They must stay declared before
// format_, or their own initialisers would zero them afterwards.
StarSkyRecord::StarSkyRecord(std::string_view list) : format_(starSkyText(list, w_, d_)) {}

bool StarSkyRecord::write(rec::Files& io, int u, int n, const Clock& c, const tab::Vec<double, 4>& star,
                          const tab::Vec<double, 4>& sky) const {
    // The eight texts are made before the write, so a rate that fails leaves no partial record.
    std::array<std::string, rates> field;
    for (int j = 0; j < rates; ++j)
        if (!fittedField(j < 4 ? star(j + 1) : sky(j - 3), w_[j], d_[j], field[j])) return false;
    io.write(u, format_,
             {n, c.h, c.m, c.s, field[0], field[1], field[2], field[3], field[4], field[5], field[6], field[7]});
    return true;
}

void leftOut(rec::Files& io, std::string_view why, int p, int n, const Clock& c) {
    static const rec::Format line("(1X,A,' - left out: passband',I2,', object',I5,', time',2I3,F8.4)");
    io.write(screen, line, {why, p, n, c.h, c.m, c.s});
}

void endNight(rec::Files& io, int u) {
    static const rec::Format end("('    0')");
    io.write(u, end, {});
}

}  // namespace imp
