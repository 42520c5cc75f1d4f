// BenchTable.h -- collects the benchmark results and prints the one table of figures with goals.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace Bench {

/// What one benchmark (all its repetitions) measured: real time in its own unit, and its counters.
struct Result {
    double Median = 0;
    double Min = 0;
    double Max = 0;
    std::string Unit;
    std::map<std::string, double> Counters;
    std::string Error;
};

/// The console output as usual, and every result kept by benchmark name (without the aggregate suffix).
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    const std::map<std::string, Result>& Results() const { return _results; }

private:
    std::map<std::string, Result> _results;
};

/// Statistics for ComputeStatistics: the spread of repetitions.
double Smallest(const std::vector<double>& values);
double Largest(const std::vector<double>& values);

/// Prints the table. With `external`, also runs the game binary for the figures only a whole process
/// shows (bot speed, the window's frame times, start-up to the first window frame, peak memory).
void PrintTable(const std::map<std::string, Result>& results, bool external);

}  // namespace Bench
