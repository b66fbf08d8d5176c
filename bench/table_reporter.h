// Google Benchmark's console output, plus a record of each benchmark's
// time per call (the median over its repetitions) for the tables.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class TableReporter : public benchmark::ConsoleReporter {
public:
    // Every benchmark's iteration is one batch of `callsPerIteration` calls.
    TableReporter(int callsPerIteration, bool colour)
        : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular), callsPerIteration_(callsPerIteration) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // Nanoseconds per call of the benchmark registered as `name`; negative
    // when it did not run (filtered out or failed).
    double NanosecondsPerCall(const std::string& name) const;

private:
    int callsPerIteration_;
    std::map<std::string, std::vector<double>> samples_;
};

}  // namespace bench
