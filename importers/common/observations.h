// The records the importers write into the night data file after the night
// header: observation records, each closing with a count rate, and the
// end-of-night record.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "records.h"
#include "timerate.h"

namespace imp {

// The most decimals, at most d, with which v fits a field of w columns
// without asterisks; -1 when it does not fit even without decimals.
int fittingDecimals(double v, int w, int d);

// An observation record of one passband, "(...,Fw.d)": passband, running
// number, hours, minutes, seconds and, in its last field, the count rate.
// A rate too wide for that field is written with as many fewer decimals as
// it takes to fit; the reader takes the decimal point as written.
class RateRecord {
public:
    // The record's edit-descriptor list, whose last item is the Fw.d field.
    explicit RateRecord(std::string_view list);
    // Writes the record; false (nothing written) when the rate does not fit
    // its field even without decimals.
    bool write(rec::Files& io, int u, int p, int n, const Clock& c, double rate) const;

private:
    int w_ = 0;
    std::vector<rec::Format> byDecimals_;  // the list with 0, 1, ..., d decimals
};

// Shows on the screen why a measurement of the raw file was left out.
void leftOut(rec::Files& io, std::string_view why, int p, int n, const Clock& c);

// The end-of-night record, running number 0.
void endNight(rec::Files& io);

}  // namespace imp
