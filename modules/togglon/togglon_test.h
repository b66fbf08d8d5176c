// The state profiler test: one small scene drawn many times per frame,
// each pass first switching the chosen kinds of state (render states,
// vertex shader with its declaration and constants, pixel shader, texture,
// vertex buffer) between two prepared sets. The frame rate over the testing
// time is what it costs.
#pragma once

#include <cstdint>

#include "app/test_object.h"
#include "d3dx9/math.h"
#include "enumeration/enumeration.h"
#include "pass_loop.h"
#include "scene/profiler_scene.h"

namespace togglon {

// The files the test reads, found by the media search.
constexpr const char* kTextureFile = "Togglon.jpg";
constexpr const char* kVertexShaderFiles[2] = {"VertexShader1_PS11_ASM.vsh", "VertexShader2_PS11_ASM.vsh"};
constexpr const char* kPixelShaderFiles[2] = {"PixelShader1_PS11_ASM.psh", "PixelShader2_PS11_ASM.psh"};

// Whether a device with `caps`, created for `processing`, can run
// `shaderProfile`: S_OK, or E_FAIL for too old vertex shaders (profile 1:
// 1.1, profile 2: 2.0), missing hardware transform and lighting (mixed,
// hardware) or a missing pure device (pure hardware).
HRESULT CheckDevice(const D3DCAPS9& caps, ossiant::framework::VertexProcessingType processing, int32_t shaderProfile);

class CTogglonTest : public ossiant::framework::D3DTestObject {
public:
    CTogglonTest();
    ~CTogglonTest() override;

    void DescribeTest(TestAbout& about) override;
    int32_t OwnEntryCount() const override { return 9; }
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
    // The geometry level acts at the next restore (a level outside 0 to 2
    // has no scene: the restore fails with E_FAIL); the switches and the
    // number of changes on every frame (a count of 0 or less draws nothing).
    int32_t geometryLevel = 0;
    int32_t numberOfChanges = 100;
    int32_t changeVertexShaders = 1;
    int32_t changePixelShaders = 1;
    int32_t changeRenderStates = 0;
    int32_t changeTextures = 1;
    int32_t changeVertexBuffers = 1;
    int32_t shaderProfile = 0;
    int32_t compilerProfile = 1;  // reported only

    // The set (0 or 1) the last pass switched to.
    int32_t activeSet = 0;

    // What the last creation and restore made (null / 0 outside a run).
    IDirect3DVertexBuffer9* vertexBuffer(int i) const { return vertexBuffers_[i]; }
    IDirect3DVertexDeclaration9* vertexDeclaration(int i) const { return vertexDeclarations_[i]; }
    IDirect3DVertexShader9* vertexShader(int i) const { return vertexShaders_[i]; }
    IDirect3DPixelShader9* pixelShader(int i) const { return pixelShaders_[i]; }
    IDirect3DTexture9* texture(int i) const { return textures_[i]; }
    uint32_t triangleCount() const { return triangleCount_; }
    float aspect() const { return aspect_; }
    const D3DXMATRIX& worldViewProjectionT() const { return worldViewProjectionT_; }

    // The two sets as the pass loop takes them, and the switches now.
    StateSets stateSets() const;
    PassSwitches passSwitches() const;

private:
    HRESULT CreateShaders();
    HRESULT BuildVertexBuffer(SceneRandom& random, IDirect3DVertexBuffer9** buffer);
    void BindFixedState();
    void DrawOverlay();

    IDirect3DVertexBuffer9* vertexBuffers_[2] = {};
    IDirect3DVertexDeclaration9* vertexDeclarations_[2] = {};
    IDirect3DVertexShader9* vertexShaders_[2] = {};
    IDirect3DPixelShader9* pixelShaders_[2] = {};
    IDirect3DTexture9* textures_[2] = {};
    uint32_t triangleCount_ = 0;
    float aspect_ = 0.0f;
    D3DXMATRIX world_{};
    D3DXMATRIX view_{};
    D3DXMATRIX projection_{};
    D3DXMATRIX worldViewProjectionT_{};
};

}  // namespace togglon
