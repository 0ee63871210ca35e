#pragma once

// The process's memory as the system sees it, for the memory figures of the benchmarks.

#include <fstream>
#include <string>

namespace Bench {

/// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes; 0 when absent.
inline double statusBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ':';
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) * 1024;
    }
    return 0;
}

/// The resident set now, in bytes.
inline double residentBytes() { return statusBytes("VmRSS"); }

/// Starts a new peak: the resident set's high-water mark is set back to the resident set now.
inline void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// The resident set's high-water mark since resetPeakResident(), in bytes.
inline double peakResidentBytes() { return statusBytes("VmHWM"); }

constexpr double MB = 1024.0 * 1024.0;

} // namespace Bench
