#include "observations.h"

#include <array>
#include <cmath>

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

}  // namespace

int fittingDecimals(double v, int w, int d) {
    std::string field;
    return fitField(v, w, d, field);
}

bool fittedField(double v, int w, int d, std::string& out) { return fitField(v, w, d, out) >= 0; }

NarrowingList::NarrowingList(std::string_view list) {
    rec::Format full(list);
    item_ = full.items() - 1;
    for (int k = 0; k <= full.field(item_).d; ++k) byDecimals_.push_back(full.withDecimals(item_, k));
}

const rec::Format* NarrowingList::fitting(double v) const {
    const rec::Format::Desc& f = full().field(item_);
    int k = fittingDecimals(v, f.w, f.d);
    return k < 0 ? nullptr : &byDecimals_[static_cast<std::size_t>(k)];
}

bool RateRecord::write(rec::Files& io, int u, int p, int n, const Clock& c, double rate) const {
    const rec::Format* f = list_.fitting(rate);
    if (!f) return false;
    io.write(u, *f, {p, n, c.h, c.m, c.s, rate});
    return true;
}

namespace {

// The list with its last field an exponent field of the same width,
// 1PDw.(w - 7), which shows any value.
rec::Format withExponent(const NarrowingList& list) {
    return list.full().withExponent(list.item(), list.full().field(list.item()).w - 7);
}

}  // namespace

ErrorLine::ErrorLine(std::string_view list) : list_(list), exponent_(withExponent(list_)) {}

void ErrorLine::write(rec::Files& io, int u, double v, rec::Items items) const {
    // v only chooses the format; the value printed is the one in items. An infinity or NaN also
    // gets the exponent layout.
    const rec::Format* f = list_.fitting(v);
    io.write(u, f ? *f : exponent_, items);
}

StarSkyRecord::StarSkyRecord(std::string_view list) : full_(list), first_(full_.items() - rates) {}

bool StarSkyRecord::write(rec::Files& io, int u, int n, const Clock& c, const tab::Vec<double, 4>& star,
                          const tab::Vec<double, 4>& sky) const {
    std::array<int, rates> k{};
    bool narrowed = false;
    for (int j = 0; j < rates; ++j) {
        const rec::Format::Desc& f = full_.field(first_ + j);
        k[j] = fittingDecimals(j < 4 ? star(j + 1) : sky(j - 3), f.w, f.d);
        if (k[j] < 0) return false;
        narrowed = narrowed || k[j] < f.d;
    }
    rec::Items items = {n, c.h, c.m, c.s, rec::Item::range(star.at(1), 4), rec::Item::range(sky.at(1), 4)};
    if (!narrowed) {
        io.write(u, full_, items);
        return true;
    }
    rec::Format list = full_;
    for (int j = 0; j < rates; ++j)
        if (k[j] < full_.field(first_ + j).d) list = list.withDecimals(first_ + j, k[j]);
    io.write(u, list, items);
    return true;
}

void endNight(rec::Files& io, int u) {
    static const rec::Format end("('    0')");
    io.write(u, end, {});
}

}  // namespace imp
