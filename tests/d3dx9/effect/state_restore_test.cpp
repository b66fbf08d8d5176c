// Begin saves the device states a technique's passes set and End puts them
// back; D3DXFX_DONOTSAVESTATE and D3DXFX_DONOTSAVESHADERSTATE leave them
// as the pass set them.
#include <gtest/gtest.h>

#include "effect_test_support.h"

namespace effect_test {
namespace {

// The effect has two passes. P0 sets render, texture stage, sampler, texture, transform, constant
// and vertex shader states. P1 adds fog, a whole sampler at stage 3 and a pixel shader, so one
// Begin/End touches every kind of state the saving flags split apart. Texture[0] and sTexture both
// name tTexture, so stages 0 and 3 should both end up holding the same texture.
const char kStateEffect[] = R"(
float4x4 mW;
float4 vConstant = { 1, 2, 3, 4 };
texture tTexture;
sampler sTexture = sampler_state { Texture = <tTexture>; AddressU = Mirror; };
technique T {
    pass P0 {
        ZEnable = false;
        CullMode = None;
        Lighting = false;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        ColorOp[0] = Modulate4x;
        MinFilter[1] = Point;
        Texture[0] = <tTexture>;
        WorldTransform[0] = <mW>;
        VertexShaderConstant[2] = <vConstant>;
        VertexShader = asm { vs_1_1
            dcl_position v0
            mov oPos, v0 };
    }
    pass P1 {
        FogEnable = true;
        Sampler[3] = <sTexture>;
        PixelShader = asm { ps_2_0
            mov oC0, c0 };
    }
}
)";

// The states the effect touches, read back from the device.
struct Snapshot {
    // One DWORD per render, texture stage or sampler state the passes write; addressU3 is stage
    // 3's AddressU, which only P1's sampler_state sets, to Mirror.
    DWORD zEnable, cull, lighting, blend, srcBlend, fog, colorOp, minFilter, addressU3;
    // Kept only for pointer comparison; Read drops the references its Get calls took, so a
    // Snapshot owns nothing and needs no cleanup.
    IDirect3DBaseTexture9* texture0;
    IDirect3DBaseTexture9* texture3;
    // World matrix 0, later compared against either effectWorld_ or deviceWorld_.
    D3DMATRIX world;
    IDirect3DVertexShader9* vertexShader;
    IDirect3DPixelShader9* pixelShader;
    // The four floats of vertex shader constant register 2, the register P0 fills from vConstant.
    float constant[4];
};

Snapshot Read(IDirect3DDevice9* device) {
    // Zero-initialised so that every field has a defined value before the Get calls fill it.
    Snapshot s{};
    device->GetRenderState(D3DRS_ZENABLE, &s.zEnable);
    device->GetRenderState(D3DRS_CULLMODE, &s.cull);
    device->GetRenderState(D3DRS_LIGHTING, &s.lighting);
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &s.blend);
    device->GetRenderState(D3DRS_SRCBLEND, &s.srcBlend);
    device->GetRenderState(D3DRS_FOGENABLE, &s.fog);
    device->GetTextureStageState(0, D3DTSS_COLOROP, &s.colorOp);
    device->GetSamplerState(1, D3DSAMP_MINFILTER, &s.minFilter);
    device->GetSamplerState(3, D3DSAMP_ADDRESSU, &s.addressU3);
    device->GetTexture(0, &s.texture0);
    device->GetTexture(3, &s.texture3);
    device->GetTransform(D3DTS_WORLDMATRIX(0), &s.world);
    device->GetVertexShader(&s.vertexShader);
    device->GetPixelShader(&s.pixelShader);
    // Reads exactly one register starting at 2, the same register named by P0's
    // VertexShaderConstant[2].
    device->GetVertexShaderConstantF(2, s.constant, 1);
    // The Get calls add references; the snapshot only compares pointers.
    for (IUnknown* object : {static_cast<IUnknown*>(s.texture0), static_cast<IUnknown*>(s.texture3),
                             static_cast<IUnknown*>(s.vertexShader), static_cast<IUnknown*>(s.pixelShader)})
        if (object != nullptr) object->Release();
    return s;
}

class EffectStateRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.ok());
        std::string errors;
        ASSERT_EQ(CreateEffect(device_.get(), kStateEffect, &effect_, &errors), D3D_OK) << errors;
        // Two differently filled textures, so a pointer comparison tells which one a stage holds.
        effectTexture_ = SolidTexture(device_.get(), 0xFF00FF00u);
        deviceTexture_ = SolidTexture(device_.get(), 0xFFFF0000u);
        ASSERT_NE(effectTexture_, nullptr);
        ASSERT_NE(deviceTexture_, nullptr);
        // The effect's texture and world parameters are set before the device states, so the
        // values a pass applies can be told apart from the device's own.
        ASSERT_EQ(effect_->SetTexture("tTexture", effectTexture_), D3D_OK);
        // A translation by (1, 2, 3) against a scaling by 2: the two world matrices cannot be
        // equal, so comparing a snapshot with either shows which one the device holds.
        D3DXMatrixTranslation(&effectWorld_, 1, 2, 3);
        ASSERT_EQ(effect_->SetMatrix("mW", &effectWorld_), D3D_OK);

        // Device states unlike anything the effect sets.
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        device_->SetRenderState(D3DRS_LIGHTING, TRUE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
        device_->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device_->SetTexture(0, deviceTexture_);
        // Stage 3 starts empty, so after a restoring End it must be null again even though P1
        // bound effectTexture_ there through sTexture.
        device_->SetTexture(3, nullptr);
        D3DXMatrixScaling(&deviceWorld_, 2, 2, 2);
        device_->SetTransform(D3DTS_WORLDMATRIX(0), &deviceWorld_);
        // No shaders are bound at the start, which is what ExpectOriginalShaders checks for.
        device_->SetVertexShader(nullptr);
        device_->SetPixelShader(nullptr);
        // All nines, so they differ from every component of vConstant's 1, 2, 3, 4.
        const float constant[4] = {9, 9, 9, 9};
        device_->SetVertexShaderConstantF(2, constant, 1);
        // Taken last, after every device state has been set, so before_ is the baseline each
        // restore check compares with.
        before_ = Read(device_.get());
    }
    void TearDown() override {
        // The device stops referring to the textures and shaders before the fixture releases its
        // own references to the effect and textures.
        device_->SetTexture(0, nullptr);
        device_->SetTexture(3, nullptr);
        device_->SetVertexShader(nullptr);
        device_->SetPixelShader(nullptr);
        if (effect_ != nullptr) effect_->Release();
        if (effectTexture_ != nullptr) effectTexture_->Release();
        if (deviceTexture_ != nullptr) deviceTexture_->Release();
    }

    // Runs both passes; returns the device states after the second.
    Snapshot RunPasses(DWORD flags) {
        UINT passes = 0;
        EXPECT_EQ(effect_->Begin(&passes, flags), D3D_OK);
        EXPECT_EQ(passes, 2u);
        // Pass 0 is ended before the snapshot; ExpectEffectStates still expects P0's states inside
        // pass 1, so EndPass must leave them in place and only End may restore.
        EXPECT_EQ(effect_->BeginPass(0), D3D_OK);
        EXPECT_EQ(effect_->EndPass(), D3D_OK);
        EXPECT_EQ(effect_->BeginPass(1), D3D_OK);
        // Read inside pass 1, when both passes' states should be on the device.
        const Snapshot inside = Read(device_.get());
        EXPECT_EQ(effect_->EndPass(), D3D_OK);
        // End is where saved states come back, so a Read after RunPasses shows what the flags made
        // End do.
        EXPECT_EQ(effect_->End(), D3D_OK);
        return inside;
    }

    // Covers everything except shaders and constants, which ExpectEffectShaders checks separately
    // because D3DXFX_DONOTSAVESHADERSTATE treats them differently.
    void ExpectEffectStates(const Snapshot& s) {
        EXPECT_EQ(s.zEnable, static_cast<DWORD>(D3DZB_FALSE));
        EXPECT_EQ(s.cull, static_cast<DWORD>(D3DCULL_NONE));
        EXPECT_EQ(s.lighting, static_cast<DWORD>(FALSE));
        EXPECT_EQ(s.blend, static_cast<DWORD>(TRUE));
        EXPECT_EQ(s.srcBlend, static_cast<DWORD>(D3DBLEND_SRCALPHA));
        EXPECT_EQ(s.fog, static_cast<DWORD>(TRUE));
        EXPECT_EQ(s.colorOp, static_cast<DWORD>(D3DTOP_MODULATE4X));
        EXPECT_EQ(s.minFilter, static_cast<DWORD>(D3DTEXF_POINT));
        EXPECT_EQ(s.addressU3, static_cast<DWORD>(D3DTADDRESS_MIRROR));
        EXPECT_EQ(s.texture0, effectTexture_);
        // Stage 3 holds the effect's texture through sTexture's Texture = <tTexture>, not through
        // a Texture[3] assignment.
        EXPECT_EQ(s.texture3, effectTexture_);
        // The snapshot's D3DMATRIX is wrapped as a D3DXMATRIX from its 16 floats so the two
        // matrices can be compared with ==.
        EXPECT_EQ(D3DXMATRIX(&s.world.m[0][0]), effectWorld_);
    }
    void ExpectEffectShaders(const Snapshot& s) {
        // Only non-null is checked, because the shader objects are created by the effect and the
        // fixture has no pointer to compare them with.
        EXPECT_NE(s.vertexShader, nullptr);
        EXPECT_NE(s.pixelShader, nullptr);
        // The first and last components of register 2 must match vConstant's 1 and 4.
        EXPECT_EQ(s.constant[0], 1.0f);
        EXPECT_EQ(s.constant[3], 4.0f);
    }
    // Scalar states are compared with before_; textures and the world matrix are compared with the
    // fixture's own objects.
    void ExpectOriginalStates(const Snapshot& s) {
        EXPECT_EQ(s.zEnable, before_.zEnable);
        EXPECT_EQ(s.cull, before_.cull);
        EXPECT_EQ(s.lighting, before_.lighting);
        EXPECT_EQ(s.blend, before_.blend);
        EXPECT_EQ(s.srcBlend, before_.srcBlend);
        EXPECT_EQ(s.fog, before_.fog);
        EXPECT_EQ(s.colorOp, before_.colorOp);
        EXPECT_EQ(s.minFilter, before_.minFilter);
        EXPECT_EQ(s.addressU3, before_.addressU3);
        EXPECT_EQ(s.texture0, deviceTexture_);
        EXPECT_EQ(s.texture3, nullptr);
        EXPECT_EQ(D3DXMATRIX(&s.world.m[0][0]), deviceWorld_);
    }
    void ExpectOriginalShaders(const Snapshot& s) {
        EXPECT_EQ(s.vertexShader, nullptr);
        EXPECT_EQ(s.pixelShader, nullptr);
        EXPECT_EQ(s.constant[0], 9.0f);
        EXPECT_EQ(s.constant[3], 9.0f);
    }

    d3dx_test::OffscreenDevice device_{16, 16};
    ID3DXEffect* effect_ = nullptr;
    IDirect3DTexture9* effectTexture_ = nullptr;
    IDirect3DTexture9* deviceTexture_ = nullptr;
    D3DXMATRIX effectWorld_;
    D3DXMATRIX deviceWorld_;
    // Filled by SetUp before any test body runs.
    Snapshot before_{};
};

TEST_F(EffectStateRestoreTest, EndRestoresEveryStateThePassesSet) {
    // Flags 0 saves every state, so inside the pass the effect's values show and after End the
    // device's own return.
    const Snapshot inside = RunPasses(0);
    ExpectEffectStates(inside);
    ExpectEffectShaders(inside);
    const Snapshot after = Read(device_.get());
    ExpectOriginalStates(after);
    ExpectOriginalShaders(after);
}

TEST_F(EffectStateRestoreTest, DoNotSaveStateLeavesThePassStates) {
    // The snapshot RunPasses returns is not used; what matters is that the pass states are still
    // on the device after End.
    RunPasses(D3DXFX_DONOTSAVESTATE);
    const Snapshot after = Read(device_.get());
    ExpectEffectStates(after);
    ExpectEffectShaders(after);
}

TEST_F(EffectStateRestoreTest, DoNotSaveShaderStateRestoresAllButShaders) {
    // Shaders and constant register 2 keep the pass values, while every other state returns to
    // before_.
    RunPasses(D3DXFX_DONOTSAVESHADERSTATE);
    const Snapshot after = Read(device_.get());
    ExpectOriginalStates(after);
    ExpectEffectShaders(after);
}

// Only the sampler states of stages 1 and 3 stay as the passes set them; the render state, texture
// stage state, texture 0 and shaders are restored.
TEST_F(EffectStateRestoreTest, DoNotSaveSamplerStateLeavesOnlySamplerStates) {
    RunPasses(D3DXFX_DONOTSAVESAMPLERSTATE);
    const Snapshot after = Read(device_.get());
    EXPECT_EQ(after.minFilter, static_cast<DWORD>(D3DTEXF_POINT));
    EXPECT_EQ(after.addressU3, static_cast<DWORD>(D3DTADDRESS_MIRROR));
    EXPECT_EQ(after.cull, before_.cull);
    EXPECT_EQ(after.colorOp, before_.colorOp);
    EXPECT_EQ(after.texture0, deviceTexture_);
    ExpectOriginalShaders(after);
}

TEST_F(EffectStateRestoreTest, SavingHoldsNoReferencesPastEnd) {
    // The count a fresh AddRef reports, before and after a Begin/End cycle.
    const auto references = [](IUnknown* object) {
        // AddRef returns the new count, so the lambda reports one more than the references held,
        // and the Release puts the count back unchanged.
        const ULONG count = object->AddRef();
        object->Release();
        return count;
    };
    const ULONG effectTexture = references(effectTexture_);
    const ULONG deviceTexture = references(deviceTexture_);
    // Both passes bind effectTexture_, and stage 0's deviceTexture_ is saved and rebound, so a
    // reference kept after End would raise either count.
    RunPasses(0);
    EXPECT_EQ(references(effectTexture_), effectTexture);
    EXPECT_EQ(references(deviceTexture_), deviceTexture);
}

}  // namespace
}  // namespace effect_test
