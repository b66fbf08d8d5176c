/*
 * Measures the mean number of operator new calls per state call for each plan entry that `wanted`
 * accepts. Uncounted warm-up batches run first, so allocations made only on first use fall outside
 * the count.
 */
#include "allocation_pass.h"

#include "alloc_counter.h"

namespace bench {
namespace {

constexpr int kWarmUpBatches = 4;
constexpr int kCountedBatches = 16;

}  // namespace

std::map<std::string, double> CountAllocations(const std::vector<Entry>& plan,
                                               const std::function<bool(const Entry&)>& wanted) {
    std::map<std::string, double> perCall;
    for (const Entry& entry : plan) {
        if (!wanted(entry)) continue;
        Side& side = *entry.side;
        side.MakeCurrent();
        for (int i = 0; i < kWarmUpBatches; ++i) {
            side.Run(entry.kind, entry.variant, kBatchCalls);
            side.Finish();
        }
        uint64_t allocations = 0;
        for (int i = 0; i < kCountedBatches; ++i) {
            const uint64_t before = AllocationCount();
            side.Run(entry.kind, entry.variant, kBatchCalls);
            // Only the Run call sits between the two reads, so allocations inside Finish are left
            // out. The mean divides by every counted call: 8 allocations over 16 batches of N
            // calls give 8 / (16 N).
            allocations += AllocationCount() - before;
            side.Finish();
        }
        perCall[entry.name] = static_cast<double>(allocations) / (kCountedBatches * kBatchCalls);
    }
    return perCall;
}

}  // namespace bench
