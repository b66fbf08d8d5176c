// Where primitives land: pre-transformed screen positions under Direct3D's
// pixel-centre rule, and untransformed positions through world, view and
// projection in Direct3D's row-vector order.
#include <gtest/gtest.h>

#include "fixed_draw.h"

namespace fixed_test {
namespace {

FixedFunctionInputs DiffuseOnly(bool rhw) {
    FixedFunctionInputs in = DefaultInputs();
    in.layout.preTransformed = rhw;
    in.layout.hasDiffuse = true;
    in.renderStates[D3DRS_LIGHTING] = FALSE;
    in.stageStates[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
    in.stageStates[0][D3DTSS_COLORARG1] = D3DTA_DIFFUSE;
    in.stageStates[0][D3DTSS_ALPHAARG1] = D3DTA_DIFFUSE;
    return in;
}

// A strip of four screen-space vertices covering [x0, x1] x [y0, y1].
std::vector<float> ScreenQuad(float x0, float y0, float x1, float y1, float z, float rhw, const float color[4]) {
    std::vector<float> v;
    for (float y : {y0, y1}) {
        for (float x : {x0, x1}) v.insert(v.end(), {x, y, z, rhw, color[0], color[1], color[2], color[3]});
    }
    return v;
}

using PixelTest = FixedDraw;

TEST_F(PixelTest, FullScreenQuadCoversEveryPixel) {
    const float color[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    ASSERT_EQ(Draw(DiffuseOnly(true), Params(), ScreenQuad(0, 0, kSize, kSize, 0.5f, 1.0f, color), 4), S_OK);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) ExpectRgba(Pixel(x, y), {255, 128, 0, 255}, 1, "pixel " + std::to_string(x) + "," + std::to_string(y));
    }
}

TEST_F(PixelTest, RectangleCoversThePixelsWhoseCentresItHolds) {
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
    };
    // Direct3D 9 pixel centres are at integer coordinates: both rectangles
    // hold the centres 2..5, the first on its top and left edges.
    const Case cases[] = {{"edges on centres", 2, 2, 6, 6}, {"edges between centres", 1.5f, 1.5f, 5.5f, 5.5f}};
    const float color[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (const Case& c : cases) {
        // A distant rhw: the screen position must not depend on it.
        for (float rhw : {1.0f, 0.25f}) {
            ASSERT_EQ(Draw(DiffuseOnly(true), Params(), ScreenQuad(c.x0, c.y0, c.x1, c.y1, 0.5f, rhw, color), 4), S_OK);
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    const bool inside = x >= 2 && x <= 5 && y >= 2 && y <= 5;
                    ExpectRgba(Pixel(x, y), inside ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 0, 0}, 0,
                               std::string(c.name) + " rhw " + std::to_string(rhw) + " pixel " + std::to_string(x) +
                                   "," + std::to_string(y));
                }
            }
        }
    }
}

TEST_F(PixelTest, RhwInterpolatesColoursPerspectiveCorrectly) {
    // Left edge near (rhw 1), right edge far (rhw 1/4), red to blue. At the
    // screen midpoint the perspective-correct weight of the right colour
    // is (0.5 * 0.25) / (0.5 * 1 + 0.5 * 0.25) = 0.2, not 0.5.
    std::vector<float> v;
    for (float y : {0.0f, float(kSize)}) {
        v.insert(v.end(), {0.0f, y, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f});
        v.insert(v.end(), {float(kSize), y, 0.5f, 0.25f, 0.0f, 0.0f, 1.0f, 1.0f});
    }
    ASSERT_EQ(Draw(DiffuseOnly(true), Params(), v, 4), S_OK);
    // Pixel 4's centre is at x = 4, the midpoint.
    ExpectRgba(Pixel(4, 3), {204, 0, 51, 255}, 3, "midpoint");
}

D3DMATRIX Matrix(std::initializer_list<float> rows) {
    D3DMATRIX m{};
    std::copy(rows.begin(), rows.end(), &m.m[0][0]);
    return m;
}

TEST_F(PixelTest, UntransformedGoesThroughWorldViewProjectionAsRowVectors) {
    FixedFunctionParams p = Params();
    // World halves the square, view moves it by (+0.5, +0.5) (translation in
    // the fourth row), projection keeps x and y: the square lands on NDC
    // [0, 1] x [0, 1], the top-right quarter. Swapping the order would
    // give [-0.25, 0.75]; a transposed convention would move nothing.
    p.world = Matrix({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    p.view = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1});
    p.projection = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0.25f, 1});
    std::vector<float> v;
    for (float y : {-1.0f, 1.0f}) {
        for (float x : {-1.0f, 1.0f}) v.insert(v.end(), {x, y, 0.5f, 0.0f, 0.0f, 1.0f, 1.0f});
    }
    ASSERT_EQ(Draw(DiffuseOnly(false), p, v, 4), S_OK);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool inside = x >= 4 && y < 4;
            ExpectRgba(Pixel(x, y), inside ? Rgba{0, 0, 255, 255} : Rgba{0, 0, 0, 0}, 0,
                       "pixel " + std::to_string(x) + "," + std::to_string(y));
        }
    }
}

}  // namespace
}  // namespace fixed_test
