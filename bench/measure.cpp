// measure [-n RUNS] -- COMMAND [ARGS...]
//
// Runs a command RUNS times (default 5) after one untimed warm-up run (which also brings its
// input into the page cache), its standard output sent to /dev/null, and prints the median wall
// time and the largest peak resident set size the command reached:
//   wall_ms      12.34
//   peak_rss_kb  5678
// Plain posix_spawn + wait4, so it needs nothing that a bare machine might lack.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char **environ;

namespace {

struct RunResult {
    double wallMs;
    long peakRssKb;
};

bool runOnce(char **argv, RunResult &result)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        std::fprintf(stderr, "measure: cannot start %s: %s\n", argv[0], std::strerror(err));
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) {
        std::perror("measure: wait4");
        return false;
    }
    const auto stop = std::chrono::steady_clock::now();
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "measure: %s killed by signal %d\n", argv[0], WTERMSIG(status));
        return false;
    }
    if (WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "measure: %s exited with %d\n", argv[0], WEXITSTATUS(status));
        return false;
    }
    result.wallMs = std::chrono::duration<double, std::milli>(stop - start).count();
    result.peakRssKb = usage.ru_maxrss;  // kilobytes on Linux
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    int runs = 5;
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "-n") == 0) {
        runs = std::atoi(argv[i + 1]);
        i += 2;
    }
    if (i < argc && std::strcmp(argv[i], "--") == 0)
        ++i;
    if (i >= argc || runs < 1) {
        std::fprintf(stderr, "usage: %s [-n RUNS] -- COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    char **command = argv + i;

    RunResult r{};
    if (!runOnce(command, r))
        return 1;  // warm-up, not counted
    std::vector<double> walls;
    long peak = 0;
    for (int k = 0; k < runs; ++k) {
        if (!runOnce(command, r))
            return 1;
        walls.push_back(r.wallMs);
        peak = std::max(peak, r.peakRssKb);
    }
    std::sort(walls.begin(), walls.end());
    std::printf("wall_ms      %.2f\npeak_rss_kb  %ld\n", walls[walls.size() / 2], peak);
    return 0;
}
