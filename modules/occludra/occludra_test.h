// The hidden surface removal test: one vertex buffer of seeded, overlapping,
// screen-parallel triangles (scene/scene_generator.h) drawn unsorted, back
// to front or front to back through a fixed-function, vs 1.1 or vs 2.0
// effect, turning slowly about the view axis.
#pragma once

#include <cstdint>

#include "app/test_object.h"
#include "d3dx9/effect.h"
#include "d3dx9/math.h"
#include "enumeration/enumeration.h"

namespace occludra {

// Shading profiles.
constexpr int32_t kFixedColor = 0;
constexpr int32_t kFixedColorTexture = 1;

// Shader profiles.
constexpr int32_t kFixedFunction = 0;
constexpr int32_t kVertexShaders11 = 1;
constexpr int32_t kVertexShaders20 = 2;

// The effect file of a shader profile; null for other values.
const char* EffectFileOf(int32_t shaderProfile);

// Whether a device with `caps`, created for `processing`, can run
// `shaderProfile`: S_OK, or E_FAIL for too old vertex shaders, missing
// hardware transform and lighting (mixed, hardware) or pure device (pure
// hardware), and for a profile without an effect file.
HRESULT CheckDeviceForProfile(const D3DCAPS9& caps, ossiant::framework::VertexProcessingType processing,
                              int32_t shaderProfile);

// The picture's texture file, found by the media search.
constexpr const char* kTextureFile = "HSR.jpg";
constexpr const char* kEffectErrorCaption = " D3DX Effect";

class COccludraTest : public ossiant::framework::D3DTestObject {
public:
    COccludraTest();
    ~COccludraTest() override;

    void DescribeTest(TestAbout& about) override;
    int32_t OwnEntryCount() const override { return 5; }
    void WriteOwnEntries(TestParameter* entries) override;
    void ReadOwnEntries(const TestParameter* entries) override;
    ossiant::framework::CPropertyPageBase* CreateTestPage() override;

    HRESULT CreateSceneObjects() override;
    HRESULT RestoreSceneObjects() override;
    HRESULT Advance() override { return AdvanceRunClock(); }
    HRESULT DrawFrame() override;
    HRESULT InvalidateSceneObjects() override;
    HRESULT DeleteSceneObjects() override;

    // Settings, written by the page and the parameter list as they come.
    // Geometry level and shading profile act at the next build, the shader
    // profile at the next device creation; values outside the page's
    // choices make the run fail there (E_FAIL) rather than build from
    // values that mean nothing.
    int32_t geometryLevel = 1;
    int32_t sortingProfile = 2;
    int32_t shadingProfile = 1;
    int32_t shaderProfile = 1;
    int32_t compilerProfile = 0;  // reported only

    // What the last build made (null / 0 outside a run).
    IDirect3DVertexBuffer9* vertexBuffer() const { return vertexBuffer_; }
    IDirect3DTexture9* texture() const { return texture_; }
    ID3DXEffect* effect() const { return effect_; }
    uint32_t triangleCount() const { return triangleCount_; }
    int32_t texturedFlag() const { return texturedFlag_; }
    float aspect() const { return aspect_; }
    const D3DXMATRIX& worldMatrix() const { return world_; }
    const D3DXMATRIX& viewMatrix() const { return view_; }
    const D3DXMATRIX& projectionMatrix() const { return projection_; }

    // The angle the world is turned by about z, one for the whole module:
    // it carries over from run to run and only a screenshot frame puts it
    // back to 0.
    static float sceneAngle();

private:
    HRESULT BuildScene();
    HRESULT LoadEffect();
    void DrawOverlay();

    IDirect3DVertexBuffer9* vertexBuffer_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
    ID3DXEffect* effect_ = nullptr;
    uint32_t triangleCount_ = 0;
    int32_t texturedFlag_ = 0;
    float aspect_ = 0.0f;
    D3DXMATRIX world_{};
    D3DXMATRIX view_{};
    D3DXMATRIX projection_{};
};

}  // namespace occludra
