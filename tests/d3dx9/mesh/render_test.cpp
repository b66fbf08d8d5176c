// The cube drawn through the runtime's fixed-function pipeline, its
// covered pixels compared with the outline of its projected corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "mesh_test_helpers.h"
#include "offscreen_device.h"
#include "x_text_to_binary.h"

namespace {

using namespace mesh_test;

// Square target, matching the aspect ratio of 1 in the projection.
constexpr UINT kSize = 64;
constexpr D3DCOLOR kBackground = 0xFF000000u;
constexpr D3DCOLOR kCubeColour = 0xFF20C040u;

struct Point {
    float x, y;
};

// Convex hull of points (Andrew's monotone chain), counter-clockwise.
std::vector<Point> Hull(std::vector<Point> points) {
    // Sorted by x, then y, as the monotone chain needs.
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    auto cross = [](const Point& o, const Point& a, const Point& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Point> hull;
    // Pass 0 builds the lower chain over ascending points, pass 1 the upper chain over the
    // reversed list; start keeps one pass from popping the other's points.
    for (int pass = 0; pass < 2; ++pass) {
        const size_t start = hull.size();
        for (const Point& p : points) {
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0) hull.pop_back();
            hull.push_back(p);
        }
        // The last point of each chain is the first of the next, so it is dropped to avoid
        // duplicates.
        hull.pop_back();
        std::reverse(points.begin(), points.end());
    }
    return hull;
}

// Signed distance from p to the hull's outline: positive inside.
float InsideBy(const std::vector<Point>& hull, const Point& p) {
    // Starts far above any real distance so the first edge always lowers it; for a convex hull the
    // minimum over all edges is the distance to the outline.
    float inside = 1e9f;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Point& a = hull[i];
        const Point& b = hull[(i + 1) % hull.size()];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float length = std::sqrt(ex * ex + ey * ey);
        // Cross product of the edge with p minus a, over the edge length: positive when p lies
        // left of a to b, which is inside for a counter-clockwise hull.
        inside = std::min(inside, (ex * (p.y - a.y) - ey * (p.x - a.x)) / length);
    }
    return inside;
}

struct Pose {
    const char* what;
    float yaw, pitch;
};

class CubeRenderTest : public ::testing::TestWithParam<Pose> {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.ok());
        const Pose& pose = GetParam();
        D3DXMATRIX yaw, pitch;
        D3DXMatrixRotationY(&yaw, pose.yaw);
        D3DXMatrixRotationX(&pitch, pose.pitch);
        // Yaw is applied before pitch under D3DX's row-vector convention.
        world_ = yaw * pitch;
        const D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view_, &eye, &at, &up);
        // 45 degree field of view, near plane 1, far plane 100, viewed from 5 units back along z.
        D3DXMatrixPerspectiveFovLH(&projection_, D3DX_PI / 4, 1.0f, 1.0f, 100.0f);
        ASSERT_EQ(device_->SetTransform(D3DTS_WORLD, &world_), D3D_OK);
        ASSERT_EQ(device_->SetTransform(D3DTS_VIEW, &view_), D3D_OK);
        ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection_), D3D_OK);
        // With lighting off and stage 0 selecting the texture factor for colour and alpha, every
        // cube pixel has exactly kCubeColour whatever its normals.
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ZENABLE, TRUE);
        device_->SetRenderState(D3DRS_TEXTUREFACTOR, kCubeColour);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
        device_->SetTexture(0, nullptr);
        // Clears the colour to the background and depth to 1 before each test draws.
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0), D3D_OK);
    }

    // Compares the target with the outline of the cube's corners through
    // the same transforms; pixels within one of the outline may go
    // either way.
    void ExpectSilhouette() {
        // The product of the three matrices the device was given in SetUp, so the outline matches
        // what was drawn.
        const D3DXMATRIX all = world_ * view_ * projection_;
        std::vector<Point> corners;
        for (int i = 0; i < 8; ++i) {
            // Bits 0, 1 and 2 of i choose the sign of x, y and z, giving the eight corners of the
            // box from -1 to 1.
            const D3DXVECTOR3 corner(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
            D3DXVECTOR3 clip;
            D3DXVec3TransformCoord(&clip, &corner, &all);
            // Maps x from -1 to 1 onto 0 to 64 and flips y because pixel rows run downward: clip
            // (0, 0) lands at (32, 32).
            corners.push_back({(clip.x + 1) / 2 * kSize, (1 - clip.y) / 2 * kSize});
        }
        const std::vector<Point> hull = Hull(corners);
        const std::vector<uint32_t> pixels = device_.ReadTarget();
        ASSERT_EQ(pixels.size(), kSize * kSize);
        int covered = 0, wrong = 0;
        std::string first;
        for (UINT y = 0; y < kSize; ++y) {
            for (UINT x = 0; x < kSize; ++x) {
                // Samples at the pixel centre.
                const float inside = InsideBy(hull, {x + 0.5f, y + 0.5f});
                const uint32_t got = pixels[y * kSize + x];
                const bool isCube = d3dx_test::ColorNear(got, kCubeColour, 2);
                covered += isCube;
                // Near the outline either colour will do, but nothing else.
                const bool right = std::fabs(inside) <= 1.0f ? isCube || d3dx_test::ColorNear(got, kBackground, 2)
                                                            : isCube == (inside > 0);
                // Only the first wrong pixel is recorded for the failure message.
                if (!right && wrong++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + " holds " + std::to_string(got);
            }
        }
        EXPECT_EQ(wrong, 0) << "first at " << first;
        EXPECT_GT(covered, 200);  // the cube is there at all
    }

    d3dx_test::OffscreenDevice device_{kSize, kSize};
    D3DXMATRIX world_, view_, projection_;
};

// Loads the fixture and draws subset 0 through the mesh.
TEST_P(CubeRenderTest, TheLoadedMeshDrawsItsSubset) {
    ID3DXMesh* raw = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromX(CubeTextPath().c_str(), D3DXMESH_MANAGED, device_.get(), nullptr, nullptr, nullptr,
                                nullptr, &raw),
              D3D_OK);
    Ref<ID3DXMesh> mesh(raw);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    ASSERT_EQ(mesh->DrawSubset(0), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    ExpectSilhouette();
}

TEST_P(CubeRenderTest, TheBenchmarksDeviceMeshDrawsThroughItsBuffers) {
    ID3DXMesh* raw = nullptr;
    DWORD faces = 0;
    // PrepareBumpMesh loads, optimises, clones to kBumpFVF and computes tangents; faces is the
    // face count it returns.
    ASSERT_EQ(PrepareBumpMesh(device_.get(), CubeTextPath().c_str(), &raw, &faces), D3D_OK);
    Ref<ID3DXMesh> prepared(raw);
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(prepared->GetDeclaration(declaration), D3D_OK);
    // Clones into a managed, write-only vertex buffer with the prepared declaration.
    ASSERT_EQ(prepared->CloneMesh(D3DXMESH_MANAGED | D3DXMESH_VB_WRITEONLY, declaration, device_.get(), &raw), D3D_OK);
    Ref<ID3DXMesh> deviceMesh(raw);
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(deviceMesh->GetVertexBuffer(&vb), D3D_OK);
    ASSERT_EQ(deviceMesh->GetIndexBuffer(&ib), D3D_OK);
    // The stride is the clone's vertex size, matching kBumpFVF.
    ASSERT_EQ(device_->SetStreamSource(0, vb, 0, deviceMesh->GetNumBytesPerVertex()), D3D_OK);
    ASSERT_EQ(device_->SetIndices(ib), D3D_OK);
    // The local references from the getters are dropped once the buffers are bound.
    vb->Release();
    ib->Release();
    ASSERT_EQ(device_->SetFVF(kBumpFVF), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    // One triangle per face, starting at index 0 and covering every vertex.
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, deviceMesh->GetNumVertices(), 0, faces), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    ExpectSilhouette();
    // Unbinds the buffers so the device no longer refers to the mesh's buffers after the test.
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
}

// Each pose's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Poses, CubeRenderTest,
                         ::testing::Values(Pose{"straight_on", 0.0f, 0.0f}, Pose{"turned", 0.5f, 0.35f}),
                         [](const ::testing::TestParamInfo<Pose>& info) { return std::string(info.param.what); });

}  // namespace
