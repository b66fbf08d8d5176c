// Allocations per call on each measured path: a warm-up, then batches in
// which only the calls themselves are counted (not the waits between).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "plan.h"

namespace bench {

// Entry name -> operator new calls per call, for the entries `wanted` accepts.
std::map<std::string, double> CountAllocations(const std::vector<Entry>& plan,
                                               const std::function<bool(const Entry&)>& wanted);

}  // namespace bench
