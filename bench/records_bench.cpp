// Archive data records read and written through the fixed-column notation,
// beside a loop doing the same fields with direct from_chars/to_chars calls.
// Each of the four runs five repetitions of three passes over 1,000,000
// records, the repetitions of all four interleaved in random order
// (--benchmark_enable_random_interleaving=false runs them one benchmark
// after another); at the end the ratios notation / direct calls of the read
// and of the write are printed: the quotient of the medians of the
// processor time per pass over the repetitions, with the median, smallest
// and largest of each side in brackets.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "archive_records.h"
#include "records.h"

namespace {

constexpr int records = 1000000;
const rec::Format& archive = arch::dataRecord(3);

struct Record {
    int hd, obs, code, cmp;
    double jd, m[3], x, dx;
};

// Depends on i alone, so both writers get identical data. The initializers follow the member order
// of Record, integers first, not the column order. For i = 1000 the HD number is 101000 and jd is
// 51235.5.
Record sample(int i) {
    return {100000 + i % 90000, 1002003, 10000 + i % 1000, 0, 51234.5 + i * 1e-3,
            {7.5 + (i % 1000) * 1e-3, 0.512 - (i % 77) * 1e-3, -0.123},
            1.0 + (i % 500) * 1e-3, 0.0};
}

// A scratch directory holding the input file, made once.
struct Scratch {
    std::string dir, input, output;
    Scratch() {
        // mkdtemp replaces the X's in place, so the template must be a writable array.
        char t[] = "/tmp/records-bench-XXXXXX";
        dir = mkdtemp(t);
        input = dir + "/archive";
        output = dir + "/copy";
        // Local to the constructor, so it is gone before a benchmark opens the file.
        rec::Files io;
        io.createNew(1, input);
        for (int i = 0; i < records; ++i) {
            Record r = sample(i);
            io.write(1, archive, {r.hd, r.jd, r.obs, r.code, rec::Item::range(r.m, 3), r.x, r.dx, r.cmp});
        }
    }
    ~Scratch() {
        // Both files go first, since rmdir removes only an empty directory.
        std::remove(input.c_str());
        std::remove(output.c_str());
        rmdir(dir.c_str());
    }
};

Scratch& files() {
    // Built on the first call and destroyed at program exit, so all the benchmarks share one input
    // file.
    static Scratch f;
    return f;
}

void NotationRead(benchmark::State& state) {
    // Fetched outside the timed loop, so that making the input file is not measured.
    const std::string& name = files().input;
    for (auto _ : state) {
        rec::Files io;
        io.openExisting(1, name);
        Record r{};
        double sum = 0;
        // The items are listed in column order, which differs from the member order of Record.
        while (io.readOrEnd(1, archive, {r.hd, r.jd, r.obs, r.code, rec::Item::range(r.m, 3), r.x, r.dx, r.cmp}))
            sum += r.jd + r.hd;
        // Keeps the compiler from dropping the sum, and with it the work of reading.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * records);
}

// The field of columns [from, from + w) without its blanks, as from_chars takes it.
std::string_view field(std::string_view line, std::size_t from, std::size_t w) {
    // A line may end before its last fields; substr would throw for a start beyond the end, while
    // a width reaching past it is merely clipped.
    if (from >= line.size()) return {};
    std::string_view f = line.substr(from, w);
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
    return f;
}

// Advances col past the field, so the calls must follow the column order without a gap.
template <typename T>
void get(std::string_view line, std::size_t& col, std::size_t w, T& v) {
    std::string_view f = field(line, col, w);
    // from_chars leaves v untouched when it finds no number, so a blank field reads as zero.
    v = T{};
    std::from_chars(f.data(), f.data() + f.size(), v);
    col += w;
}

void BaselineRead(benchmark::State& state) {
    const std::string& name = files().input;
    for (auto _ : state) {
        std::FILE* fp = std::fopen(name.c_str(), "r");
        // getline allocates and enlarges this buffer itself and reuses it for the following lines;
        // one free after the loop is enough.
        char* buf = nullptr;
        std::size_t cap = 0;
        ssize_t n;
        Record r{};
        double sum = 0;
        while ((n = getline(&buf, &cap, fp)) > 0) {
            // Drops the newline only if there is one, as the last line of a file may lack it. n is
            // positive here, so buf[n - 1] exists.
            std::string_view line(buf, static_cast<std::size_t>(n) - (buf[n - 1] == '\n'));
            std::size_t col = 0;
            get(line, col, 7, r.hd);
            get(line, col, 11, r.jd);
            get(line, col, 10, r.obs);
            get(line, col, 8, r.code);
            // The three values start at column offsets 36, 43 and 50, after fields of 7, 11, 10
            // and 8 columns.
            for (double& m : r.m) get(line, col, 7, m);
            get(line, col, 6, r.x);
            get(line, col, 7, r.dx);
            get(line, col, 7, r.cmp);
            sum += r.jd + r.hd;
        }
        std::free(buf);
        std::fclose(fp);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * records);
}

void NotationWrite(benchmark::State& state) {
    const std::string& name = files().output;
    for (auto _ : state) {
        // createNew wants a name not yet in use, so the copy of the former iteration is removed
        // first, within the measured time.
        std::remove(name.c_str());
        // Declared inside the loop, so that its destruction is measured with each iteration.
        rec::Files io;
        io.createNew(1, name);
        for (int i = 0; i < records; ++i) {
            Record r = sample(i);
            io.write(1, archive, {r.hd, r.jd, r.obs, r.code, rec::Item::range(r.m, 3), r.x, r.dx, r.cmp});
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
}

// Right-justifies v in w columns and moves p behind them: 100000 in 7 columns gets one blank in
// front. The digits must fit the width, because w - n is converted to an unsigned length.
void putI(char*& p, int w, int v) {
    char b[16];
    auto r = std::to_chars(b, b + sizeof b, v);
    int n = static_cast<int>(r.ptr - b);
    std::memset(p, ' ', static_cast<std::size_t>(w - n));
    std::memcpy(p + w - n, b, static_cast<std::size_t>(n));
    p += w;
}

// Works as putI does, with d decimals: 51234.5 with w = 11 and d = 4 becomes 51234.5000 after one
// blank. The same limit on the width holds.
void putF(char*& p, int w, int d, double v) {
    char b[32];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, d);
    int n = static_cast<int>(r.ptr - b);
    std::memset(p, ' ', static_cast<std::size_t>(w - n));
    std::memcpy(p + w - n, b, static_cast<std::size_t>(n));
    p += w;
}

void BaselineWrite(benchmark::State& state) {
    const std::string& name = files().output;
    for (auto _ : state) {
        std::remove(name.c_str());
        std::FILE* fp = std::fopen(name.c_str(), "w");
        // Holds the 77 columns and the newline; no terminating null is needed, as fwrite gets the
        // length from p.
        char line[128];
        for (int i = 0; i < records; ++i) {
            Record r = sample(i);
            char* p = line;
            putI(p, 7, r.hd);
            putF(p, 11, 4, r.jd);
            putI(p, 10, r.obs);
            putI(p, 8, r.code);
            for (double m : r.m) putF(p, 7, 3, m);
            putF(p, 6, 3, r.x);
            putF(p, 7, 3, r.dx);
            putI(p, 7, r.cmp);
            *p++ = '\n';
            std::fwrite(line, 1, static_cast<std::size_t>(p - line), fp);
        }
        std::fclose(fp);
    }
    state.SetItemsProcessed(state.iterations() * records);
}

// The console report, keeping the processor time per pass of every
// repetition of each benchmark for the ratios.
class Ratios : public benchmark::ConsoleReporter {
public:
    Ratios() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times_[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
    }
    // The ratio of the medians of a and b, and the spread of each.
    void print(const char* what, const std::string& a, const std::string& b) {
        std::vector<double>&x = times_[a], &y = times_[b];
        if (x.empty() || y.empty()) return;
        std::printf("%s: %s / %s = %.2f (ms per pass: %.1f [%.1f, %.1f] / %.1f [%.1f, %.1f])\n", what, a.c_str(),
                    b.c_str(), median(x) / median(y), median(x), min(x), max(x), median(y), min(y), max(y));
    }

private:
    static double median(std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    static double min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
    static double max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

BENCHMARK(NotationRead)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BaselineRead)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(NotationWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BaselineWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    Ratios report;
    benchmark::RunSpecifiedBenchmarks(&report);
    report.print("read", "NotationRead", "BaselineRead");
    report.print("write", "NotationWrite", "BaselineWrite");
    benchmark::Shutdown();
    return 0;
}
