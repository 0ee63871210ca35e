#pragma once

// Google Benchmark's console report that also keeps each benchmark's real time per iteration, so
// a bench can print its figures beside their baselines once every benchmark has run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>

namespace Bench {

class TimingReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const auto iterations = std::max<benchmark::IterationCount>(run.iterations, 1);
            m_milliseconds[run.benchmark_name()] = run.real_accumulated_time / double(iterations) * 1000;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// Milliseconds an iteration of the benchmark `name` ("name/real_time"); 0 when it did not run.
    [[nodiscard]] double milliseconds(const std::string &name) const
    {
        const auto found = m_milliseconds.find(name);
        return found == m_milliseconds.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_milliseconds;
};

} // namespace Bench
