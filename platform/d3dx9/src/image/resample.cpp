/*
 * Resizes an RgbaVolume one axis at a time. For each destination index along an axis, AxisTaps
 * builds a list of source indices and weights that sum to 1, with edge handling already applied to
 * the indices. ResizeAxis applies that list along every line of the axis. Resample runs x, then y,
 * then z, so each pass reads the previous pass's output. Axes that keep their size are skipped,
 * and the NONE filter instead copies the overlap.
 */
#include "image/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ossiant::d3dx9 {
namespace {

// Kinds come from the low 16 bits of the filter. Kind 4 falls to the triangle branch in AxisTaps.
constexpr DWORD kFilterNone = 1, kFilterPoint = 2, kFilterLinear = 3, kFilterBox = 5;  // 4: triangle
constexpr DWORD kMirrorU = 0x10000, kMirrorV = 0x20000, kMirrorW = 0x40000;

struct Tap {
    int64_t index;
    float weight;
};
using Taps = std::vector<std::vector<Tap>>;

// Out-of-range indices clamp, or mirror with period 2n. For example, with n = 4, j = -1 reads 0, j
// = 4 reads 3 and j = 9 reads 1.
int64_t EdgeIndex(int64_t j, int64_t n, bool mirror) {
    if (!mirror) return std::clamp<int64_t>(j, 0, n - 1);
    const int64_t period = 2 * n;
    int64_t m = j % period;
    if (m < 0) m += period;
    return m >= n ? period - 1 - m : m;
}

// The integral of the unit tent max(0, 1 - |t|) from -inf to u.
double TentArea(double u) {
    if (u <= -1.0) return 0.0;
    if (u <= 0.0) return (u + 1.0) * (u + 1.0) / 2.0;
    if (u < 1.0) return 1.0 - (1.0 - u) * (1.0 - u) / 2.0;
    return 1.0;
}

// The loop bounds for each kind overshoot the filter's reach. Taps that are out of reach get
// weights of zero or less, and add drops them.
Taps AxisTaps(uint32_t from, uint32_t to, DWORD kind, bool mirror) {
    Taps taps(to);
    const double s = static_cast<double>(from) / static_cast<double>(to);
    for (uint32_t i = 0; i < to; ++i) {
        // This is the destination texel's centre in source units.
        const double c = (i + 0.5) * s;
        std::vector<Tap>& list = taps[i];
        auto add = [&](int64_t j, double w) {
            if (w > 1e-9) list.push_back(Tap{EdgeIndex(j, from, mirror), static_cast<float>(w)});
        };
        // When sizes are equal, each texel maps to itself with no filtering.
        if (from == to) {
            add(i, 1.0);
        } else if (kind == kFilterPoint) {
            add(static_cast<int64_t>(std::floor(c)), 1.0);
        } else if (kind == kFilterLinear) {
            // For example, enlarging 4 to 8 with i = 0 gives c = 0.25, so j = -1 weighs 0.25 and j
            // = 0 weighs 0.75. Both read source 0 after clamping.
            for (int64_t j = static_cast<int64_t>(std::floor(c - 1.5)); j <= static_cast<int64_t>(std::ceil(c + 0.5)); ++j)
                add(j, 1.0 - std::fabs(c - (j + 0.5)));
        } else if (kind == kFilterBox) {
            // For example, halving with i = 0 gives lo = 0 and hi = 2, so texels 0 and 1 each
            // weigh 1 before normalising.
            const double lo = c - s / 2, hi = c + s / 2;
            for (int64_t j = static_cast<int64_t>(std::floor(lo)); j <= static_cast<int64_t>(std::ceil(hi)); ++j)
                add(j, std::min<double>(hi, j + 1) - std::max<double>(lo, j));
        } else {  // triangle
            // When enlarging, s < 1, and the half-width stays one texel, so the tent still covers
            // the neighbours.
            const double h = std::max(s, 1.0);
            for (int64_t j = static_cast<int64_t>(std::floor(c - h)); j <= static_cast<int64_t>(std::ceil(c + h)); ++j)
                add(j, TentArea((j + 1 - c) / h) - TentArea((j - c) / h));
        }
        // At least one tap always remains, so the normalising division below never divides by
        // zero.
        if (list.empty()) add(static_cast<int64_t>(std::floor(c)), 1.0);
        float sum = 0;
        for (const Tap& t : list) sum += t.weight;
        // Clamped edge taps keep their weight on a repeated index, so normalising keeps every list
        // summing to 1.
        for (Tap& t : list) t.weight /= sum;
    }
    return taps;
}

// One axis (0: x, 1: y, 2: z) of `source` resized to `to`.
RgbaVolume ResizeAxis(const RgbaVolume& source, int axis, uint32_t to, DWORD kind, bool mirror) {
    const uint32_t sizes[3] = {source.width, source.height, source.depth};
    RgbaVolume out;
    out.width = axis == 0 ? to : source.width;
    out.height = axis == 1 ? to : source.height;
    out.depth = axis == 2 ? to : source.depth;
    out.texels.resize(static_cast<size_t>(out.width) * out.height * out.depth);
    const Taps taps = AxisTaps(sizes[axis], to, kind, mirror);
    for (uint32_t z = 0; z < out.depth; ++z)
        for (uint32_t y = 0; y < out.height; ++y)
            for (uint32_t x = 0; x < out.width; ++x) {
                const uint32_t at[3] = {x, y, z};
                Rgba sum;
                for (const Tap& t : taps[at[axis]]) {
                    uint32_t p[3] = {x, y, z};
                    p[axis] = static_cast<uint32_t>(t.index);
                    const Rgba& v = source.At(p[0], p[1], p[2]);
                    sum.r += v.r * t.weight;
                    sum.g += v.g * t.weight;
                    sum.b += v.b * t.weight;
                    sum.a += v.a * t.weight;
                }
                out.At(x, y, z) = sum;
            }
    return out;
}

}  // namespace

// Mirror, dither and other high bits are ignored here. Kind 0 and kinds above 5 are rejected.
bool IsValidFilter(DWORD filter) {
    const DWORD kind = filter & 0xFFFFu;
    return kind >= kFilterNone && kind <= kFilterBox;
}

bool Resample(const RgbaVolume& source, uint32_t width, uint32_t height, uint32_t depth, DWORD filter,
              RgbaVolume& out) {
    if (!IsValidFilter(filter) || width == 0 || height == 0 || depth == 0) return false;
    const DWORD kind = filter & 0xFFFFu;
    if (kind == kFilterNone) {
        out.width = width;
        out.height = height;
        out.depth = depth;
        out.texels.assign(static_cast<size_t>(width) * height * depth, Rgba{});
        for (uint32_t z = 0; z < std::min(depth, source.depth); ++z)
            for (uint32_t y = 0; y < std::min(height, source.height); ++y)
                for (uint32_t x = 0; x < std::min(width, source.width); ++x) out.At(x, y, z) = source.At(x, y, z);
        return true;
    }
    // Passes run in a fixed order. Each pass allocates a new volume sized by the axes resized so
    // far.
    RgbaVolume step = source;
    if (step.width != width) step = ResizeAxis(step, 0, width, kind, (filter & kMirrorU) != 0);
    if (step.height != height) step = ResizeAxis(step, 1, height, kind, (filter & kMirrorV) != 0);
    if (step.depth != depth) step = ResizeAxis(step, 2, depth, kind, (filter & kMirrorW) != 0);
    out = std::move(step);
    return true;
}

}  // namespace ossiant::d3dx9
