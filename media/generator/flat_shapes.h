// Small helpers the picture items share: a fixed-seed generator and a
// filled triangle drawn into an RgbaVolume with coverage taken at texel
// centres (no anti-aliasing: the pictures only need crisp overlapping
// shapes, and exact edges keep every build's bytes the same).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "image/rgba.h"

namespace ossiant::media {

// A 32-bit linear congruential generator; the same sequence on every
// platform, unlike rand().
class FixedRandom {
public:
    explicit FixedRandom(uint32_t seed) : state_(seed) {}
    // Uniform in [0, 1).
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }

private:
    uint32_t state_;
};

struct Point {
    float x, y;
};

// A colour from hue (turns, any value), saturation and value in 0..1.
inline d3dx9::Rgba FromHsv(float hue, float saturation, float value) {
    const float h = (hue - std::floor(hue)) * 6.0f;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    switch (sector) {
        case 0: return {value, t, p, 1};
        case 1: return {q, value, p, 1};
        case 2: return {p, value, t, 1};
        case 3: return {p, q, value, 1};
        case 4: return {t, p, value, 1};
        default: return {value, p, q, 1};
    }
}

// Blends `colour` over every texel whose centre lies inside triangle abc
// (either winding), with opacity `alpha`.
inline void FillTriangle(d3dx9::RgbaVolume& image, Point a, Point b, Point c, d3dx9::Rgba colour, float alpha = 1) {
    const auto edge = [](Point p, Point q, float x, float y) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
    const float area = edge(a, b, c.x, c.y);
    if (area == 0) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(static_cast<int>(image.width) - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(static_cast<int>(image.height) - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float w0 = edge(b, c, px, py), w1 = edge(c, a, px, py), w2 = edge(a, b, px, py);
            const bool inside = area > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
            if (!inside) continue;
            d3dx9::Rgba& t = image.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            t.r += (colour.r - t.r) * alpha;
            t.g += (colour.g - t.g) * alpha;
            t.b += (colour.b - t.b) * alpha;
            t.a = 1;
        }
}

// An equilateral-ish triangle of circumradius `radius` about `centre`,
// turned by `angle` radians.
inline void FillTurnedTriangle(d3dx9::RgbaVolume& image, Point centre, float radius, float angle, d3dx9::Rgba colour,
                               float alpha = 1) {
    Point corners[3];
    for (int i = 0; i < 3; ++i) {
        const float a = angle + i * 2.0943951f;
        corners[i] = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    }
    FillTriangle(image, corners[0], corners[1], corners[2], colour, alpha);
}

// An axis-aligned rectangle from (x0, y0) to (x1, y1), as two triangles.
inline void FillRectangle(d3dx9::RgbaVolume& image, float x0, float y0, float x1, float y1, d3dx9::Rgba colour) {
    FillTriangle(image, {x0, y0}, {x1, y0}, {x1, y1}, colour);
    FillTriangle(image, {x0, y0}, {x1, y1}, {x0, y1}, colour);
}

}  // namespace ossiant::media
