// Vertex lighting (material, global ambient, a directional and a point
// light) and fog (vertex and table, linear / exp / exp2).
#include <cmath>

#include <gtest/gtest.h>

#include "fixed_draw.h"

namespace fixed_test {
namespace {

// Untransformed full-screen square at depth z facing the viewer (normal
// -z: Direct3D's camera looks down +z), vertex colour green.
std::vector<float> Square(float z) {
    std::vector<float> v;
    for (float y : {-1.0f, 1.0f}) {
        for (float x : {-1.0f, 1.0f}) v.insert(v.end(), {x, y, z, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f});
    }
    return v;
}

FixedFunctionInputs LitInputs(bool lighting) {
    FixedFunctionInputs in = DefaultInputs();
    in.layout.hasNormal = true;
    in.layout.hasDiffuse = true;
    in.renderStates[D3DRS_LIGHTING] = lighting ? TRUE : FALSE;
    in.stageStates[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
    in.stageStates[0][D3DTSS_COLORARG1] = D3DTA_DIFFUSE;
    in.stageStates[0][D3DTSS_ALPHAARG1] = D3DTA_DIFFUSE;
    in.lights[0] = {true, D3DLIGHT_DIRECTIONAL};
    return in;
}

using LightingTest = FixedDraw;

TEST_F(LightingTest, DirectionalLightWithMaterial) {
    struct Case {
        const char* name;
        bool lighting;
        bool colorVertex;
        D3DVECTOR direction;
        Rgba want;
    };
    // Material diffuse (1, 0.5, 0.25, 0.75), ambient 0.2, global ambient
    // 0x40 grey, light diffuse 0.8: colour = 0.2 * 0.251 + Md * 0.8 * N.L.
    const float s = std::sqrt(3.0f) / 2.0f;
    const Case cases[] = {
        {"lighting off: vertex colour", false, false, {0, 0, 1}, {0, 255, 0, 255}},
        {"N.L = 1", true, false, {0, 0, 1}, {217, 115, 64, 191}},
        {"N.L = 0.5", true, false, {s, 0, 0.5f}, {115, 64, 38, 191}},
        {"light from behind: ambient only", true, false, {0, 0, -1}, {13, 13, 13, 191}},
        // COLORVERTEX with the default source: diffuse from the vertex.
        {"N.L = 1, vertex colour as material", true, true, {0, 0, 1}, {13, 217, 13, 255}},
    };
    for (const Case& c : cases) {
        FixedFunctionInputs in = LitInputs(c.lighting);
        in.renderStates[D3DRS_COLORVERTEX] = c.colorVertex ? TRUE : FALSE;
        FixedFunctionParams p = Params();
        p.material.Diffuse = {1.0f, 0.5f, 0.25f, 0.75f};
        p.material.Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
        p.ambient = 0x00404040u;
        p.lights[0].Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
        p.lights[0].Direction = c.direction;
        ASSERT_EQ(Draw(in, p, Square(0.5f), 4), S_OK);
        ExpectRgba(Pixel(4, 4), c.want, 2, c.name);
    }
}

TEST_F(LightingTest, PointLightAttenuatesWithDistanceAndStopsAtRange) {
    struct Case {
        const char* name;
        float a0, a1, a2, range;
        Rgba want;
    };
    // Light 2 units in front of the square's centre. Lighting is per
    // vertex: every corner is d = sqrt(6) away with N.L = 2 / sqrt(6), so
    // the whole square gets the corners' colour. Material and light white.
    const Case cases[] = {
        {"constant", 1, 0, 0, 100, {208, 208, 208, 255}},
        {"linear: 1 / (1 + d)", 1, 1, 0, 100, {60, 60, 60, 255}},
        {"quadratic: 1 / d^2", 0, 0, 1, 100, {35, 35, 35, 255}},
        // The centre is in range, the vertices are not.
        {"out of range", 1, 0, 0, 2.2f, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        FixedFunctionInputs in = LitInputs(true);
        in.renderStates[D3DRS_COLORVERTEX] = FALSE;
        in.lights[0] = {true, D3DLIGHT_POINT};
        FixedFunctionParams p = Params();
        p.material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        p.lights[0].Type = D3DLIGHT_POINT;
        p.lights[0].Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        p.lights[0].Position = {0.0f, 0.0f, -1.5f};
        p.lights[0].Attenuation0 = c.a0;
        p.lights[0].Attenuation1 = c.a1;
        p.lights[0].Attenuation2 = c.a2;
        p.lights[0].Range = c.range;
        ASSERT_EQ(Draw(in, p, Square(0.5f), 4), S_OK);
        ExpectRgba(Pixel(4, 4), c.want, 2, c.name);
    }
}

TEST_F(LightingTest, SpotLightCones) {
    struct Case {
        const char* name;
        float thetaDegrees, phiDegrees, falloff;
        Rgba want;
    };
    // The spot light sits where the point light did, aimed at the square:
    // each corner is 35.3 degrees off its axis (rho = 0.8165), lit 208
    // without the spot factor.
    const Case cases[] = {
        {"inside the inner cone", 90, 120, 1, {208, 208, 208, 255}},
        {"outside the outer cone", 20, 60, 1, {0, 0, 0, 255}},
        // (rho - cos 50) / (cos 20 - cos 50) = 0.585, raised to the falloff.
        {"between the cones, falloff 1", 40, 100, 1, {122, 122, 122, 255}},
        {"between the cones, falloff 2", 40, 100, 2, {71, 71, 71, 255}},
    };
    const float radians = 3.14159265f / 180.0f;
    for (const Case& c : cases) {
        FixedFunctionInputs in = LitInputs(true);
        in.renderStates[D3DRS_COLORVERTEX] = FALSE;
        in.lights[0] = {true, D3DLIGHT_SPOT};
        FixedFunctionParams p = Params();
        p.material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        D3DLIGHT9& light = p.lights[0];
        light.Type = D3DLIGHT_SPOT;
        light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        light.Position = {0.0f, 0.0f, -1.5f};
        light.Direction = {0.0f, 0.0f, 1.0f};
        light.Range = 100.0f;
        light.Attenuation0 = 1.0f;
        light.Theta = c.thetaDegrees * radians;
        light.Phi = c.phiDegrees * radians;
        light.Falloff = c.falloff;
        ASSERT_EQ(Draw(in, p, Square(0.5f), 4), S_OK);
        ExpectRgba(Pixel(4, 4), c.want, 2, c.name);
    }
}

TEST_F(LightingTest, SpecularUsesTheHalfwayVector) {
    struct Case {
        const char* name;
        bool specularEnable;
        bool localViewer;
        Rgba want;
    };
    // Light straight along +z, material specular (0.5, 0.25, 0), power 4,
    // no diffuse. Orthogonal viewer: H = N, N.H = 1. Local viewer: at the
    // corners H leans toward the eye, N.H = 0.8165, ^4 = 0.444.
    const Case cases[] = {
        {"specular off", false, true, {0, 0, 0, 255}},
        {"orthogonal viewer", true, false, {128, 64, 0, 255}},
        {"local viewer", true, true, {57, 28, 0, 255}},
    };
    for (const Case& c : cases) {
        FixedFunctionInputs in = LitInputs(true);
        in.renderStates[D3DRS_COLORVERTEX] = FALSE;
        in.renderStates[D3DRS_SPECULARENABLE] = c.specularEnable ? TRUE : FALSE;
        in.renderStates[D3DRS_LOCALVIEWER] = c.localViewer ? TRUE : FALSE;
        FixedFunctionParams p = Params();
        p.material.Diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
        p.material.Specular = {0.5f, 0.25f, 0.0f, 1.0f};
        p.material.Power = 4.0f;
        p.lights[0].Diffuse = {0.0f, 0.0f, 0.0f, 0.0f};
        p.lights[0].Specular = {1.0f, 1.0f, 1.0f, 1.0f};
        p.lights[0].Direction = {0.0f, 0.0f, 1.0f};
        ASSERT_EQ(Draw(in, p, Square(0.5f), 4), S_OK);
        ExpectRgba(Pixel(4, 4), c.want, 2, c.name);
    }
}

TEST_F(LightingTest, FlatShadingTakesTheFirstVertexColour) {
    FixedFunctionInputs in = LitInputs(false);
    in.renderStates[D3DRS_SHADEMODE] = D3DSHADE_FLAT;
    // Direct3D's first vertex provokes; the device selects this.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    std::vector<float> v = Square(0.5f);
    // Vertex 0 red, the others green: the first triangle is all red.
    v[6] = 1.0f;
    v[7] = 0.0f;
    ASSERT_EQ(Draw(in, Params(), v, 4), S_OK);
    // The strip's first triangle holds vertices 0, 1, 2: (-1,-1), (1,-1),
    // (-1, 1); pixel (1, 6) lies in it, near Direct3D's bottom-left.
    ExpectRgba(Pixel(1, 6), {255, 0, 0, 255}, 0, "first triangle");
    ExpectRgba(Pixel(6, 1), {0, 255, 0, 255}, 0, "second triangle");
    glProvokingVertex(GL_LAST_VERTEX_CONVENTION);
}

using FogTest = FixedDraw;

TEST_F(FogTest, FogFactorAtTwoDepths) {
    struct Case {
        const char* name;
        DWORD tableMode;
        DWORD vertexMode;
        float z;
        int grey;
    };
    // Black geometry, white fog, start 0, end 1, density 1, identity
    // matrices (eye depth = z): the pixel is 1 - f.
    const Case cases[] = {
        {"vertex linear near", D3DFOG_NONE, D3DFOG_LINEAR, 0.25f, 64},
        {"vertex linear far", D3DFOG_NONE, D3DFOG_LINEAR, 0.75f, 191},
        {"table linear near", D3DFOG_LINEAR, D3DFOG_NONE, 0.25f, 64},
        {"table linear far", D3DFOG_LINEAR, D3DFOG_NONE, 0.75f, 191},
        {"table exp", D3DFOG_EXP, D3DFOG_NONE, 0.5f, 100},
        {"vertex exp2", D3DFOG_NONE, D3DFOG_EXP2, 0.5f, 56},
        {"both modes none: no fog", D3DFOG_NONE, D3DFOG_NONE, 0.5f, 0},
    };
    for (const Case& c : cases) {
        FixedFunctionInputs in = LitInputs(false);
        in.renderStates[D3DRS_FOGENABLE] = TRUE;
        in.renderStates[D3DRS_FOGTABLEMODE] = c.tableMode;
        in.renderStates[D3DRS_FOGVERTEXMODE] = c.vertexMode;
        in.stageStates[0][D3DTSS_COLORARG1] = D3DTA_TFACTOR;
        FixedFunctionParams p = Params();
        p.textureFactor = 0xFF000000u;
        p.fogColor = 0xFFFFFFFFu;
        p.fogStart = 0.0f;
        p.fogEnd = 1.0f;
        p.fogDensity = 1.0f;
        ASSERT_EQ(Draw(in, p, Square(c.z), 4), S_OK);
        ExpectRgba(Pixel(2, 6), {c.grey, c.grey, c.grey, 255}, 2, c.name);
    }
}

}  // namespace
}  // namespace fixed_test
