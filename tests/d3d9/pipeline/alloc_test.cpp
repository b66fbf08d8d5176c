// PrepareDraw must not allocate once its programs exist: a counting global
// operator new watches a thousand draws that switch state, shaders,
// textures, streams and constants among values already seen.

#include "../allocation_counter.h"
#include "pipeline_fixture.h"
#include "../shader/token_encoder.h"

using d3d9_test::AllocationCount;

namespace pipeline_test {
namespace {

using namespace shader_test;

using AllocationTest = PipelineTest;

// Warms up with 64 draws so that each program the state pattern can need is built, then replays
// the same 64 states a thousand times and expects the counting operator new to see no allocation
// and the pipeline to hold no extra program. A last draw with a state never used in the loop shows
// that the counter does rise.
TEST_F(AllocationTest, DrawsAfterWarmUpAllocateNothing) {
    // Bit 2 of the loop index picks entry 0 or the null entry, so half the draws unbind the pixel
    // shader.
    IDirect3DPixelShader9* shaders[2] = {
        MakePixelShader(Stream(PsVersion(2, 0)).Op(kMov, {Dst(kColorOut, 0), Src(kConst, 0)}).End()),
        nullptr};
    IDirect3DVertexShader9* vs = MakeVertexShader(Stream(VsVersion(1, 1))
                                                      .Op(kDcl, {DclUsage(D3DDECLUSAGE_POSITION), Dst(kInput, 0)})
                                                      .Op(kDcl, {DclUsage(D3DDECLUSAGE_COLOR), Dst(kInput, 1)})
                                                      .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
                                                      .Op(kMov, {Dst(kAttrOut, 0), Src(kInput, 1)})
                                                      .End());
    const uint32_t texel = 0xFF00FF00u;
    // Both textures hold the same single texel, so switching between them changes only the bound
    // object.
    IDirect3DTexture9* textures[2] = {MakeTexture(D3DFMT_A8R8G8B8, 1, 1, &texel, 4),
                                      MakeTexture(D3DFMT_A8R8G8B8, 1, 1, &texel, 4)};
    D3DLIGHT9 light = state::DefaultLight();
    tracker_->SetLight(0, light);
    tracker_->LightEnable(0, TRUE);
    ScreenQuad(0xFFFF0000u);
    // Taken right after ScreenQuad, the last entry of objects_ is used as that quad's vertex
    // buffer; the same is done after SetStream below.
    IDirect3DVertexBuffer9* screen = static_cast<IDirect3DVertexBuffer9*>(objects_.back());
    Vertices clip;
    // Three position floats plus one colour make 16 bytes, the stride passed to SetStream here and
    // to SetStreamSource in the loop.
    clip.F({-1, 1, 0.5f}).C(~0u).F({1, 1, 0.5f}).C(~0u).F({-1, -1, 0.5f}).C(~0u).F({1, -1, 0.5f}).C(~0u);
    SetStream(0, clip, 16);
    IDirect3DVertexBuffer9* world = static_cast<IDirect3DVertexBuffer9*>(objects_.back());

    // One step of the loop: state switched by `i`.
    auto step = [&](int i) {
        // Each bit of i drives one switch: bit 0 picks screen or clip space, bit 1 the vertex
        // shader, bit 2 the pixel shader and magnification filter, bit 3 the texture, bit 4
        // blending and bit 5 lighting; cull mode takes 1 + i % 3.
        const bool screenSpace = (i & 1) != 0;
        if (screenSpace) {
            tracker_->SetFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
            // XYZRHW plus diffuse is 20 bytes a vertex, XYZ plus diffuse is 16.
            tracker_->SetStreamSource(0, ToObject(screen), 0, 20);
        } else {
            tracker_->SetFvf(D3DFVF_XYZ | D3DFVF_DIFFUSE);
            tracker_->SetStreamSource(0, ToObject(world), 0, 16);
        }
        tracker_->SetVertexShader((i & 2) ? ToObject(vs) : nullptr);
        tracker_->SetPixelShader(shaders[(i >> 2) & 1] ? ToObject(shaders[(i >> 2) & 1]) : nullptr);
        tracker_->SetTexture(0, ToTextureResource(textures[(i >> 3) & 1]));
        tracker_->SetRenderState(D3DRS_CULLMODE, 1 + static_cast<DWORD>(i % 3));
        tracker_->SetRenderState(D3DRS_ALPHABLENDENABLE, (i & 16) != 0);
        tracker_->SetRenderState(D3DRS_LIGHTING, (i & 32) != 0);
        tracker_->SetSamplerState(0, D3DSAMP_MAGFILTER, (i & 4) ? D3DTEXF_LINEAR : D3DTEXF_POINT);
        // Constants, register index, matrix, light colour and viewport width change only in value,
        // which the pipeline must upload without allocating.
        const float c[4] = {static_cast<float>(i & 7) / 7.0f, 0, 0, 1};
        tracker_->SetPixelShaderConstantF(0, c, 1);
        tracker_->SetVertexShaderConstantF(static_cast<UINT>(i & 3), c, 1);
        D3DMATRIX m = state::IdentityMatrix();
        m._11 = 1.0f + static_cast<float>(i & 1);
        tracker_->SetTransform(D3DTS_WORLDMATRIX(0), m);
        light.Diffuse.r = static_cast<float>(i & 1);
        tracker_->SetLight(0, light);
        tracker_->SetViewport(D3DVIEWPORT9{0, 0, static_cast<DWORD>(kSize - (i & 1)), kSize, 0.0f, 1.0f});
        return Draw(D3DPT_TRIANGLESTRIP, 2);
    };
    for (int i = 0; i < 64; ++i) ASSERT_EQ(step(i), S_OK) << "warm-up " << i << ": " << pipeline_.LastProgramError();
    const size_t programs = pipeline_.ProgramCount();
    const long before = AllocationCount();
    // Indexing by i % 64 makes each measured draw repeat the exact state of one warm-up draw, cull
    // mode included, so no new program should be needed.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(step(i % 64), S_OK);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(pipeline_.ProgramCount(), programs);
    // The counter itself works: a new program allocates.
    SetRs(D3DRS_ALPHATESTENABLE, TRUE);
    SetRs(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    ASSERT_EQ(step(0), S_OK);
    EXPECT_GT(AllocationCount() - before, 0);
}

}  // namespace
}  // namespace pipeline_test
