// The measured pass loop on a counting device that forwards to a real one:
// how many state calls and draws each switch costs a pass, with what
// arguments, and which set the loop ends on.
#include <gtest/gtest.h>

#include "counting_device.h"
#include "togglon_test_support.h"

namespace togtest {
namespace {

using togglon::PassSwitches;
using togglon::RunPasses;

using TogglonPassLoopTest = TogglonFixture;

TEST_F(TogglonPassLoopTest, EachSwitchAddsItsStateCallsToEveryPass) {
    test_->settings.testingTime = 100.0f;
    ASSERT_EQ(test_->Create(), 0);
    CountingDevice counting(test_->device());
    const togglon::StateSets sets = test_->stateSets();
    struct Case {
        const char* what;
        PassSwitches switches;
        int stateCalls;  // per pass
        std::map<std::string, int> perPass;
    };
    const Case cases[] = {
        {"all off", {}, 0, {}},
        {"render states", {true, false, false, false, false}, 12, {{"SetRenderState", 12}}},
        {"vertex shaders",
         {false, true, false, false, false},
         4,
         {{"SetVertexDeclaration", 1}, {"SetVertexShader", 1}, {"SetVertexShaderConstantF", 2}}},
        {"pixel shaders", {false, false, true, false, false}, 1, {{"SetPixelShader", 1}}},
        {"textures", {false, false, false, true, false}, 1, {{"SetTexture", 1}}},
        {"vertex buffers", {false, false, false, false, true}, 2, {{"SetStreamSource", 1}, {"SetFVF", 1}}},
        {"all on",
         {true, true, true, true, true},
         20,
         {{"SetRenderState", 12},
          {"SetVertexDeclaration", 1},
          {"SetVertexShader", 1},
          {"SetVertexShaderConstantF", 2},
          {"SetPixelShader", 1},
          {"SetTexture", 1},
          {"SetStreamSource", 1},
          {"SetFVF", 1}}},
    };
    ASSERT_EQ(test_->device()->BeginScene(), D3D_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t passes : {1, 7}) {
            counting.Reset();
            EXPECT_EQ(RunPasses(&counting, sets, c.switches, passes, 0), passes % 2);
            EXPECT_EQ(counting.StateCalls(), c.stateCalls * passes);
            EXPECT_EQ(counting.CallsOf("DrawPrimitive"), passes);
            // Nothing else: no reads, no locks, no other draws.
            EXPECT_EQ(counting.TotalCalls(), (c.stateCalls + 1) * passes);
            for (const auto& [name, count] : c.perPass) EXPECT_EQ(counting.CallsOf(name), count * passes) << name;
        }
    }
    // No passes, no calls; the set stays.
    for (int32_t passes : {0, -3}) {
        counting.Reset();
        EXPECT_EQ(RunPasses(&counting, sets, cases[6].switches, passes, 1), 1);
        EXPECT_EQ(counting.TotalCalls(), 0);
    }
    test_->device()->EndScene();
}

TEST_F(TogglonPassLoopTest, APassSwitchesToTheOtherSetOfEveryKind) {
    test_->settings.testingTime = 100.0f;
    ASSERT_EQ(test_->Create(), 0);
    IDirect3DDevice9* d = test_->device();
    const togglon::StateSets sets = test_->stateSets();
    const PassSwitches all{true, true, true, true, true};
    ASSERT_EQ(d->BeginScene(), D3D_OK);
    for (int32_t from : {0, 1}) {
        SCOPED_TRACE(from);
        const int to = 1 - from;
        ASSERT_EQ(RunPasses(d, sets, all, 1, from), to);
        IDirect3DVertexShader9* vs = nullptr;
        d->GetVertexShader(&vs);
        EXPECT_EQ(vs, sets.vertexShaders[to]);
        if (vs) vs->Release();
        IDirect3DVertexDeclaration9* declaration = nullptr;
        d->GetVertexDeclaration(&declaration);
        // The format set after the declaration defines the input; the
        // runtime reports a declaration of its own for it.
        if (declaration) declaration->Release();
        DWORD fvf = 0;
        d->GetFVF(&fvf);
        EXPECT_EQ(fvf, togglon::kProfilerVertexFvf);
        IDirect3DPixelShader9* ps = nullptr;
        d->GetPixelShader(&ps);
        EXPECT_EQ(ps, sets.pixelShaders[to]);
        if (ps) ps->Release();
        IDirect3DBaseTexture9* texture = nullptr;
        d->GetTexture(0, &texture);
        EXPECT_EQ(texture, sets.textures[to]);
        if (texture) texture->Release();
        IDirect3DVertexBuffer9* stream = nullptr;
        UINT offset = 99, stride = 0;
        d->GetStreamSource(0, &stream, &offset, &stride);
        EXPECT_EQ(stream, sets.vertexBuffers[to]);
        EXPECT_EQ(offset, 0u);
        EXPECT_EQ(stride, 24u);
        if (stream) stream->Release();
        float constants[20] = {};
        d->GetVertexShaderConstantF(0, constants, 1);
        d->GetVertexShaderConstantF(12, constants + 4, 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(constants[i], 1.0f);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(constants[4 + i], sets.worldViewProjectionT[i]) << i;
    }
    d->EndScene();
}

}  // namespace
}  // namespace togtest
