// Rasterisation through the pipeline: coverage, depth, culling, fill mode,
// viewport, scissor, stencil, colour mask, shading and vertex input errors.
#include "pipeline_fixture.h"

namespace pipeline_test {
namespace {

// These are opaque ARGB colours, each with an alpha byte of 0xFF.
constexpr D3DCOLOR kRed = 0xFFFF0000u;
constexpr D3DCOLOR kGreen = 0xFF00FF00u;
constexpr D3DCOLOR kBlue = 0xFF0000FFu;

// Thresholds rather than exact values let a red pixel count despite small rounding differences.
bool IsRed(const Rgba& p) { return p[0] > 200 && p[1] < 50 && p[2] < 50; }

using RasterTest = PipelineTest;

// Draws pre-transformed rectangles at whole and fractional coordinates and compares the set of
// covered pixels as a text picture.
TEST_F(RasterTest, PreTransformedRectanglesCoverDirect3DPixels) {
    struct Case {
        float left, top, right, bottom;
        int x0, y0, x1, y1;  // covered pixels, inclusive
    };
    // Direct3D 9 pixel centres sit on integer coordinates; an edge through
    // a centre belongs to the rectangle only on its top and left sides.
    const Case cases[] = {
        {2.0f, 3.0f, 6.0f, 7.0f, 2, 3, 5, 6},
        {1.5f, 1.5f, 5.5f, 5.5f, 2, 2, 5, 5},
        {0.0f, 0.0f, 16.0f, 1.0f, 0, 0, 15, 0},
        {10.2f, 4.8f, 12.9f, 9.1f, 11, 5, 12, 9},
    };
    // From 1.5 to 5.5, centres 2..5 lie inside on both axes. From 2 to 6 the left edge through
    // centre 2 counts and the right edge through 6 does not, giving 2..5. The span 10.2..12.9
    // holds centres 11 and 12, and 4.8..9.1 holds rows 5..9.
    for (const Case& c : cases) {
        Clear();
        ScreenQuad(kRed, 0.5f, c.left, c.top, c.right, c.bottom);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
        std::string want;
        for (int y = 0; y < kSize; ++y) {
            // '#' marks each pixel the case expects covered and '.' the rest, with one text line
            // per row.
            for (int x = 0; x < kSize; ++x) want += (x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1) ? '#' : '.';
            want += '\n';
        }
        EXPECT_EQ(Picture(IsRed), want) << "rectangle " << c.left << "," << c.top << " - " << c.right << ","
                                        << c.bottom;
    }
}

// A D3DCOLOR is ARGB, so 0x80204060 must read back as r 0x20, g 0x40, b 0x60, a 0x80.
TEST_F(RasterTest, ColourBytesOfD3DColorArriveInOrder) {
    UseDiffuse();
    ScreenQuad(0x80204060u);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {0x20, 0x40, 0x60, 0x80}, 1, "0x80204060");
}

// Transformed (identity matrices) full-viewport quad at depth z.
void ClipQuad(Vertices& v, float z, D3DCOLOR color) {
    // Vertices go in strip order top-left, top-right, bottom-left, bottom-right; with identity
    // transforms, x and y span the whole viewport.
    v.F({-1.0f, 1.0f, z}).C(color);
    v.F({1.0f, 1.0f, z}).C(color);
    v.F({-1.0f, -1.0f, z}).C(color);
    v.F({1.0f, -1.0f, z}).C(color);
}

// Each case clears, draws red at depth 0.5, then draws green at secondZ, and checks which colour
// stays at the centre.
TEST_F(RasterTest, DepthFunctionsCompareAsDirect3D) {
    struct Case {
        DWORD zenable, zfunc, zwrite;
        D3DCOLOR expectFirst;  // what remains after red at 0.5 then green at z
        float secondZ;
        const char* what;
        // Only the GREATER case clears to 0, because red at 0.5 must first pass GREATER against
        // the cleared depth.
        float clearDepth = 1.0f;
    };
    const Case cases[] = {
        {D3DZB_TRUE, D3DCMP_LESSEQUAL, TRUE, kRed, 0.7f, "default LESSEQUAL keeps the nearer"},
        {D3DZB_TRUE, D3DCMP_LESSEQUAL, TRUE, kGreen, 0.5f, "LESSEQUAL passes equal depth"},
        {D3DZB_TRUE, D3DCMP_LESS, TRUE, kRed, 0.5f, "LESS fails equal depth"},
        {D3DZB_TRUE, D3DCMP_GREATER, TRUE, kGreen, 0.7f, "GREATER takes the farther", 0.0f},
        {D3DZB_TRUE, D3DCMP_NEVER, TRUE, 0xFF000000u, 0.3f, "NEVER draws nothing"},
        {D3DZB_FALSE, D3DCMP_LESS, TRUE, kGreen, 0.9f, "depth off draws over"},
        {D3DZB_TRUE, D3DCMP_LESSEQUAL, FALSE, kGreen, 0.9f, "no depth writes: the far quad passes against 1.0"},
    };
    for (const Case& c : cases) {
        Clear(0xFF000000u, c.clearDepth);
        SetRs(D3DRS_ZENABLE, c.zenable);
        SetRs(D3DRS_ZFUNC, c.zfunc);
        SetRs(D3DRS_ZWRITEENABLE, c.zwrite);
        SetFvf(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        Vertices v;
        ClipQuad(v, 0.5f, kRed);
        ClipQuad(v, c.secondZ, kGreen);
        SetStream(0, v, 16);
        // In the NEVER case only the red quad is drawn; black means even that quad failed.
        if (c.zfunc == D3DCMP_NEVER) {
            ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, 0), S_OK);
            ExpectRgba(Pixel(8, 8), {0, 0, 0, 255}, 0, c.what);
            continue;
        }
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, 0), S_OK);
        // The third argument starts at vertex 4, which is the green quad in the same buffer.
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, 4), S_OK);
        const D3DCOLOR e = c.expectFirst;
        ExpectRgba(Pixel(8, 8),
                   {static_cast<int>((e >> 16) & 0xFF), static_cast<int>((e >> 8) & 0xFF),
                    static_cast<int>(e & 0xFF), 255},
                   0, c.what);
    }
}

// Draws each winding under each cull mode and checks a pixel inside both triangles. CULL_CW
// removes clockwise faces and CULL_CCW removes counter-clockwise ones.
TEST_F(RasterTest, CullModesFollowDirect3DScreenWinding) {
    // On Direct3D's screen (Y down), top-left -> top-right -> bottom-left
    // turns clockwise.
    const float cw[3][2] = {{0, 0}, {16, 0}, {0, 16}};
    // These are the same three points with the last two swapped, which reverses the winding; both
    // triangles cover pixel (2, 2).
    const float ccw[3][2] = {{0, 0}, {0, 16}, {16, 0}};
    struct Case {
        DWORD cull;
        bool cwDrawn, ccwDrawn;
    };
    const Case cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
    for (const Case& c : cases) {
        for (int winding = 0; winding < 2; ++winding) {
            Clear();
            SetRs(D3DRS_CULLMODE, c.cull);
            Vertices v;
            const auto& tri = winding == 0 ? cw : ccw;
            // Pre-transformed vertices hold x, y, z and rhw plus a colour, 20 bytes in all.
            for (const auto& p : tri) v.F({p[0], p[1], 0.5f, 1.0f}).C(kRed);
            SetStream(0, v, 20);
            SetFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
            ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1), S_OK);
            const bool expected = winding == 0 ? c.cwDrawn : c.ccwDrawn;
            EXPECT_EQ(IsRed(Pixel(2, 2)), expected)
                << "cull " << c.cull << (winding == 0 ? " clockwise" : " counter-clockwise");
        }
    }
}

TEST_F(RasterTest, CullingAppliesToTransformedTriangles) {
    // With identity matrices clip y is up, so this is clockwise on screen.
    Vertices v;
    v.F({-1.0f, 1.0f, 0.5f}).C(kRed).F({1.0f, 1.0f, 0.5f}).C(kRed).F({-1.0f, -1.0f, 0.5f}).C(kRed);
    SetStream(0, v, 16);
    SetFvf(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    SetRs(D3DRS_CULLMODE, D3DCULL_CW);
    // CULL_CW removes this triangle, so pixel (2, 2) keeps the cleared colour.
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1), S_OK);
    EXPECT_FALSE(IsRed(Pixel(2, 2)));
    // No clear is needed between the draws, because the culled first draw left the pixel
    // unchanged.
    SetRs(D3DRS_CULLMODE, D3DCULL_CCW);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1), S_OK);
    EXPECT_TRUE(IsRed(Pixel(2, 2)));
}

// The rectangle spans 2..13. Pixel (5, 9) is inside it and off the strip's shared diagonal, where
// x + y = 15, so wireframe leaves it empty.
TEST_F(RasterTest, FillModes) {
    struct Case {
        DWORD fill;
        bool centre, edge;
    };
    const Case cases[] = {{D3DFILL_SOLID, true, true}, {D3DFILL_WIREFRAME, false, true}};
    for (const Case& c : cases) {
        Clear();
        SetRs(D3DRS_FILLMODE, c.fill);
        ScreenQuad(kRed, 0.5f, 2.0f, 2.0f, 13.0f, 13.0f);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
        EXPECT_EQ(IsRed(Pixel(5, 9)), c.centre) << "fill " << c.fill;
        int edge = 0;
        // Counts red pixels in column 2, the rectangle's left edge. A wireframe line there lights
        // many rows, so more than five counts as an edge.
        for (int y = 0; y < kSize; ++y) edge += IsRed(Pixel(2, y)) ? 1 : 0;
        EXPECT_EQ(edge > 5, c.edge) << "fill " << c.fill;
    }
    // Points: only the corners.
    Clear();
    SetRs(D3DRS_FILLMODE, D3DFILL_POINT);
    ScreenQuad(kRed, 0.5f, 2.0f, 2.0f, 13.0f, 13.0f);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    int lit = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) lit += IsRed(Pixel(x, y)) ? 1 : 0;
    // The strip has only four vertices, hence the upper bound of four lit pixels.
    EXPECT_GE(lit, 1);
    EXPECT_LE(lit, 4);
}

TEST_F(RasterTest, ViewportPlacesTransformedGeometry) {
    D3DVIEWPORT9 vp{8, 0, 8, 4, 0.0f, 1.0f};
    tracker_->SetViewport(vp);
    SetFvf(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    Vertices v;
    ClipQuad(v, 0.5f, kRed);
    SetStream(0, v, 16);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    std::string want;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) want += (x >= 8 && y < 4) ? '#' : '.';
        want += '\n';
    }
    EXPECT_EQ(Picture(IsRed), want);
}

TEST_F(RasterTest, ViewportDepthRangeScalesDepth) {
    // MinZ/MaxZ 0.5..1: a quad at z 0 lands at depth 0.5 and loses against
    // a quad drawn first at z 0.4 with the full range.
    SetFvf(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    Vertices v;
    ClipQuad(v, 0.4f, kGreen);
    ClipQuad(v, 0.0f, kRed);
    SetStream(0, v, 16);
    // The first draw uses the full depth range and writes 0.4. The new viewport then maps z 0 to
    // 0.5 + 0 * (1 - 0.5) = 0.5, which fails LESSEQUAL against 0.4, so green remains.
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, 0), S_OK);
    tracker_->SetViewport(D3DVIEWPORT9{0, 0, kSize, kSize, 0.5f, 1.0f});
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2, 4), S_OK);
    ExpectRgba(Pixel(8, 8), {0, 255, 0, 255}, 0, "depth range");
}

TEST_F(RasterTest, ScissorRectangleLimitsDrawing) {
    SetRs(D3DRS_SCISSORTESTENABLE, TRUE);
    // RECT right and bottom are exclusive, so only columns 3..6 and rows 2..9 stay drawable.
    tracker_->SetScissorRect(RECT{3, 2, 7, 10});
    ScreenQuad(kRed);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    std::string want;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) want += (x >= 3 && x < 7 && y >= 2 && y < 10) ? '#' : '.';
        want += '\n';
    }
    EXPECT_EQ(Picture(IsRed), want);
    // Disabled again: the whole target.
    SetRs(D3DRS_SCISSORTESTENABLE, FALSE);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    // Pixel (15, 15) lies outside the former scissor rectangle.
    EXPECT_TRUE(IsRed(Pixel(15, 15)));
}

// Clears to white and draws 0x40102030, which is a 0x40, r 0x10, g 0x20, b 0x30; channels not in
// the mask keep 0xFF.
TEST_F(RasterTest, ColourWriteMask) {
    struct Case {
        DWORD mask;
        Rgba want;
    };
    const Case cases[] = {
        {0xF, {0x10, 0x20, 0x30, 0x40}},
        {D3DCOLORWRITEENABLE_RED, {0x10, 0xFF, 0xFF, 0xFF}},
        {D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_ALPHA, {0xFF, 0x20, 0xFF, 0x40}},
        {0, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    UseDiffuse();
    for (const Case& c : cases) {
        Clear(0xFFFFFFFFu);
        // 0xF enables all four channels and 0 enables none.
        SetRs(D3DRS_COLORWRITEENABLE, c.mask);
        ScreenQuad(0x40102030u);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
        ExpectRgba(Pixel(4, 4), c.want, 1, "mask " + std::to_string(c.mask));
    }
}

// The left half is marked with 1, then two INCR passes over the whole target give the left half 1
// + 2 and the right half 0 + 2. Each colour pass tests for one of those values.
TEST_F(RasterTest, StencilMarksAndTests) {
    // Pass 1 writes 1 into the left half's stencil, no colour.
    SetRs(D3DRS_STENCILENABLE, TRUE);
    SetRs(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    SetRs(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    SetRs(D3DRS_STENCILREF, 1);
    SetRs(D3DRS_COLORWRITEENABLE, 0);
    // This quad covers columns 0..7 only.
    ScreenQuad(kRed, 0.5f, 0.0f, 0.0f, 8.0f, 16.0f);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    // Pass 2 draws everywhere the stencil equals 1.
    SetRs(D3DRS_COLORWRITEENABLE, 0xF);
    SetRs(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    SetRs(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    // This is a full-screen quad; the INCR draws below reuse it because no new quad is set before
    // them.
    ScreenQuad(kGreen);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(3, 8), {0, 255, 0, 255}, 0, "stencil 1");
    ExpectRgba(Pixel(12, 8), {0, 0, 0, 255}, 0, "stencil 0");
    // INCR twice then test for 3 (1 + 2).
    SetRs(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    SetRs(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    SetRs(D3DRS_COLORWRITEENABLE, 0);
    // Two INCR draws over the whole target raise the left half from 1 to 3 and the right half from
    // 0 to 2.
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    SetRs(D3DRS_COLORWRITEENABLE, 0xF);
    SetRs(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    SetRs(D3DRS_STENCILREF, 3);
    SetRs(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    ScreenQuad(kBlue);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(3, 8), {0, 0, 255, 255}, 0, "stencil 3");
    ExpectRgba(Pixel(12, 8), {0, 0, 0, 255}, 0, "stencil 2");
}

// The clockwise face uses the normal stencil states (REPLACE with 5) and the counter-clockwise
// face uses the CCW_ states (KEEP). A green quad drawn where the stencil equals 5 then shows which
// face was marked.
TEST_F(RasterTest, TwoSidedStencilUsesCounterClockwiseStatesForThoseFaces) {
    // Culling is off so that both faces reach the stencil test.
    SetRs(D3DRS_CULLMODE, D3DCULL_NONE);
    SetRs(D3DRS_STENCILENABLE, TRUE);
    SetRs(D3DRS_TWOSIDEDSTENCILMODE, TRUE);
    SetRs(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    SetRs(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    SetRs(D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS);
    SetRs(D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP);
    SetRs(D3DRS_STENCILREF, 5);
    // Clockwise triangle on the top-left, counter-clockwise on the bottom-right.
    Vertices v;
    v.F({0, 0, 0.5f, 1}).C(kRed).F({16, 0, 0.5f, 1}).C(kRed).F({0, 16, 0.5f, 1}).C(kRed);
    // Bottom-right, top-right, bottom-left turns counter-clockwise with y down, the reverse of the
    // first triangle.
    v.F({16, 16, 0.5f, 1}).C(kRed).F({16, 0, 0.5f, 1}).C(kRed).F({0, 16, 0.5f, 1}).C(kRed);
    SetStream(0, v, 20);
    SetFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 2), S_OK);
    // Two-sided mode is off again, so the green pass applies the normal states to every face.
    SetRs(D3DRS_TWOSIDEDSTENCILMODE, FALSE);
    SetRs(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    SetRs(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    ScreenQuad(kGreen);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(2, 2), {0, 255, 0, 255}, 0, "clockwise face replaced");
    // The red from the first pass shows through where the stencil kept its cleared value.
    ExpectRgba(Pixel(13, 13), {255, 0, 0, 255}, 0, "counter-clockwise face kept");
}

// Pixel (12, 1) lies near the green vertex, so red there shows the first vertex's colour covers
// the whole triangle.
TEST_F(RasterTest, FlatShadingTakesTheFirstVertexColour) {
    SetRs(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    Vertices v;
    v.F({0, 0, 0.5f, 1}).C(kRed).F({16, 0, 0.5f, 1}).C(kGreen).F({0, 16, 0.5f, 1}).C(kBlue);
    SetStream(0, v, 20);
    SetFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1), S_OK);
    ExpectRgba(Pixel(1, 1), {255, 0, 0, 255}, 0, "near vertex 0");
    ExpectRgba(Pixel(12, 1), {255, 0, 0, 255}, 0, "near vertex 1");
    SetRs(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, 1), S_OK);
    EXPECT_GT(Pixel(12, 1)[1], 150) << "Gouraud interpolates toward vertex 1";
}

TEST_F(RasterTest, DepthBiasPushesDepth) {
    // Same depth twice with LESS: the second loses, unless biased nearer.
    SetRs(D3DRS_ZFUNC, D3DCMP_LESS);
    ScreenQuad(kRed, 0.5f);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ScreenQuad(kGreen, 0.5f);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    EXPECT_TRUE(IsRed(Pixel(8, 8)));
    // A negative bias moves depth toward the viewer; the float is passed as its bits.
    const float bias = -0.001f;
    DWORD bits = 0;
    std::memcpy(&bits, &bias, 4);
    SetRs(D3DRS_DEPTHBIAS, bits);
    // The bound quad is still the green one, now drawn with the bias.
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {0, 255, 0, 255}, 0, "biased toward the viewer");
}

TEST_F(RasterTest, IndexedDrawsUseTheIndexBufferAndBaseVertex) {
    // Two quads; indices address the first, a base vertex of 4 the second.
    Vertices v;
    v.F({0, 0, 0.5f, 1}).C(kRed).F({8, 0, 0.5f, 1}).C(kRed).F({0, 8, 0.5f, 1}).C(kRed).F({8, 8, 0.5f, 1}).C(kRed);
    v.F({8, 8, 0.5f, 1}).C(kGreen).F({16, 8, 0.5f, 1}).C(kGreen).F({8, 16, 0.5f, 1}).C(kGreen)
        .F({16, 16, 0.5f, 1}).C(kGreen);
    SetStream(0, v, 20);
    SetFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    // Indices 0..3 address the red quad. The second call adds base vertex 4, so the same indices
    // reach vertices 4..7, the green quad spanning 8..16.
    ASSERT_NE(MakeIndices({0, 1, 2, 2, 1, 3}), nullptr);
    ASSERT_EQ(DrawIndexed(D3DPT_TRIANGLELIST, 2), S_OK);
    ASSERT_EQ(DrawIndexed(D3DPT_TRIANGLELIST, 2, 4), S_OK);
    ExpectRgba(Pixel(3, 3), {255, 0, 0, 255}, 0, "first quad");
    ExpectRgba(Pixel(12, 12), {0, 255, 0, 255}, 0, "second quad by base vertex");
    // Pixel (12, 3) lies in neither quad, so it keeps the cleared black.
    ExpectRgba(Pixel(12, 3), {0, 0, 0, 255}, 0, "nothing else");
}

TEST_F(RasterTest, StreamOffsetAndSecondStream) {
    // Positions in stream 0 after 20 bytes of padding, colours in stream 1.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
        {1, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(CreateVertexDeclarationObject(*link_, elements, &decl), D3D_OK);
    objects_.push_back(decl);
    SetDecl(decl);
    Vertices positions;
    // These five floats are 20 bytes of padding, skipped by the stream offset of 20; 16 is the
    // FLOAT4 stride.
    positions.F({99, 99, 99, 99, 99});
    positions.F({0, 0, 0.5f, 1}).F({16, 0, 0.5f, 1}).F({0, 16, 0.5f, 1}).F({16, 16, 0.5f, 1});
    SetStream(0, positions, 16, 20);
    Vertices colours;
    colours.C(kBlue).C(kBlue).C(kBlue).C(kBlue);
    // The colours sit in their own stream with a 4-byte stride, and vertex n of each stream is
    // read together.
    SetStream(1, colours, 4);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {0, 0, 255, 255}, 0, "two streams");
}

// PrepareDraw is called directly, so each input error shows up as its return value without any
// draw.
TEST_F(RasterTest, VertexInputErrors) {
    // Nothing defines the input.
    tracker_->SetFvf(0);
    EXPECT_EQ(pipeline_.PrepareDraw(*tracker_, kSize, kSize), D3DERR_INVALIDCALL);
    // The FVF reads stream 0, which has no buffer.
    SetFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    EXPECT_EQ(pipeline_.PrepareDraw(*tracker_, kSize, kSize), D3DERR_INVALIDCALL);
    // A buffer makes it drawable.
    ScreenQuad(kRed);
    EXPECT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    EXPECT_TRUE(IsRed(Pixel(8, 8)));
}

// Lists multiply the primitive count (3 per triangle, 2 per line, 1 per point), while triangle
// strips and fans add 2 and a line strip adds 1. For example, 3 fan triangles need 5 vertices.
TEST(PrimitiveToGl, ModesAndCounts) {
    struct Case {
        D3DPRIMITIVETYPE type;
        UINT count;
        GLenum mode;
        GLsizei vertices;
    };
    const Case cases[] = {
        {D3DPT_POINTLIST, 5, GL_POINTS, 5},          {D3DPT_LINELIST, 3, GL_LINES, 6},
        {D3DPT_LINESTRIP, 3, GL_LINE_STRIP, 4},      {D3DPT_TRIANGLELIST, 2, GL_TRIANGLES, 6},
        {D3DPT_TRIANGLESTRIP, 2, GL_TRIANGLE_STRIP, 4}, {D3DPT_TRIANGLEFAN, 3, GL_TRIANGLE_FAN, 5},
    };
    for (const Case& c : cases) {
        GLenum mode = 0;
        GLsizei n = 0;
        ASSERT_TRUE(DrawPipeline::PrimitiveToGl(c.type, c.count, mode, n)) << c.type;
        EXPECT_EQ(mode, c.mode) << c.type;
        EXPECT_EQ(n, c.vertices) << c.type;
    }
    GLenum mode = 0;
    GLsizei n = 0;
    // 0 and 7 lie outside the six D3DPRIMITIVETYPE values 1..6, so the conversion reports failure.
    EXPECT_FALSE(DrawPipeline::PrimitiveToGl(static_cast<D3DPRIMITIVETYPE>(0), 1, mode, n));
    EXPECT_FALSE(DrawPipeline::PrimitiveToGl(static_cast<D3DPRIMITIVETYPE>(7), 1, mode, n));
}

}  // namespace
}  // namespace pipeline_test
