#pragma once

// What the in-process benchmarks share: a steady clock and the median of repeated runs.

#include <algorithm>
#include <chrono>
#include <functional>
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

}  // namespace bench
