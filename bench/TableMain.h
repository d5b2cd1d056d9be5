#pragma once
// The main of a benchmark that prints a table of its own first: on one core, the
// table unless --no-table is given, then the timings.

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <string_view>

namespace bench {

inline int tableThenTimings(int argc, char** argv, void (*table)()) {
    cv::setNumThreads(1);
    auto end = std::remove(argv + 1, argv + argc, std::string_view("--no-table"));
    bool wanted = end == argv + argc;
    argc = int(end - argv);
    if (wanted)
        table();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
