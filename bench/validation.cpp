/*
 * Checks every entry of the plan before any timing. It first rejects duplicate names. Then it runs
 * each entry once on its own side: make that side current, clear, run kBatchCalls calls, finish
 * and collect GL errors. For a drawing variant it also checks how many pixels the triangles cover.
 * For the D3D side it compares the change in the device's redundant-call counter with what the
 * variant should produce, which only prints a note. Any failure makes the whole result false, but
 * the loop still runs the remaining entries so every problem is printed.
 */
#include "validation.h"

#include <cstdio>
#include <set>
#include <string>

#include "scene_data.h"

namespace bench {
namespace {

// The triangle is about one pixel; a few more are allowed for the moved
// constant set and the pixel-centre rules.
constexpr int kMostPixels = 8;

bool DrawsSomething(Variant variant) {
    return variant == Variant::ChangeDraw || variant == Variant::RedundantDraw || variant == Variant::DrawOnly;
}

}  // namespace

bool ValidatePlan(const std::vector<Entry>& plan, D3dSide& ours) {
    bool ok = true;
    // Names key the results: two entries with one name would mix their times.
    std::set<std::string> names;
    for (const Entry& entry : plan) {
        if (!names.insert(entry.name).second) {
            std::printf("FAILED: two measurements are named %s\n", entry.name.c_str());
            ok = false;
        }
    }
    for (const Entry& entry : plan) {
        Side& side = *entry.side;
        side.MakeCurrent();
        side.Clear();
        // Only the difference across this one batch matters, so earlier batches' counts cancel
        // out. It is read for every side but used only when the side is ours.
        const uint64_t redundantBefore = ours.Statistics().redundantCalls;
        const int failures = side.Run(entry.kind, entry.variant, kBatchCalls);
        const uint64_t redundant = ours.Statistics().redundantCalls - redundantBefore;
        side.Finish();
        std::string error = side.CheckErrors();
        // A batch that failed a call or left an error skips the pixel and redundancy checks, since
        // their results would not mean anything.
        if (failures != 0 || !error.empty()) {
            std::printf("FAILED %s: %d failed calls %s\n", entry.name.c_str(), failures, error.c_str());
            ok = false;
            continue;
        }
        if (DrawsSomething(entry.variant)) {
            const int covered = side.CoveredPixels();
            // For example, 0 covered pixels means nothing reached the target, and 9 exceeds
            // kMostPixels; both fail, while 1 to 8 passes.
            if (covered < 1 || covered > kMostPixels) {
                std::printf("FAILED %s: the triangles cover %d pixels\n", entry.name.c_str(), covered);
                ok = false;
            } else if (entry.variant == Variant::DrawOnly) {
                std::printf("%s: the triangle covers %d pixel(s) of %dx%d\n", side.Name(), covered, kTargetSize,
                            kTargetSize);
            }
        }
        if (&side == &ours) {
            // Counted by the device, not asserted: the benchmark reports.
            const bool redundantVariant =
                entry.variant == Variant::RedundantDraw || entry.variant == Variant::RedundantOnly;
            // RedundantDraw and RedundantOnly should count every call of the batch, so
            // kBatchCalls; ChangeDraw and the other variants should count none.
            const uint64_t expected = redundantVariant ? kBatchCalls : 0;
            if (redundant != expected)
                std::printf("note %s: the device counted %llu redundant calls of %d (expected %llu)\n",
                            entry.name.c_str(), static_cast<unsigned long long>(redundant), kBatchCalls,
                            static_cast<unsigned long long>(expected));
        }
    }
    return ok;
}

}  // namespace bench
