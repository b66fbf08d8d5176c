// The summary tables printed after the run: time per call and the ratio
// ours / GL, the redundant calls, and allocations per call.
#pragma once

#include <map>
#include <string>

#include "bench_case.h"
#include "table_reporter.h"

namespace bench {

void PrintTables(const Side& ours, const Side& gl, const TableReporter& times,
                 const std::map<std::string, double>& allocationsPerCall);

}  // namespace bench
