// What the pipeline sends and keeps: no GL work for a draw with nothing
// changed, only the changed state otherwise, programs reused and dropped
// with their shaders, and everything re-sent after InvalidateGlState.
#include "pipeline_fixture.h"
#include "../shader/token_encoder.h"

namespace pipeline_test {
namespace {

using namespace shader_test;

using CacheTest = PipelineTest;

// Builds a ps_2_0 program that copies constant c[reg] to colour output 0, so two shaders that
// differ only in `reg` give different colours from the same constants.
std::vector<uint32_t> ColourPs(uint32_t reg) {
    return Stream(PsVersion(2, 0)).Op(kMov, {Dst(kColorOut, 0), Src(kConst, reg)}).End();
}

// The first Draw sends everything. The two PrepareDraw calls after it find GL already matching the
// tracker, so the count must not move. The second call also checks that the first left nothing
// marked dirty.
TEST_F(CacheTest, ADrawWithNothingChangedMakesNoGlCall) {
    ScreenQuad(0xFFFF0000u);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    const uint64_t before = pipeline_.GlCallCount();
    ASSERT_EQ(pipeline_.PrepareDraw(*tracker_, kSize, kSize), S_OK);
    ASSERT_EQ(pipeline_.PrepareDraw(*tracker_, kSize, kSize), S_OK);
    EXPECT_EQ(pipeline_.GlCallCount(), before);
}

// Each case changes one render state on top of all the cases before it, then counts the GL calls
// made by the next PrepareDraw.
TEST_F(CacheTest, OnlyChangedStateReachesGl) {
    ScreenQuad(0xFFFF0000u);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    struct Case {
        D3DRENDERSTATETYPE state;
        DWORD value;
        uint64_t calls;
        const char* what;
    };
    // Order matters here. CW differs from the CCW default only in the face, so it costs 1 call.
    // NONE then turns culling off. Going back to CCW needs culling re-enabled plus the face set,
    // so it costs 2 calls.
    const Case cases[] = {
        {D3DRS_CULLMODE, D3DCULL_CW, 1, "glCullFace"},
        {D3DRS_CULLMODE, D3DCULL_NONE, 1, "glDisable(GL_CULL_FACE)"},
        {D3DRS_CULLMODE, D3DCULL_CCW, 2, "glEnable + glCullFace"},
        {D3DRS_DITHERENABLE, TRUE, 0, "accepted, nothing in GL"},
        {D3DRS_CLIPPING, FALSE, 0, "accepted, nothing in GL"},
        {D3DRS_ZFUNC, D3DCMP_GREATER, 1, "glDepthFunc"},
        {D3DRS_FILLMODE, D3DFILL_WIREFRAME, 1, "glPolygonMode"},
        {D3DRS_TEXTUREFACTOR, 0x12345678u, 1, "one uniform upload"},
    };
    // The cases share one tracker and run in sequence, so a case's expected count holds only after
    // the cases listed before it.
    for (const Case& c : cases) {
        SetRs(c.state, c.value);
        const uint64_t before = pipeline_.GlCallCount();
        ASSERT_EQ(pipeline_.PrepareDraw(*tracker_, kSize, kSize), S_OK) << c.what;
        EXPECT_EQ(pipeline_.GlCallCount() - before, c.calls) << c.what;
    }
}

TEST_F(CacheTest, ProgramsAreReusedForRepeatedState) {
    UseDiffuse();
    ScreenQuad(0xFFFF0000u);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    const size_t programs = pipeline_.ProgramCount();
    // Turning alpha test on gives exactly one new program, so alpha test is part of what selects a
    // program.
    SetRs(D3DRS_ALPHATESTENABLE, TRUE);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    EXPECT_EQ(pipeline_.ProgramCount(), programs + 1);
    // The loop sets alpha test to off, on, off, on. Both variants already exist, so the count must
    // stay at programs + 1.
    for (int i = 0; i < 4; ++i) {
        SetRs(D3DRS_ALPHATESTENABLE, (i & 1) != 0);
        ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    }
    EXPECT_EQ(pipeline_.ProgramCount(), programs + 1);
}

TEST_F(CacheTest, ProgramsGoWithTheirShaders) {
    ScreenQuad(0xFFFFFFFFu);
    const float colours[8] = {1, 0, 0, 1, 0, 1, 0, 1};
    // c0 is red and c1 is green. The first shader reads c0 and the second reads c1, so the colour
    // shows which program ran.
    tracker_->SetPixelShaderConstantF(0, colours, 2);
    IDirect3DPixelShader9* first = nullptr;
    const auto words = ColourPs(0);
    // This shader is created directly rather than through MakePixelShader, so it is not in
    // objects_ and TearDown will not release it a second time.
    ASSERT_EQ(CreatePixelShaderObject(*link_, words.data(), &first), D3D_OK);
    tracker_->SetPixelShader(ToObject(first));
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {255, 0, 0, 255}, 0, "first shader");
    const size_t withFirst = pipeline_.ProgramCount();
    tracker_->SetPixelShader(nullptr);
    // Release must reach zero here, so the shader object is gone before the second one is created.
    EXPECT_EQ(first->Release(), 0u);
    // A new shader may take the old one's address; it must get its own program.
    IDirect3DPixelShader9* second = MakePixelShader(ColourPs(1));
    ASSERT_NE(second, nullptr);
    tracker_->SetPixelShader(ToObject(second));
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {0, 255, 0, 255}, 0, "second shader");
    // The count is unchanged because the first program left with its shader and the second
    // shader's program took its place.
    EXPECT_EQ(pipeline_.ProgramCount(), withFirst) << "the first shader's program was dropped";
}

TEST_F(CacheTest, InvalidatedStateIsSentAgain) {
    UseDiffuse();
    SetRs(D3DRS_ALPHABLENDENABLE, TRUE);
    SetRs(D3DRS_SRCBLEND, D3DBLEND_ONE);
    SetRs(D3DRS_DESTBLEND, D3DBLEND_ONE);
    Clear(0xFF000080u);
    ScreenQuad(0xFF800000u);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    // With ONE + ONE blending, the clear (0, 0, 128) plus the quad (128, 0, 0) gives (128, 0,
    // 128), with a tolerance of 1.
    ExpectRgba(Pixel(8, 8), {128, 0, 128, 255}, 1, "added");
    // Someone else turns blending off and binds another program; the
    // pipeline is told.
    glDisable(GL_BLEND);
    glUseProgram(0);
    glBindVertexArray(0);
    pipeline_.InvalidateGlState();
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    // Blending must be enabled again. Adding (128, 0, 0) to (128, 0, 128) clamps red to 255. Had
    // blending stayed off, the result would be (128, 0, 0).
    ExpectRgba(Pixel(8, 8), {255, 0, 128, 255}, 1, "added again");
}

TEST_F(CacheTest, DirtyConstantsReachTheBoundProgramAfterAProgramSwitch) {
    // Two shaders reading c0; values set while one is bound reach the other.
    IDirect3DPixelShader9* a = MakePixelShader(ColourPs(0));
    const auto bWords = Stream(PsVersion(2, 0))
                            .Op(kAdd, {Dst(kColorOut, 0), Src(kConst, 0), Src(kConst, 1)})
                            .End();
    IDirect3DPixelShader9* b = MakePixelShader(bWords);
    ScreenQuad(0xFFFFFFFFu);
    const float red[4] = {1, 0, 0, 1}, none[4] = {0, 0, 0, 0}, blue[4] = {0, 0, 1, 1};
    // c1 starts at zero, so b first draws c0 alone.
    tracker_->SetPixelShaderConstantF(1, none, 1);
    tracker_->SetPixelShader(ToObject(a));
    tracker_->SetPixelShaderConstantF(0, red, 1);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    tracker_->SetPixelShaderConstantF(0, blue, 1);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {0, 0, 255, 255}, 0, "a after the change");
    tracker_->SetPixelShader(ToObject(b));
    // b has not been drawn before, yet it must receive c0 = blue, which was set while a was bound.
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {0, 0, 255, 255}, 0, "b sees c0 set before it was bound");
    // c1 changes and a is drawn first. b's later draw must still receive the new c1, so a's draw
    // must not count c1 as sent to b. The result is blue + red = (255, 0, 255).
    tracker_->SetPixelShaderConstantF(1, red, 1);
    tracker_->SetPixelShader(ToObject(a));
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    tracker_->SetPixelShader(ToObject(b));
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {255, 0, 255, 255}, 0, "b sees c1 set while a was bound");
}

}  // namespace
}  // namespace pipeline_test
