#pragma once

// One figure of a benchmark beside the bare library doing the same work in the same run, printed
// as one readable line that `./dev bench` also gathers into its closing summary:
//   figure | what | value | baseline and its value | ratio | target

#include <cmath>
#include <cstdio>
#include <string>

namespace Bench {

/// `value` in `unit` with as many decimals as a figure of its size needs.
inline std::string amount(double value, const char *unit)
{
    const int decimals = std::abs(value) < 1 ? 3 : std::abs(value) < 100 ? 1
                                                                         : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
    return text;
}

/// Prints `what` (`value`) beside `baseline` (`baselineValue`) and their ratio; `target` is the
/// figure's target in words, or "-" when it has none.
inline void printFigure(const char *what, double value, const char *baseline, double baselineValue,
                        const char *target = "-", const char *unit = "ms")
{
    const double ratio = baselineValue > 0 ? value / baselineValue : 0.0;
    std::printf("figure | %s | %s | %s %s | %.*fx | %s\n", what, amount(value, unit).c_str(), baseline,
                amount(baselineValue, unit).c_str(), ratio < 0.1 ? 4 : 2, ratio, target);
    std::fflush(stdout);
}

} // namespace Bench
