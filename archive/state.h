// Program-wide state of the archive manager: the blocks of the current task,
// the file names, the table of objects in use, the archive index and the
// observer table, with the values the main program hands to the tasks, all
// of fixed capacity and held in one object.
#pragma once
#include <string>

#include "hdindex.h"
#include "passbands.h"
#include "prompts.h"
#include "records.h"
#include "table.h"
#include "text.h"

namespace nirvo {

inline constexpr int maxStars = 2000;     // stars of an archive index
inline constexpr int maxObservers = 999;  // observer numbers of an observer triple
inline constexpr int maxObjects = 5000;   // table-of-objects lines kept in memory

using tab::Mat;
using tab::Vec;
using Word4 = rec::Text<4>;
using Name12 = rec::Text<12>;
using Values = Vec<float, 7>;  // the seven standard values of a star

// File numbers of the program's files; the console is on con::keyboard and con::screen.
namespace unit {
inline constexpr int ctl = 1;       // control-record file
inline constexpr int archive = 2;   // archive of the task
inline constexpr int output = 3;    // output file
inline constexpr int table = 4;     // table of objects named by the first control record
inline constexpr int observer = 8;  // observer table
inline constexpr const char* observerFile = "observer";
inline constexpr int newTable = 9;  // new table of objects of a content task with CHAN
}  // namespace unit

// The regimes of a task record, the values of cc::klic.
namespace regime {
inline constexpr int end = 0;            // the run ends (stop code 777)
inline constexpr int sorting = 1;        // sorting, no longer provided: mirdalen sorts
inline constexpr int copy = 2;           // archive copy
inline constexpr int content = 3;        // content table, with "CHAN" a new table of objects
inline constexpr int individual = 4;     // listing of individual measurements
inline constexpr int fixedMeans = 5;     // listing of fixed means
inline constexpr int floatingMeans = 6;  // listing of floating means
inline constexpr int toAscii = 7;        // bin to ASCII transfer, no longer available
inline constexpr int toBin = 8;          // ASCII to bin transfer, no longer available
}  // namespace regime

// The current task and its selection.
struct cc {
    double od = 0;   // lower reduced-HJD limit
    double do_ = 0;  // upper reduced-HJD limit (`do` is a keyword of the language)
    int klic = 0;    // regime
    int in = 0;      // archive-name flag, then the archive's file number
    int out = 0;     // output-name flag, then the output's file number
    int in2 = 0;     // selection field; nonzero switches the selection on
    Vec<Word4, 5> jmeno{};  // star field (words 1-3), words 4-5 set by the copy
    int kap = 0;     // 1: absolute-photometry nights only
    int kcs = 0;     // 1: colour-system nights only
    int kq = 0;      // smallest accepted quality digit
    int kobs = 0;    // accepted observatory number, 0 all
    int konec = 0;   // count returned by the structure test
    int iq = 0, iap = 0, ics = 0, iex = 0, iobs = 0;  // digits of the last decoded night code
    int notab = 0;   // table layout: 0 three-digit, otherwise four-digit

    bool copies() const { return klic == regime::copy; }
    bool individual() const { return klic == regime::individual; }
    bool fixedMeans() const { return klic == regime::fixedMeans; }
    bool floatingMeans() const { return klic == regime::floatingMeans; }
    // A listing of means, fixed or floating, in place of individual lines.
    bool means() const { return fixedMeans() || floatingMeans(); }
};

// File names and passband count.
struct ct {
    Name12 inp;                // archive
    Name12 inp1;               // new table of objects of a task with CHAN
    Name12 outp{"NIRVO.OUT"};  // output file
    int ncol = 3;              // passband count
};

struct syst {
    int msys = 3;  // colour-system variant: 3 UBV or uvby, 1 BVR or UBVR
};

struct tabst {
    int intab = unit::table;  // file number of the table of objects in use
};

// The index of the archive in use.
struct c1 {
    Vec<Word4, 6> nazev{};  // text words of the summary and star index records
    int id = 0;             // archive kind: -1 all-sky, -2 differential
    int nhv = 0;            // stars in the index; 0 without summary or after a failed test
    int nm = 0;             // data records of the sorted part
    double hjdmin = 0, hjdmax = 0;  // smallest and largest reduced HJD
    Vec<int, maxStars> hd{};        // HD number of each star
    Vec<double, maxStars> d1{}, d2{};  // reduced HJD of its first and last record
    Vec<int, maxStars> nm1{};       // its first record number in the sorted part
    Vec<int, maxStars> nm2{};       // its number of records
    Vec<rec::Mark, maxStars> at{};  // read position of its first record in the archive
};

// The observer table.
struct co {
    int nor = 0;  // observer number of the last line read; 0 not loaded
    // Observer codes by observer number; a number without an entry prints blanks.
    Vec<Word4, maxObservers> obsr{};
};

// The table of objects in use, kept in memory from its first line: what a
// lookup reads from each line, and the first line of each HD number.  Lines
// beyond the capacity, or from an unreadable line on, are read from the file
// itself.
struct Objects {
    bool loaded = false;         // the lines below are those of the table in use
    int layout = 0;              // the layout they were read with (notab)
    int lines = 0;               // lines kept
    Vec<int, maxObjects> hd{};
    Mat<float, 4, maxObjects> val{};  // V and the three colour indices
    Vec<Name12, maxObjects> name{};
    HdIndex<maxObjects> first;   // the first line kept of each HD number
    bool rest = false;           // the file goes on after the lines kept
    rec::Mark restAt;            // position of the first line not kept
};

// Read positions of the sorted part's lines kept by the structure test: the
// position before every stride-th line, the stride doubled when the table is full.
struct Checkpoints {
    static constexpr int capacity = 16384;
    int stride = 1;
    int n = 0;
    Vec<rec::Mark, capacity> at{};  // at(c): before line (c - 1) * stride + 1
};

// Working values of the listing task for the star being listed.
struct Listing {
    static constexpr int maxComparisons = 300;
    Vec<int, maxComparisons> comp{};  // comparison list: HD numbers in order of first appearance
    int ncomp = 0;
    HdIndex<maxComparisons> listed;  // the place of each HD number in the list
    bool full = false;         // a further comparison star found the list full
    int prev = 0;              // comparison HD of the previous accepted record, -1 none yet
    const Values* prevValues = nullptr;  // its standard values; none when the table lacks it
    int missing = 0;           // records left out: their comparison star is not in the table
    int lines = 0;             // lines written for the star
    int npart = 0;             // records left out of the means for a missing passband
    // The standard values of each comparison star that the task has found in
    // the table, by HD number, so that the table is searched once for it.
    HdIndex<maxObjects> found;
    Vec<Values, maxObjects> foundValues{};
    int nfound = 0;
};

// The window of the fixed and floating means.
struct Window {
    Vec<double, 7> vp{};   // weighted sums by channel, then the means and their colour indices
    Vec<double, 4> rms{};  // weighted sums of squares by channel, then the rms
    double tp = 0;         // weighted sum of reduced HJDs, then their mean
    double wp = 0;         // sum of the weights
    int n = 0;             // records added
    float xp = 0, dxp = 0;  // weighted sums of air mass and air-mass difference, then their means
    int nobs = 0;          // station of the records
    int nhkd = 0;          // comparison HD of the records
    int triple = 0;        // observer triple of the first record
    Vec<Word4, 3> kpozor{};  // its observer codes
    double t2 = 0;         // window end: reduced HJD up to which records belong to the window
    bool open = false;
};

// Results of the per-star pass of the copy and content tasks, kept from task
// to task; places above nhv2 hold values of earlier tasks.
struct Pass {
    int nhv2 = 0;                     // stars with accepted records
    Vec<int, maxStars> hd2{};         // their HD numbers, in archive order
    Vec<double, maxStars> d3{}, d4{};  // reduced HJD of each one's first and last accepted record
    Vec<int, maxStars> nm3{};         // its accepted records
    int nm4 = 0;                      // accepted records of all stars
    double dmin = 0, dmax = 0;        // smallest d3 and largest d4
    // Content task: the sums of the star being read, per passband channel.
    Vec<float, 4> wp{};         // weights of the counted values
    Vec<double, 4> vp{}, sq{};  // weighted values and weighted squares
    Vec<int, 4> np{};           // counted values
    // Result rows: means 1-4, colour indices 5-7, rms errors 8-11, weight sums 12-15.
    Mat<float, 15, maxStars> row{};
};

struct State {
    nirvo::cc cc;
    nirvo::ct ct;
    nirvo::syst syst;
    nirvo::tabst tabst;
    nirvo::c1 c1;
    nirvo::co co;
    Objects objects;
    Checkpoints lines;
    nirvo::Listing listing;
    nirvo::Window window;
    Pass pass;  // the copy and content tasks

    // Values of the main program handed to the tasks.
    double p = 0;      // days per mean
    int jhd = 0;       // HD number of the star to list, 0 all stars
    Values v{};        // standard values of that star
    double per = 0;    // ephemeris period, 0 no phases
    double t0 = 0;     // ephemeris epoch
    Vec<int, 10> izt{};  // object-type flags of a content task with CHAN
};

// The photometric system of the run: its passband count and colour-system variant.
inline phot::System photometricSystem(const State& s) { return phot::system(s.ct.ncol, s.syst.msys); }

// A name of three 4-character words as one 12-character name, and back.
template <int N>
Name12 joined(const Vec<Word4, N>& w) {
    std::string n;
    for (int i = 1; i <= 3; ++i) n += w(i).view();
    return Name12(n);
}
Vec<Word4, 3> split(const Name12& name);
// The star field's words 1-3 set to a name.
void setStarName(cc& c, const Name12& name);

}  // namespace nirvo
