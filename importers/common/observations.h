// The records the importers write into the night data file after the night
// header: observation records, each closing with a count rate, and the
// end-of-night record.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "records.h"
#include "table.h"
#include "timerate.h"

namespace imp {

// The most decimals, at most d, with which v fits a field of w columns
// without asterisks; -1 when it does not fit even without decimals, or is
// not a finite number.
int fittingDecimals(double v, int w, int d);

// The text of v in a field Fw.k, k the most decimals, at most d, with which
// it fits (see fittingDecimals); false when it does not fit even without
// decimals.
bool fittedField(double v, int w, int d, std::string& out);

// An edit-descriptor list whose last item is a field Fw.d, kept with 0 to d
// decimals in that field: a value too wide for it is written with as many
// fewer decimals as it takes to fit (a reader takes the decimal point as
// written).
class NarrowingList {
public:
    explicit NarrowingList(std::string_view list);
    // The list with the most decimals with which v fits its last field;
    // nullptr when v does not fit even without decimals.
    const rec::Format* fitting(double v) const;
    // The list as given, and its last item, whose field it narrows.
    const rec::Format& full() const { return byDecimals_.back(); }
    int item() const { return item_; }

private:
    int item_ = 0;
    std::vector<rec::Format> byDecimals_;  // the list with 0, 1, ..., d decimals
};

// An observation record of one passband, "(...,Fw.d)": passband, running
// number, hours, minutes, seconds and, in its last field, the count rate,
// with the decimals that fit.
class RateRecord {
public:
    // The record's edit-descriptor list, whose last item is the Fw.d field.
    explicit RateRecord(std::string_view list) : list_(list) {}
    // Writes the record; false (nothing written) when the rate does not fit
    // its field even without decimals.
    bool write(rec::Files& io, int u, int p, int n, const Clock& c, double rate) const;

private:
    NarrowingList list_;
};

// An error line whose last field Fw.d shows a value taken from the raw file:
// the value is written with the decimals that fit, and with an exponent
// when it does not fit even without decimals, so that the line shows it.
class ErrorLine {
public:
    explicit ErrorLine(std::string_view list);
    // Writes the line to file u; the items end with the value v.
    void write(rec::Files& io, int u, double v, rec::Items items) const;

private:
    NarrowingList list_;
    rec::Format exponent_;  // the list with 1PDw.(w - 7) in the last field
};

// An observation record of record layout 1 with four passbands, "(...,
// 4Fw.d,4Fw.d)": running number, hours, minutes, seconds, the star count
// rates of passbands 1 to 4 and their sky count rates.  Each rate too wide
// for its field is written with as many fewer decimals as it takes to fit.
class StarSkyRecord {
public:
    // The record's edit-descriptor list, whose last two entries are the
    // four star and the four sky fields.
    explicit StarSkyRecord(std::string_view list);
    // Writes the record; false (nothing written) when a rate does not fit
    // its field even without decimals.
    bool write(rec::Files& io, int u, int n, const Clock& c, const tab::Vec<double, 4>& star,
               const tab::Vec<double, 4>& sky) const;

private:
    static constexpr int rates = 8;
    rec::Format full_;  // the list as given
    int first_;         // the item of the first star rate
};

// The end-of-night record, running number 0, into the night data file
// (file number u where the program keeps it elsewhere).
void endNight(rec::Files& io, int u = nightFile);

}  // namespace imp
