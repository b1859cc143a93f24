#include "sorter.h"

#include <algorithm>
#include <memory>

#include "archive_records.h"
#include "dialogue.h"
#include "prompts.h"
#include "sort.h"
#include "table.h"

namespace mirdalen {

namespace {

namespace unit {
constexpr int table = 1;
constexpr int input = 2;
constexpr int output = 3;
constexpr int added = 4;
}  // namespace unit

// The sort needs one element beyond the last record as its insertion slot.
constexpr int recordCapacity = 1000000;
constexpr int starCapacity = 100000;
// HD numbers read from seven columns lie from -999999 to 9999999.
constexpr int lowestHd = -999999;
constexpr int hdNumbers = 9999999 - lowestHd + 1;

// The sorts move a record's key and its place in the record store, never the
// record itself; they give the order of the Shell sort genshl, equal keys
// included, without its time growing with the square of a star's records.
// The HD number is sorted by its rank among the HD numbers of the run.
struct Key {
    int rank;
    int at;
};
struct TimeKey {
    double hjd;
    int at;
};

struct Star {
    int hd = 0;
    int first = 0;  // position of its first record in the sorted part
    int records = 0;
    rec::Text<12> name;
    bool named = false;
};

// All storage of a run, fixed for its whole length; the large tables are
// touched only as far as the run fills them.
struct Run {
    // The record store: the records as read, in three parallel tables.
    tab::Store<int, recordCapacity> hd;
    tab::Store<double, recordCapacity> hjd;
    tab::Store<rec::Text<66>, recordCapacity> data;
    tab::Store<Key, recordCapacity> key;     // their order: by HD number, per star by HJD
    tab::Store<TimeKey, starCapacity> dat2;  // one star during its sort by HJD
    // Work tables of the sorts.
    tab::Store<Key, recordCapacity> keyClass, keyWork;
    tab::Store<TimeKey, starCapacity> timeClass, timeWork;
    tab::Store<int, recordCapacity> runs;
    tab::Store<int, recordCapacity + 1> count;
    // Records of each HD number so far: a star too large for the star store is
    // refused while it is read.  Then the rank of each HD number.
    tab::Store<int, hdNumbers> perHd;
    tab::Store<int, recordCapacity> distinct;  // the HD numbers, each once
    int ranks = 0;
    tab::Store<Star, recordCapacity> star;
    int nc = 0;
    int kind = 0;
    bool fourDigit = false;  // layout of the table of objects
    int n = 0;
    int stars = 0;
    double smallest = 1.0e99;
    double largest = 0.0;
    rec::Text<12> firstName;
};

[[noreturn]] void fail(rec::Files& io, const rec::Format& message, rec::Items items) {
    io.write(con::screen, message, items);
    rec::stop(13);
}

void tableLayout(Run& r, rec::Files& io) {
    static const rec::Format column4("(3X,A1)");
    rec::Text<1> c;
    io.read(unit::table, column4, {c});
    r.fourDigit = c.c[0] != ' ';
    io.rewind(unit::table);
}

int archiveKind(const Run& r, rec::Files& io, int u, const rec::Text<12>& name) {
    static const rec::Format three("(70X,I7)");
    static const rec::Format four("(77X,I7)");
    static const rec::Format empty("(' The archive ',A12,' is empty')");
    int hdc = 0;
    if (!io.readOrEnd(u, r.nc == 3 ? three : four, {hdc})) fail(io, empty, {name});
    io.rewind(u);
    return hdc == 0 ? arch::allSky : arch::differential;
}

void readArchive(Run& r, rec::Files& io, int in) {
    static const rec::Format full("(' More than',I7,' archive data records: too many to sort')");
    static const rec::Format crowded("(' Star HD',I7,' has more than',I6,' records: too many to sort')");
    static const rec::Format wide(
        "(' Record',I8,' of the input, HD',I7,': its reduced HJD does not fit the field F11.4 of the sorted archive')");
    while (arch::nextByValue(io, in) == arch::Next::data) {
        if (r.n == recordCapacity - 1) fail(io, full, {r.n});
        int k = ++r.n;
        arch::readData(io, in, r.hd(k), r.hjd(k), r.data(k));
        if (!rec::fitsFixed(r.hjd(k), 11, 4)) fail(io, wide, {k, r.hd(k)});
        if (r.hjd(k) < r.smallest) r.smallest = r.hjd(k);
        if (r.hjd(k) > r.largest) r.largest = r.hjd(k);
        int& count = r.perHd(r.hd(k) - lowestHd + 1);
        if (count == 0) r.distinct(++r.ranks) = r.hd(k);
        if (++count == starCapacity) fail(io, crowded, {r.hd(k), starCapacity - 1});
    }
}

[[noreturn]] void kindMismatch(const Run& r, rec::Files& io, const rec::Text<12>& added) {
    static const rec::Format trying("(' Please, change your choice, you are trying',' to combine')");
    static const rec::Format differentialFirst("(' differential archive',1X,A12,' and all-sky archive',1X,A12)");
    static const rec::Format allSkyFirst("(' all-sky archive',1X,A12,' and differential archive',1X,A12)");
    io.write(con::screen, trying, {});
    io.write(con::screen, r.kind == arch::differential ? differentialFirst : allSkyFirst, {r.firstName, added});
    rec::stop(1313);
}

void addArchives(Run& r, rec::Files& io) {
    while (con::askInteger(io, "Do you wish to add another archive?  0=no") != 0) {
        rec::Text<12> name = con::askName(io, "Input file of another archive to be added?");
        io.openExisting(unit::added, name.view());
        if (archiveKind(r, io, unit::added, name) != r.kind) kindMismatch(r, io, name);
        readArchive(r, io, unit::added);
        io.close(unit::added);
    }
}

// Sorts the records first..first+m-1 of the HD order, one star, by reduced
// HJD.  A star whose reduced HJDs all differ has only one order by them,
// which any sort finds; only a star with equal ones needs the sweeps.
void sortStar(Run& r, int first, int m) {
    TimeKey* dat2 = r.dat2.data();
    TimeKey* byTime = r.timeWork.data();
    for (int k = 0; k < m; ++k) {
        int at = r.key(first + k).at;
        dat2[k] = byTime[k] = {r.hjd(at), at};
    }
    auto earlier = [](const TimeKey& a, const TimeKey& b) { return a.hjd < b.hjd; };
    std::sort(byTime, byTime + m, earlier);
    bool ties = false;
    for (int k = 1; k < m && !ties; ++k) ties = !earlier(byTime[k - 1], byTime[k]);
    if (ties) srt::shellOrder(dat2, m, earlier, r.timeClass.data(), r.timeWork.data(), r.runs.data());
    const TimeKey* sorted = ties ? dat2 : byTime;
    for (int k = 0; k < m; ++k) r.key(first + k).at = sorted[k].at;
}

void sortRecords(Run& r) {
    auto& key = r.key;
    int* distinct = r.distinct.data();
    std::sort(distinct, distinct + r.ranks);
    for (int q = 0; q < r.ranks; ++q) r.perHd(distinct[q] - lowestHd + 1) = q;
    for (int i = 1; i <= r.n; ++i) key(i) = {r.perHd(r.hd(i) - lowestHd + 1), i};
    srt::shellOrderByRank(
        key.data(), r.n, r.ranks, [](const Key& k) { return k.rank; }, r.keyClass.data(), r.keyWork.data(),
        r.runs.data(), r.count.data());
    for (int first = 1; first <= r.n;) {
        int m = 1;
        while (first + m <= r.n && key(first + m).rank == key(first).rank) ++m;
        sortStar(r, first, m);
        Star& s = r.star(++r.stars);
        s.hd = r.hd(key(first).at);
        s.first = first;
        s.records = m;
        first += m;
    }
}

// One pass over the table of objects names every star from the first line
// whose whole HD field holds its HD number.
void lookUpNames(Run& r, rec::Files& io) {
    static const rec::Format three("(57X,I10,A12)");
    static const rec::Format four("(58X,I10,A12)");
    static const rec::Format missing("(' Star HD',I7,' is not in Table of objects')");
    Star* begin = r.star.data();
    Star* end = begin + r.stars;
    int hd = 0;
    rec::Text<12> name;
    while (io.readOrEnd(unit::table, r.fourDigit ? four : three, {hd, name})) {
        Star* s = std::lower_bound(begin, end, hd, [](const Star& a, int h) { return a.hd < h; });
        if (s != end && s->hd == hd && !s->named) {
            s->name = name;
            s->named = true;
        }
    }
    io.rewind(unit::table);
    for (Star* s = begin; s != end; ++s)
        if (!s->named) fail(io, missing, {s->hd});
}

void writeArchive(const Run& r, rec::Files& io) {
    // The records are gathered from all over the store: ask for them early.
    constexpr int ahead = 16;
    for (int k = 1; k <= r.n; ++k) {
        if (k + ahead <= r.n) __builtin_prefetch(r.data.at(r.key(k + ahead).at));
        int at = r.key(k).at;
        arch::writeData(io, unit::output, r.hd(at), r.hjd(at), r.data(at));
    }
    arch::writeSummary(io, unit::output, {r.kind, r.stars, r.n, r.smallest, r.largest});
    for (int i = 1; i <= r.stars; ++i) {
        const Star& s = r.star(i);
        double first = r.hjd(r.key(s.first).at);
        double last = r.hjd(r.key(s.first + s.records - 1).at);
        arch::writeIndex(io, unit::output, {s.hd, first, last, s.first, s.records, s.name});
    }
}

void merge(Run& r, rec::Files& io) {
    static const rec::Format none("(' The archives hold no data records: nothing to sort')");
    tableLayout(r, io);
    r.kind = archiveKind(r, io, unit::input, r.firstName);
    readArchive(r, io, unit::input);
    addArchives(r, io);
    if (r.n == 0) fail(io, none, {});
    sortRecords(r);
    lookUpNames(r, io);
    writeArchive(r, io);
}

}  // namespace

void program(rec::Files& io) {
    auto r = std::make_unique<Run>();
    r->nc = arch::askPassbands(io, "Number of passbands in the archives (3 or 4)?");
    rec::Text<12> table = con::askName(io, "Which table of objects?");
    r->firstName = con::askName(io, "Input file of the archive to be sorted?");
    rec::Text<12> output = con::askName(io, "Name of the output sorted archive?");
    io.openExisting(unit::table, table.view());
    io.openExisting(unit::input, r->firstName.view());
    io.createNew(unit::output, output.view());
    merge(*r, io);
    rec::stop(7);
}

}  // namespace mirdalen
