// The clock of the benchmark scripts: runs a command and writes to a file its
// processor time (user and system, of the command and of the processes it
// waited for) and its time on the clock, in seconds to the microsecond.  On a
// shared machine the processor time is the steadier figure.
// Usage: cputime <file> <command> [arguments...]
// The command inherits the standard files; cputime exits with its status.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: cputime <file> <command> [arguments...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (int e = posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ)) {
        std::fprintf(stderr, "cputime: cannot run %s: %s\n", argv[2], std::strerror(e));
        return 127;
    }
    int status = 0;
    rusage use{};
    while (wait4(pid, &status, 0, &use) < 0)
        if (errno != EINTR) {
            std::perror("cputime");
            return 2;
        }
    const std::chrono::duration<double> clock = std::chrono::steady_clock::now() - start;
    std::FILE* f = std::fopen(argv[1], "w");
    if (f == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    std::fprintf(f, "%.6f %.6f\n", seconds(use.ru_utime) + seconds(use.ru_stime), clock.count());
    std::fclose(f);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
