// Techniques and passes: lookup, descriptions, selection, validation and
// the order Begin / BeginPass / EndPass / End must be called in.
#include <gtest/gtest.h>

#include "effect_test_support.h"

namespace effect_test {
namespace {

// Three techniques in source order, at indices 0, 1 and 2. TFirst has two named passes; P0 takes
// CullMode from the int parameter cull and its shader from the variable vs. TSecond has one
// unnamed pass, and the third technique is itself unnamed with a pass named Only.
const char kTechniqueEffect[] = R"(
int cull = 1;
VertexShader vs = asm { vs_1_1
    dcl_position v0
    mov oPos, v0 };
technique TFirst {
    pass P0 { CullMode = <cull>; VertexShader = <vs>; }
    pass P1 { ZEnable = false; PixelShader = asm { ps_2_0
        mov oC0, c0 }; }
}
technique TSecond { pass { FillMode = Solid; } }
technique { pass Only { } }
)";

class EffectTechniqueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.ok());
        std::string errors;
        // The compiler messages are printed only when creation fails.
        ASSERT_EQ(CreateEffect(device_.get(), kTechniqueEffect, &effect_, &errors), D3D_OK) << errors;
    }
    void TearDown() override {
        if (effect_ != nullptr) effect_->Release();
    }
    d3dx_test::OffscreenDevice device_{16, 16};
    ID3DXEffect* effect_ = nullptr;
};

TEST_F(EffectTechniqueTest, TechniquesAndPassesByIndexAndName) {
    D3DXHANDLE first = effect_->GetTechnique(0);
    ASSERT_NE(first, nullptr);
    // EXPECT_STREQ reads the handle as a C string, so the handle returned by index must read as
    // the technique's name.
    EXPECT_STREQ(first, "TFirst");
    EXPECT_EQ(effect_->GetTechniqueByName("TFirst"), first);
    // Name lookup is case-sensitive.
    EXPECT_EQ(effect_->GetTechniqueByName("tfirst"), nullptr);
    // Only indices 0 to 2 exist.
    EXPECT_EQ(effect_->GetTechnique(3), nullptr);
    D3DXHANDLE unnamed = effect_->GetTechnique(2);
    ASSERT_NE(unnamed, nullptr);
    // An unnamed technique still has its own handle, distinct from its neighbour's.
    EXPECT_NE(unnamed, effect_->GetTechnique(1));

    D3DXTECHNIQUE_DESC t{};
    ASSERT_EQ(effect_->GetTechniqueDesc(first, &t), D3D_OK);
    EXPECT_STREQ(t.Name, "TFirst");
    EXPECT_EQ(t.Passes, 2u);
    ASSERT_EQ(effect_->GetTechniqueDesc(unnamed, &t), D3D_OK);
    // An unnamed technique reports a null Name, not an empty string.
    EXPECT_EQ(t.Name, nullptr);
    // A name string is accepted where a handle is expected, and an unknown name fails rather than
    // returning an empty description.
    EXPECT_EQ(effect_->GetTechniqueDesc("Missing", &t), D3DERR_INVALIDCALL);

    D3DXHANDLE p1 = effect_->GetPass(first, 1);
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(effect_->GetPassByName(first, "P1"), p1);
    // Both the technique and the pass may be given by name.
    EXPECT_EQ(effect_->GetPassByName("TFirst", "P0"), effect_->GetPass(first, 0));
    EXPECT_EQ(effect_->GetPass(first, 2), nullptr);
    // Only belongs to the unnamed technique, so the pass lookup is confined to the technique it is
    // given.
    EXPECT_EQ(effect_->GetPassByName(first, "Only"), nullptr);
    EXPECT_NE(effect_->GetPass(unnamed, 0), nullptr);
    EXPECT_NE(effect_->GetPass(effect_->GetTechnique(1), 0), nullptr);

    D3DXPASS_DESC p{};
    ASSERT_EQ(effect_->GetPassDesc(effect_->GetPass(first, 0), &p), D3D_OK);
    EXPECT_STREQ(p.Name, "P0");
    ASSERT_NE(p.pVertexShaderFunction, nullptr);
    // The first DWORD of each shader function is its version token: 0xFFFE0101 for the vs_1_1 in
    // P0 and 0xFFFF0200 for the ps_2_0 in P1. P0 sets no pixel shader, so that pointer is null.
    EXPECT_EQ(p.pVertexShaderFunction[0], 0xFFFE0101u);
    EXPECT_EQ(p.pPixelShaderFunction, nullptr);
    ASSERT_EQ(effect_->GetPassDesc(p1, &p), D3D_OK);
    ASSERT_NE(p.pPixelShaderFunction, nullptr);
    EXPECT_EQ(p.pPixelShaderFunction[0], 0xFFFF0200u);
    EXPECT_EQ(effect_->GetPassDesc(first, &p), D3DERR_INVALIDCALL) << "a technique is not a pass";
}

TEST_F(EffectTechniqueTest, SelectionAndValidation) {
    // Before any SetTechnique call, the current technique is the one at index 0.
    EXPECT_EQ(effect_->GetCurrentTechnique(), effect_->GetTechnique(0));
    ASSERT_EQ(effect_->SetTechnique("TSecond"), D3D_OK);
    EXPECT_EQ(effect_->GetCurrentTechnique(), effect_->GetTechnique(1));
    // Selection works by handle as well as by name.
    ASSERT_EQ(effect_->SetTechnique(effect_->GetTechnique(2)), D3D_OK);
    EXPECT_EQ(effect_->GetCurrentTechnique(), effect_->GetTechnique(2));
    EXPECT_EQ(effect_->SetTechnique("Missing"), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->SetTechnique(nullptr), D3DERR_INVALIDCALL);
    // The two failed calls leave the last successful selection in place.
    EXPECT_EQ(effect_->GetCurrentTechnique(), effect_->GetTechnique(2));

    EXPECT_EQ(effect_->ValidateTechnique("TFirst"), D3D_OK);
    EXPECT_EQ(effect_->ValidateTechnique("Missing"), D3DERR_INVALIDCALL);
    D3DXHANDLE next = nullptr;
    // A null start begins the search at the first technique.
    ASSERT_EQ(effect_->FindNextValidTechnique(nullptr, &next), D3D_OK);
    EXPECT_EQ(next, effect_->GetTechnique(0));
    // The same variable serves as input and output, moving the search one technique on.
    ASSERT_EQ(effect_->FindNextValidTechnique(next, &next), D3D_OK);
    EXPECT_EQ(next, effect_->GetTechnique(1));
    // From the last technique there is none left, so the result is S_FALSE with a null handle, not
    // an error.
    ASSERT_EQ(effect_->FindNextValidTechnique(effect_->GetTechnique(2), &next), S_FALSE);
    EXPECT_EQ(next, nullptr);
}

TEST_F(EffectTechniqueTest, CallsOutOfOrderAreRefused) {
    UINT passes = 0;
    // Before Begin, every pass-level call is refused, the older Pass as well as BeginPass.
    EXPECT_EQ(effect_->Pass(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->BeginPass(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->CommitChanges(), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->EndPass(), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->End(), D3DERR_INVALIDCALL);

    ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(passes, 2u);
    // Begin cannot nest, and the technique cannot be changed while one is running.
    EXPECT_EQ(effect_->Begin(&passes, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->SetTechnique("TSecond"), D3DERR_INVALIDCALL);
    // Index 2 is one past TFirst's two passes.
    EXPECT_EQ(effect_->Pass(2), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->BeginPass(2), D3DERR_INVALIDCALL);
    // CommitChanges needs an open pass, not just an open technique.
    EXPECT_EQ(effect_->CommitChanges(), D3DERR_INVALIDCALL) << "no pass applied yet";
    ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
    // While pass 0 is open, neither BeginPass nor Pass may start another pass; EndPass must come
    // first.
    EXPECT_EQ(effect_->BeginPass(1), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->Pass(1), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->CommitChanges(), D3D_OK);
    EXPECT_EQ(effect_->EndPass(), D3D_OK);
    // A second EndPass or End, after its pair has already closed, is refused.
    EXPECT_EQ(effect_->EndPass(), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect_->End(), D3D_OK);
    EXPECT_EQ(effect_->End(), D3DERR_INVALIDCALL);
}

TEST_F(EffectTechniqueTest, CommitChangesReappliesParameterStates) {
    UINT passes = 0;
    ASSERT_EQ(effect_->Begin(&passes, D3DXFX_DONOTSAVESTATE), D3D_OK);
    ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
    DWORD cull = 0;
    device_->GetRenderState(D3DRS_CULLMODE, &cull);
    // cull starts at 1, which is D3DCULL_NONE, so P0 set NONE.
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_NONE));
    ASSERT_EQ(effect_->SetInt("cull", D3DCULL_CW), D3D_OK);
    device_->GetRenderState(D3DRS_CULLMODE, &cull);
    // SetInt inside a pass changes only the parameter; the device keeps NONE until CommitChanges
    // applies the changed value.
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_NONE)) << "values wait for CommitChanges";
    ASSERT_EQ(effect_->CommitChanges(), D3D_OK);
    device_->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_CW));
    EXPECT_EQ(effect_->EndPass(), D3D_OK);
    EXPECT_EQ(effect_->End(), D3D_OK);
}

TEST_F(EffectTechniqueTest, LostAndResetDeviceKeepTheEffectUsable) {
    // The device is lost and reset while no Begin is open, and a full Begin/BeginPass/EndPass/End
    // cycle must still work afterwards.
    EXPECT_EQ(effect_->OnLostDevice(), D3D_OK);
    EXPECT_EQ(effect_->OnResetDevice(), D3D_OK);
    UINT passes = 0;
    ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(effect_->BeginPass(0), D3D_OK);
    EXPECT_EQ(effect_->EndPass(), D3D_OK);
    EXPECT_EQ(effect_->End(), D3D_OK);
}

}  // namespace
}  // namespace effect_test
