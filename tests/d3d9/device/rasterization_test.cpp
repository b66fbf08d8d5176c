// Which pixels a draw covers: Direct3D 9's pixel centres and top-left rule,
// culling by screen winding, depth testing and wireframe.
#include "device_fixture.h"

namespace device_test {
namespace {

constexpr D3DCOLOR kBlack = 0xFF000000u;
constexpr D3DCOLOR kRed = 0xFFFF0000u;
constexpr D3DCOLOR kGreen = 0xFF00FF00u;

struct RectCase {
    float x0, y0, x1, y1;
    // Pixels [first, last] expected covered in x and y.
    int firstX, lastX, firstY, lastY;
};

TEST_F(DeviceTest, ScreenRectanglesCoverThePixelsWhoseCentresTheyHold) {
    // Pixel centres lie on integer coordinates; left and top edges belong
    // to the shape, right and bottom edges do not.
    const RectCase cases[] = {
        {2, 3, 10, 7, 2, 9, 3, 6},
        {1.5f, 1.5f, 5.5f, 5.5f, 2, 5, 2, 5},
        {0.5f, 0.5f, 3.5f, 3.5f, 1, 3, 1, 3},
        {0, 0, 4, 4, 0, 3, 0, 3},
        {4.25f, 2.75f, 6.75f, 5.25f, 5, 6, 3, 5},
    };
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    for (const RectCase& c : cases) {
        ClearTo(kBlack);
        DrawScreenRect(c.x0, c.y0, c.x1, c.y1, kRed);
        const auto pixels = ReadTarget();
        ASSERT_FALSE(pixels.empty());
        bool ok = true;
        for (int y = 0; y < static_cast<int>(height_); ++y)
            for (int x = 0; x < static_cast<int>(width_); ++x) {
                const bool inside = x >= c.firstX && x <= c.lastX && y >= c.firstY && y <= c.lastY;
                ok = ok && Pixel(pixels, x, y) == (inside ? kRed : kBlack);
            }
        EXPECT_TRUE(ok) << "rect " << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1 << "\n"
                        << Coverage(pixels, kRed);
    }
}

TEST_F(DeviceTest, ATrianglesLongEdgeFollowsTheTopLeftRule) {
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ClearTo(kBlack);
    // The hypotenuse from (8, 0) to (0, 8) is a bottom-right edge: centres
    // exactly on it (x + y == 8) stay out.
    const ScreenVertex v[3] = {{0, 0, 0.5f, 1, kRed}, {8, 0, 0.5f, 1, kRed}, {0, 8, 0.5f, 1, kRed}};
    ASSERT_EQ(device_->SetFVF(kScreenFvf), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(ScreenVertex)), D3D_OK);
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(Pixel(pixels, x, y), x + y < 8 ? kRed : kBlack) << x << "," << y << "\n"
                                                                       << Coverage(pixels, kRed);
}

struct CullCase {
    DWORD mode;
    bool clockwiseDrawn;
    bool counterClockwiseDrawn;
};

TEST_F(DeviceTest, CullModesRemoveTrianglesByScreenWinding) {
    // Identity transforms: positions are clip coordinates, y up.
    const WorldVertex triangles[6] = {
        // Left: top-left, top-right, bottom-left on screen: clockwise.
        {-0.9f, 0.9f, 0.5f, kRed}, {-0.1f, 0.9f, 0.5f, kRed}, {-0.9f, -0.9f, 0.5f, kRed},
        // Right: top-left, bottom-left, top-right: counter-clockwise.
        {0.1f, 0.9f, 0.5f, kRed}, {0.1f, -0.9f, 0.5f, kRed}, {0.9f, 0.9f, 0.5f, kRed},
    };
    const CullCase cases[] = {
        {D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetFVF(kWorldFvf), D3D_OK);
    for (const CullCase& c : cases) {
        ClearTo(kBlack);
        ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, c.mode), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, triangles, sizeof(WorldVertex)), D3D_OK);
        const auto pixels = ReadTarget();
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(Pixel(pixels, 4, 4) == kRed, c.clockwiseDrawn) << "cull " << c.mode << "\n"
                                                                 << Coverage(pixels, kRed);
        EXPECT_EQ(Pixel(pixels, 20, 4) == kRed, c.counterClockwiseDrawn) << "cull " << c.mode << "\n"
                                                                        << Coverage(pixels, kRed);
    }
}

TEST_F(DeviceTest, CullModeDefaultsToCounterClockwise) {
    DWORD value = 0;
    ASSERT_EQ(device_->GetRenderState(D3DRS_CULLMODE, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));
    ASSERT_EQ(device_->GetRenderState(D3DRS_ZFUNC, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCMP_LESSEQUAL));
    ASSERT_EQ(device_->GetRenderState(D3DRS_ZENABLE, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DZB_TRUE)) << "the device made a depth buffer";
}

struct DepthCase {
    DWORD zEnable;
    DWORD zWrite;
    DWORD zFunc;
    D3DCOLOR expected;  // red near (z 0.3) drawn first, green far (z 0.7) second
};

TEST_F(DeviceTest, DepthTestKeepsTheNearerSurface) {
    const DepthCase cases[] = {
        {TRUE, TRUE, D3DCMP_LESSEQUAL, kRed},
        {FALSE, TRUE, D3DCMP_LESSEQUAL, kGreen},
        // Nothing is greater than the cleared depth of 1.
        {TRUE, TRUE, D3DCMP_GREATER, kBlack},
        {TRUE, TRUE, D3DCMP_ALWAYS, kGreen},
        {TRUE, TRUE, D3DCMP_NEVER, kBlack},
    };
    for (const DepthCase& c : cases) {
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, c.zEnable), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZWRITEENABLE, c.zWrite), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ZFUNC, c.zFunc), D3D_OK);
        ClearTo(kBlack);
        DrawScreenRect(0, 0, 16, 16, kRed, 0.3f);
        DrawScreenRect(0, 0, 16, 16, kGreen, 0.7f);
        const auto pixels = ReadTarget();
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(Pixel(pixels, 8, 8), c.expected) << "zenable " << c.zEnable << " func " << c.zFunc;
    }
}

TEST_F(DeviceTest, DepthWritesOffLeaveTheBufferForLaterDraws) {
    ClearTo(kBlack);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE), D3D_OK);
    DrawScreenRect(0, 0, 16, 16, kRed, 0.3f);
    // The far draw still passes: the near one wrote no depth.
    DrawScreenRect(0, 0, 16, 16, kGreen, 0.7f);
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(Pixel(pixels, 8, 8), kGreen);
}

TEST_F(DeviceTest, WireframeDrawsEdgesOnly) {
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME), D3D_OK);
    ClearTo(kBlack);
    DrawScreenRect(2, 2, 28, 28, kRed);
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    int edge = 0;
    // The top edge lies on a row of pixel centres; it may land on either
    // neighbouring row, but it must be there along its length.
    for (UINT x = 4; x < 26; ++x)
        edge += (Pixel(pixels, x, 1) == kRed || Pixel(pixels, x, 2) == kRed || Pixel(pixels, x, 3) == kRed) ? 1 : 0;
    EXPECT_GT(edge, 18) << Coverage(pixels, kRed);
    EXPECT_EQ(Pixel(pixels, 20, 8), kBlack) << "interior away from the diagonal\n" << Coverage(pixels, kRed);
    EXPECT_EQ(Pixel(pixels, 1, 1), kBlack);

    ASSERT_EQ(device_->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID), D3D_OK);
    DrawScreenRect(2, 2, 28, 28, kGreen);
    EXPECT_EQ(Pixel(ReadTarget(), 20, 8), kGreen);
}

TEST_F(DeviceTest, ViewportPlacesTransformedGeometry) {
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ClearTo(kBlack);
    D3DVIEWPORT9 viewport{16, 0, 16, 16, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&viewport), D3D_OK);
    // A quad filling clip space fills exactly the viewport.
    const WorldVertex quad[4] = {
        {-1, 1, 0.5f, kRed}, {1, 1, 0.5f, kRed}, {-1, -1, 0.5f, kRed}, {1, -1, 0.5f, kRed}};
    ASSERT_EQ(device_->SetFVF(kWorldFvf), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(WorldVertex)), D3D_OK);
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    for (UINT y = 0; y < height_; ++y)
        for (UINT x = 0; x < width_; ++x)
            EXPECT_EQ(Pixel(pixels, x, y), (x >= 16 && y < 16) ? kRed : kBlack) << x << "," << y << "\n"
                                                                               << Coverage(pixels, kRed);
    D3DVIEWPORT9 outside{24, 0, 16, 16, 0.0f, 1.0f};
    EXPECT_EQ(device_->SetViewport(&outside), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace device_test
