// Fixed-function lighting through the device: the material, the lights and
// the ambient level set by device calls reach the picture.
#include "device_fixture.h"

namespace device_test {
namespace {

struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
};

struct LightCase {
    const char* what;
    bool enabled;
    D3DLIGHTTYPE type;
    D3DVECTOR direction;  // directional lights
    D3DVECTOR position;   // point lights
    D3DCOLOR ambient;
    D3DCOLOR expected;
};

TEST_F(DeviceTest, LightsMaterialAndAmbientShadeTheSurface) {
    // A quad facing the viewer (normal -z; the view looks along +z).
    const LitVertex quad[4] = {{-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1},
                               {-1, -1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}};
    D3DMATERIAL9 material{};
    material.Diffuse = {1.0f, 0.5f, 0.0f, 1.0f};
    material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_EQ(device_->SetMaterial(&material), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(device_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL), D3D_OK);

    const LightCase cases[] = {
        {"head-on directional", true, D3DLIGHT_DIRECTIONAL, {0, 0, 1}, {}, 0, 0xFFFF8000u},
        {"directional from behind", true, D3DLIGHT_DIRECTIONAL, {0, 0, -1}, {}, 0, 0xFF000000u},
        {"ambient only", false, D3DLIGHT_DIRECTIONAL, {0, 0, 1}, {}, 0x00404040u, 0xFF404040u},
        {"ambient adds", true, D3DLIGHT_DIRECTIONAL, {0, 0, 1}, {}, 0x00202020u, 0xFFFFA020u},
        // Lit per vertex: each corner (±1, ±1, 0.5) sees the light at
        // cos = 5.5 / |(1, 1, 5.5)| = 0.9685, and the quad interpolates that.
        {"point light in front", true, D3DLIGHT_POINT, {}, {0, 0, -5}, 0, 0xFFF77B00u},
    };
    for (const LightCase& c : cases) {
        D3DLIGHT9 light{};
        light.Type = c.type;
        light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        light.Direction = c.direction;
        light.Position = c.position;
        light.Range = 100.0f;
        light.Attenuation0 = 1.0f;
        ASSERT_EQ(device_->SetLight(0, &light), D3D_OK);
        ASSERT_EQ(device_->LightEnable(0, c.enabled), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_AMBIENT, c.ambient), D3D_OK);
        ClearTo(0xFF0000FFu);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(LitVertex)), D3D_OK);
        EXPECT_TRUE(ColorNear(Pixel(ReadTarget(), kWidth / 2, kHeight / 2), c.expected, 3)) << c.what;
    }
    BOOL enabled = FALSE;
    ASSERT_EQ(device_->GetLightEnable(0, &enabled), D3D_OK);
    EXPECT_EQ(enabled, TRUE);
    D3DLIGHT9 unset{};
    EXPECT_EQ(device_->GetLight(5, &unset), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, TransformsPlaceTheGeometry) {
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    // A unit quad around the origin, moved right by the world matrix and
    // scaled by the projection: it lands in the right half only.
    D3DMATRIX world{};
    world._11 = world._22 = world._33 = world._44 = 1.0f;
    world._41 = 0.5f;
    D3DMATRIX projection{};
    projection._11 = projection._22 = projection._33 = projection._44 = 1.0f;
    projection._11 = 0.5f;
    ASSERT_EQ(device_->SetTransform(D3DTS_WORLD, &world), D3D_OK);
    ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    const WorldVertex quad[4] = {{-1, 1, 0.5f, 0xFFFF0000u}, {1, 1, 0.5f, 0xFFFF0000u},
                                 {-1, -1, 0.5f, 0xFFFF0000u}, {1, -1, 0.5f, 0xFFFF0000u}};
    ClearTo(0xFF000000u);
    ASSERT_EQ(device_->SetFVF(kWorldFvf), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(WorldVertex)), D3D_OK);
    const auto pixels = ReadTarget();
    ASSERT_FALSE(pixels.empty());
    // x' = (x + 0.5) * 0.5 spans clip -0.25 .. 0.75: pixels 12 .. 27.
    EXPECT_EQ(Pixel(pixels, 11, 16), 0xFF000000u) << Coverage(pixels, 0xFFFF0000u);
    EXPECT_EQ(Pixel(pixels, 12, 16), 0xFFFF0000u) << Coverage(pixels, 0xFFFF0000u);
    EXPECT_EQ(Pixel(pixels, 27, 16), 0xFFFF0000u) << Coverage(pixels, 0xFFFF0000u);
    EXPECT_EQ(Pixel(pixels, 28, 16), 0xFF000000u) << Coverage(pixels, 0xFFFF0000u);

    D3DMATRIX got{};
    ASSERT_EQ(device_->GetTransform(D3DTS_WORLD, &got), D3D_OK);
    EXPECT_EQ(got._41, 0.5f);
    // MultiplyTransform premultiplies: scale(2) * world.
    D3DMATRIX scale{};
    scale._11 = scale._22 = scale._33 = 2.0f;
    scale._44 = 1.0f;
    ASSERT_EQ(device_->MultiplyTransform(D3DTS_WORLD, &scale), D3D_OK);
    ASSERT_EQ(device_->GetTransform(D3DTS_WORLD, &got), D3D_OK);
    EXPECT_EQ(got._11, 2.0f);
    EXPECT_EQ(got._41, 0.5f);
}

}  // namespace
}  // namespace device_test
