#pragma once

// What the in-process benchmarks share: a steady clock and the median of repeated runs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

inline double msSince(Clock::time_point start)
{
    return msBetween(start, Clock::now());
}

// step returns the milliseconds of the part that counts, so a run can prepare untimed.
inline double medianMs(int runs, const std::function<double()> &step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(step());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The command line every benchmark takes: [--runs N] FILE.ics, and for one that lists a range of
// its own choice also [--from DAY] [--to DAY]. Says how to use it and gives nothing when it
// does not fit.
struct Arguments {
    int runs = 5;
    const char *from = nullptr;  // the first day of the range, YYYY-MM-DD, when given
    const char *to = nullptr;    // the last day
    const char *file = nullptr;
};

inline std::optional<Arguments> parseArguments(int argc, char **argv, const char *name,
                                               bool takesRange = false)
{
    Arguments arguments;
    int arg = 1;
    for (; arg + 1 < argc; arg += 2) {
        if (std::strcmp(argv[arg], "--runs") == 0)
            arguments.runs = std::max(1, std::atoi(argv[arg + 1]));
        else if (takesRange && std::strcmp(argv[arg], "--from") == 0)
            arguments.from = argv[arg + 1];
        else if (takesRange && std::strcmp(argv[arg], "--to") == 0)
            arguments.to = argv[arg + 1];
        else
            break;
    }
    if (arg + 1 != argc) {
        std::fprintf(stderr, "usage: %s [--runs N]%s FILE.ics\n", name,
                     takesRange ? " [--from YYYY-MM-DD] [--to YYYY-MM-DD]" : "");
        return std::nullopt;
    }
    arguments.file = argv[arg];
    return arguments;
}

}  // namespace bench
