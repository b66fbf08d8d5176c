// Times the device's state calls against the plain OpenGL that does the
// same, each followed by a one-pixel draw, and counts allocations on those
// paths. It prints how the runtime fares against its goals and asserts
// nothing about speed; it fails only when the calls themselves fail.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

#include "allocation_pass.h"
#include "d3d_side.h"
#include "gl_side.h"
#include "plan.h"
#include "results_table.h"
#include "table_reporter.h"
#include "validation.h"

namespace {

// One iteration is a batch of calls; the wait for the rendering they
// queued (llvmpipe draws on the CPU) stays outside the timed part.
void RunBatches(benchmark::State& state, const bench::Entry& entry) {
    bench::Side& side = *entry.side;
    side.MakeCurrent();
    side.Finish();
    int failures = 0;
    double timed = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        failures += side.Run(entry.kind, entry.variant, bench::kBatchCalls);
        const auto end = std::chrono::steady_clock::now();
        side.Finish();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        timed += seconds;
    }
    state.counters["ns/call"] =
        benchmark::Counter(timed * 1e9 / bench::kBatchCalls, benchmark::Counter::kAvgIterations);
    if (failures != 0) state.SkipWithError("calls failed");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::string error;
    std::unique_ptr<bench::GlSide> gl = bench::GlSide::Create(error);
    if (!gl) {
        std::fprintf(stderr, "plain GL side: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<bench::D3dSide> ours = bench::D3dSide::Create(error);
    if (!ours) {
        std::fprintf(stderr, "device side: %s\n", error.c_str());
        return 1;
    }

    const std::vector<bench::Entry> plan = bench::MakePlan(*ours, *gl);
    if (!bench::ValidatePlan(plan, *ours)) return 1;

    for (const bench::Entry& entry : plan) {
        benchmark::RegisterBenchmark(entry.name.c_str(), [&entry](benchmark::State& state) { RunBatches(state, entry); })
            ->UseManualTime();
    }
    // Colour only on a terminal, as Google Benchmark's own reporter does.
    bench::TableReporter reporter(bench::kBatchCalls, isatty(fileno(stdout)) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Allocations on the paths that were timed (all, unless a filter was given).
    const std::map<std::string, double> allocations = bench::CountAllocations(
        plan, [&reporter](const bench::Entry& entry) { return reporter.NanosecondsPerCall(entry.name) >= 0; });
    bench::PrintTables(*ours, *gl, reporter, allocations);
    benchmark::Shutdown();
    return 0;
}
