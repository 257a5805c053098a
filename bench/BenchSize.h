#pragma once

// The sizes a benchmark runs at. OSTREL_BENCH_TINY=1 picks tiny ones, at
// which every program runs once in a moment: the benchmark test uses them to
// see that each program still runs to its figures, which then mean nothing.

#include <cstdlib>
#include <string_view>

namespace bench {

inline bool tiny()
{
    const char* value = std::getenv("OSTREL_BENCH_TINY");
    return value && std::string_view(value) != "" && std::string_view(value) != "0";
}

// The real size, or the tiny one under OSTREL_BENCH_TINY.
template <class T> T sized(T real, T tinySize)
{
    return tiny() ? tinySize : real;
}

} // namespace bench
