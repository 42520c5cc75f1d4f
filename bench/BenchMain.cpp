// BenchMain.cpp -- the one entry point for every benchmark in this folder; ends with the table of figures.
#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchTable.h"

int main(int argc, char** argv) {
    // A filtered run is for looking at a few benches: the whole-process figures are left out of its table.
    bool filtered = false;
    for (int i = 1; i < argc; ++i) filtered = filtered || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Bench::PrintTable(reporter.Results(), !filtered);
    benchmark::Shutdown();
    return 0;
}
