#pragma once

// Interleaved timing: each piece of work runs once a round, in turn, so that the load of a shared
// machine, which drifts over seconds, weighs on a figure and its baseline alike.

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace Bench {

/// Medians of one piece of work, in milliseconds.
struct Timing
{
    double wall = 0;
    /// CPU time of every thread of the process.
    double cpu = 0;
};

/// Runs every piece of `work` once a round for `rounds` rounds, after one round to warm up, and
/// answers each piece's medians, in the order given.
inline std::vector<Timing> interleaved(int rounds, const std::vector<std::function<void()>> &work)
{
    const auto now = [](clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    std::vector<std::vector<double>> walls(work.size());
    std::vector<std::vector<double>> cpus(work.size());
    for (int round = -1; round < rounds; ++round) {
        for (size_t i = 0; i < work.size(); ++i) {
            const double wall = now(CLOCK_MONOTONIC);
            const double cpu = now(CLOCK_PROCESS_CPUTIME_ID);
            work[i]();
            if (round < 0)
                continue;
            cpus[i].push_back(now(CLOCK_PROCESS_CPUTIME_ID) - cpu);
            walls[i].push_back(now(CLOCK_MONOTONIC) - wall);
        }
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    std::vector<Timing> result;
    for (size_t i = 0; i < work.size(); ++i)
        result.push_back({median(walls[i]), median(cpus[i])});
    return result;
}

} // namespace Bench
