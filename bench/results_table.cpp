/*
 * Prints three tables from the reporter's per-call nanoseconds and from the allocation counts.
 * Each cell is looked up by the name EntryName builds, so these lookups must match the plan's
 * names. A negative value stands for no result and prints as "-".
 */
#include "results_table.h"

#include <cstdio>

#include "plan.h"

namespace bench {
namespace {

// The goal for each call: at most 1.2 times the plain GL cost.
constexpr double kRatioGoal = 1.2;

// Only a negative value is treated as unknown, so 0 still prints as a number; 12.345 with the
// default format prints "12.3".
std::string Number(double value, const char* format = "%.1f") {
    if (value < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A difference may be negative; only an unknown one prints "-".
std::string Difference(double ours, double gl) {
    if (ours < 0 || gl < 0) return "-";
    char text[32];
    // With ours 110.0 and GL 100.0 this prints "+10.0".
    std::snprintf(text, sizeof text, "%+.1f", ours - gl);
    return text;
}

// GL must be positive, not just known, because it is the divisor; ours 150 and GL 120 give "1.25".
std::string Ratio(double ours, double gl) { return ours < 0 || gl <= 0 ? "-" : Number(ours / gl, "%.2f"); }

// Unknown wins over met, since callers compute met even from -1 values.
const char* Verdict(bool known, bool met) { return !known ? "-" : met ? "yes" : "no"; }

void PrintChangeTable(const Side& ours, const Side& gl, const TableReporter& times) {
    std::printf("\nA new value, then one 1-pixel triangle (ns per call)\n");
    std::printf("%-26s %10s   %-41s %10s %9s %8s %7s\n", "ours", "ns", "plain GL", "ns", "ours-GL", "ours/GL",
                "<= 1.2");
    auto row = [](const char* ourName, double o, const std::string& glName, double g) {
        // The goal is met when ours is at most 1.2 times GL: with GL 100, ours 118 gives "yes" and
        // ours 121 gives "no".
        const bool known = o >= 0 && g > 0;
        std::printf("%-26s %10s   %-41s %10s %9s %8s %7s\n", ourName, Number(o).c_str(), glName.c_str(),
                    Number(g).c_str(), Difference(o, g).c_str(), Ratio(o, g).c_str(),
                    Verdict(known, o <= kRatioGoal * g));
    };
    for (Kind kind : kKinds) {
        row(OurCallName(kind), times.NanosecondsPerCall(EntryName(ours, kind, Variant::ChangeDraw)),
            std::string(GlCallName(kind)) + "+draw", times.NanosecondsPerCall(EntryName(gl, kind, Variant::ChangeDraw)));
    }
    // The draw-only pair is the baseline for the draw that each row above includes.
    row("DrawPrimitive alone", times.NanosecondsPerCall(EntryName(ours, Kind::RenderState, Variant::DrawOnly)),
        "glDrawArrays alone", times.NanosecondsPerCall(EntryName(gl, Kind::RenderState, Variant::DrawOnly)));
    std::printf("(each ours row includes one DrawPrimitive, each GL row one glDrawArrays)\n");
}

void PrintRedundantTable(const Side& ours, const Side& gl, const TableReporter& times) {
    std::printf("\nThe value already set (ns per call)\n");
    std::printf("%-26s %10s %12s %12s %10s   %14s %10s %8s\n", "ours", "redundant", "GL call", "GL same",
                "below GL", "redundant+draw", "GL draw", "ours/GL");
    // Fetched once, because every redundant+draw row is divided by the GL draw alone.
    const double glDraw = times.NanosecondsPerCall(EntryName(gl, Kind::RenderState, Variant::DrawOnly));
    for (Kind kind : kKinds) {
        const double redundant = times.NanosecondsPerCall(EntryName(ours, kind, Variant::RedundantOnly));
        const double glCall = times.NanosecondsPerCall(EntryName(gl, kind, Variant::ChangeOnly));
        const double glSame = times.NanosecondsPerCall(EntryName(gl, kind, Variant::RedundantOnly));
        const double withDraw = times.NanosecondsPerCall(EntryName(ours, kind, Variant::RedundantDraw));
        // "below GL" is yes only when the device's redundant call costs strictly less than the
        // plain GL call with a new value. The ratio column sets redundant+draw against a bare
        // glDrawArrays.
        std::printf("%-26s %10s %12s %12s %10s   %14s %10s %8s\n", OurCallName(kind), Number(redundant).c_str(),
                    Number(glCall).c_str(), Number(glSame).c_str(),
                    Verdict(redundant >= 0 && glCall > 0, redundant < glCall), Number(withDraw).c_str(),
                    Number(glDraw).c_str(), Ratio(withDraw, glDraw).c_str());
    }
    std::printf("(GL call: the plain GL call with a new value, no draw; GL same: it with the value already set;\n"
                " redundant+draw against glDrawArrays alone)\n");
}

void PrintAllocationTable(const Side& ours, const Side& gl, const std::map<std::string, double>& perCall) {
    // Names with no count become -1, which Number prints as "-".
    auto at = [&perCall](const std::string& name) {
        auto found = perCall.find(name);
        return found == perCall.end() ? -1.0 : found->second;
    };
    std::printf("\nAllocations per call (operator new, after a warm-up)\n");
    std::printf("%-26s %12s %15s %10s %10s %15s %10s\n", "ours", "change+draw", "redundant+draw", "change",
                "redundant", "GL change+draw", "GL change");
    for (Kind kind : kKinds) {
        std::printf("%-26s %12s %15s %10s %10s %15s %10s\n", OurCallName(kind),
                    Number(at(EntryName(ours, kind, Variant::ChangeDraw)), "%.3f").c_str(),
                    Number(at(EntryName(ours, kind, Variant::RedundantDraw)), "%.3f").c_str(),
                    Number(at(EntryName(ours, kind, Variant::ChangeOnly)), "%.3f").c_str(),
                    Number(at(EntryName(ours, kind, Variant::RedundantOnly)), "%.3f").c_str(),
                    Number(at(EntryName(gl, kind, Variant::ChangeDraw)), "%.3f").c_str(),
                    Number(at(EntryName(gl, kind, Variant::ChangeOnly)), "%.3f").c_str());
    }
    // The draw-alone row fills only the two change+draw columns; the rest are blank.
    std::printf("%-26s %12s %15s %10s %10s %15s %10s\n", "draw alone",
                Number(at(EntryName(ours, Kind::RenderState, Variant::DrawOnly)), "%.3f").c_str(), "", "", "",
                Number(at(EntryName(gl, Kind::RenderState, Variant::DrawOnly)), "%.3f").c_str(), "");
}

}  // namespace

void PrintTables(const Side& ours, const Side& gl, const TableReporter& times,
                 const std::map<std::string, double>& allocationsPerCall) {
    PrintChangeTable(ours, gl, times);
    PrintRedundantTable(ours, gl, times);
    PrintAllocationTable(ours, gl, allocationsPerCall);
}

}  // namespace bench
