// The night-header dialogue of the importers and the night header written
// from its answers.  The importers differ in the title record, the prompts
// of the comment and the date, the night parameter record (with the
// observatory record where the observatory needs one) and in the questions
// some of them put in between; these are the variant's parameters.
#pragma once
#include <functional>
#include <string_view>

#include "records.h"
#include "text.h"

namespace imp {

inline constexpr std::string_view commentRound = "Comments on quality, weather etc. (max. 40 characters!)";
inline constexpr std::string_view commentSquare = "Comments on quality, weather etc. [max. 40 characters!]";

// What the dialogue collects for one night.
struct Night {
    rec::Text<6> number;
    rec::Text<8> observer;
    rec::Text<8> comment[5];  // the first 40 characters of the answer
    double day = 0.0;
    int month = 0;
    int year = 0;
    int voltage = 0;  // high voltage, for a title record that shows it
};

struct HeaderVariant {
    const rec::Format* title;  // title record 1: night number, observer (, voltage)
    bool voltageInTitle = false;
    std::string_view commentPrompt;
    std::string_view datePrompt;
    const rec::Format* parameters;  // night parameter record: day, month, year
    // Questions asked after the observer and after the date, when given.
    std::function<void(rec::Files&, Night&)> afterObserver;
    std::function<void(rec::Files&, Night&)> afterDate;
};

// A date that the night parameter record cannot hold (a month outside 1 to
// 12, a year of more than five columns, a day that, rounded to the whole day
// its field writes, is outside the days of its month): the reason is shown
// on the screen and the answer is true.
bool badDate(rec::Files& io, double day, int month, int year);

// Asks for the night number, the observer, the comment and the date and
// writes the night header into the night data file (title record 1 also on
// the screen).  A date that the header cannot hold is refused and asked again.
void nightHeader(rec::Files& io, const HeaderVariant& v, Night& night);

}  // namespace imp
