/*
 * Builds the list of measured batches. For each kind, the device side gets four variants and plain
 * GL three (no RedundantDraw). Then each side gets one draw-only entry, and every name is the key
 * results are looked up by.
 */
#include "plan.h"

namespace bench {

std::string EntryName(const Side& side, Kind kind, Variant variant) {
    if (variant == Variant::DrawOnly) return std::string(side.Name()) + "/draw";
    return std::string(side.Name()) + "/" + side.CallName(kind) + "/" + VariantName(variant);
}

std::vector<Entry> MakePlan(Side& ours, Side& gl) {
    std::vector<Entry> plan;
    auto add = [&plan](Side& side, Kind kind, Variant variant) {
        plan.push_back({&side, kind, variant, EntryName(side, kind, variant)});
    };
    for (Kind kind : kKinds) {
        for (Variant variant : {Variant::ChangeDraw, Variant::RedundantDraw, Variant::ChangeOnly, Variant::RedundantOnly})
            add(ours, kind, variant);
        for (Variant variant : {Variant::ChangeDraw, Variant::ChangeOnly, Variant::RedundantOnly}) add(gl, kind, variant);
    }
    // RenderState only fills the kind slot here, because EntryName leaves the kind out of a
    // DrawOnly name.
    add(ours, Kind::RenderState, Variant::DrawOnly);
    add(gl, Kind::RenderState, Variant::DrawOnly);
    return plan;
}

}  // namespace bench
