#pragma once

// Timing helpers shared by the benchmark programs: medians of several runs
// and the `name value unit` line that bench/run.sh collects. At the tiny
// sizes (bench/BenchSize.h) every median is of one run.

#include "bench/BenchSize.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Times the part of a run between start() and stop(), so that each run may
// set up its own fixture untimed.
class Stopwatch {
public:
    void start() { m_start = std::chrono::steady_clock::now(); }
    void stop() { m_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count(); }
    double ms() const { return m_ms; }

private:
    std::chrono::steady_clock::time_point m_start;
    double m_ms = 0;
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double medianMs(int runs, const std::function<void(Stopwatch&)>& run)
{
    std::vector<double> times;
    runs = sized(runs, 1);
    for (int i = 0; i < runs; ++i) {
        Stopwatch watch;
        run(watch);
        times.push_back(watch.ms());
    }
    return median(times);
}

inline void printFigure(const std::string& name, double value, const char* unit)
{
    std::printf("%s %.*f %s\n", name.c_str(), value >= 100 ? 0 : 2, value, unit);
    std::fflush(stdout);
}

} // namespace bench
