/*
 * Records per-call nanoseconds for each finished iteration run under its function name, and hands
 * every report on to the console reporter. It returns the median of those samples on request, or
 * -1 for a name with none.
 */
#include "table_reporter.h"

#include <algorithm>

namespace bench {

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
        // With manual time the accumulated real time is the timed batches only.
        const double perCall = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations) /
                               static_cast<double>(callsPerIteration_);
        samples_[run.run_name.function_name].push_back(perCall);
    }
    ConsoleReporter::ReportRuns(runs);
}

double TableReporter::NanosecondsPerCall(const std::string& name) const {
    auto found = samples_.find(name);
    if (found == samples_.end() || found->second.empty()) return -1.0;
    std::vector<double> values = found->second;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An even count averages the middle two: samples 10, 12, 14, 20 give 13.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

}  // namespace bench
