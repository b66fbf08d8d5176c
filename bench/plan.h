// Which batches are measured, and their names.
#pragma once

#include <string>
#include <vector>

#include "bench_case.h"

namespace bench {

// Calls per timed batch; even, so that a batch ends where it started.
constexpr int kBatchCalls = 256;

struct Entry {
    Side* side;
    Kind kind;
    Variant variant;
    std::string name;
};

// "<side>/<call>/<variant>", or "<side>/draw" for the draw alone.
std::string EntryName(const Side& side, Kind kind, Variant variant);

// Every kind in the change and redundant variants, and the draw alone, for
// both sides; the device also with the redundant call and a draw.
std::vector<Entry> MakePlan(Side& ours, Side& gl);

}  // namespace bench
