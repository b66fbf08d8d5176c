// Vertex and pixel shader objects: what creation accepts and refuses, and
// GetFunction's size query and copy.
#include "pipeline_fixture.h"
#include "../shader/token_encoder.h"

namespace pipeline_test {
namespace {

using namespace shader_test;

std::vector<uint32_t> SimpleVs() {
    // A vs_1_1 program that declares v0 as position and copies it to rasterizer output 0.
    return Stream(VsVersion(1, 1))
        .Op(kDcl, {DclUsage(D3DDECLUSAGE_POSITION), Dst(kInput, 0)})
        .Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)})
        .End();
}

std::vector<uint32_t> SimplePs() {
    // A ps_2_0 program that writes constant c0 to colour output 0.
    return Stream(PsVersion(2, 0)).Op(kMov, {Dst(kColorOut, 0), Src(kConst, 0)}).End();
}

// Several end tokens after the stream keep a parser that runs on inside
// this buffer.
std::vector<uint32_t> Padded(std::vector<uint32_t> words) {
    // Appends eight end tokens.
    words.insert(words.end(), 8, kEnd);
    return words;
}

using ShaderObjectTest = PipelineTest;

TEST_F(ShaderObjectTest, CreationRefusesBadPrograms) {
    struct Case {
        std::vector<uint32_t> words;
        bool pixel;
        const char* what;
    };
    // Every case must be refused with D3DERR_INVALIDCALL and must leave the out pointer null.
    const Case cases[] = {
        // mov with its source missing: the end token is read where a
        // parameter belongs.
        {Padded(Stream(VsVersion(2, 0)).Raw(kMov | (2u << 24)).Raw(Dst(kRastOut, 0)).End()), false, "truncated"},
        {Padded(Stream(VsVersion(1, 1)).Raw(0x70u).End()), false, "unknown opcode"},
        {Padded(Stream(VsVersion(1, 1)).Op(kMov, {Dst(kTemp, 12), Src(kConst, 0)}).End()), false,
         "temporary r12 in vs_1_1"},
        {Padded(Stream(PsVersion(2, 0)).Op(kMov, {Dst(kColorOut, 0), Src(kConst, 32)}).End()), true,
         "constant c32 in ps_2_0"},
        {Padded(SimplePs()), false, "pixel program as vertex shader"},
        {Padded(SimpleVs()), true, "vertex program as pixel shader"},
        {Padded({0x12345678u}), false, "no version token"},
        // bem is decoded but not translated: refused at creation, not at draw.
        {Padded(Stream(PsVersion(1, 1))
                    .Op(kTex, {Dst(kTexture, 0)})
                    .Op(89, {Dst(kTexture, 1), Src(kTexture, 0)})
                    .Op(kMov, {Dst(kTemp, 0), Src(kTexture, 1)})
                    .End()),
         true, "an instruction the translator lacks"},
    };
    for (const Case& c : cases) {
        if (c.pixel) {
            // The out pointer starts non-null, so the check shows the refusal wrote null rather
            // than leaving it as it was.
            IDirect3DPixelShader9* shader = reinterpret_cast<IDirect3DPixelShader9*>(1);
            EXPECT_EQ(CreatePixelShaderObject(*link_, c.words.data(), &shader), D3DERR_INVALIDCALL) << c.what;
            EXPECT_EQ(shader, nullptr) << c.what;
        } else {
            IDirect3DVertexShader9* shader = reinterpret_cast<IDirect3DVertexShader9*>(1);
            EXPECT_EQ(CreateVertexShaderObject(*link_, c.words.data(), &shader), D3DERR_INVALIDCALL) << c.what;
            EXPECT_EQ(shader, nullptr) << c.what;
        }
    }
    IDirect3DVertexShader9* vs = nullptr;
    // A null token pointer and a null out pointer are each refused.
    EXPECT_EQ(CreateVertexShaderObject(*link_, nullptr, &vs), D3DERR_INVALIDCALL);
    const auto words = SimpleVs();
    EXPECT_EQ(CreateVertexShaderObject(*link_, words.data(), nullptr), D3DERR_INVALIDCALL);
    // Nothing refused keeps a device reference.
    EXPECT_EQ(link_->deviceReferences, 0);
}

TEST_F(ShaderObjectTest, GetFunctionReturnsTheTokensUpToTheEnd) {
    const auto words = Padded(SimpleVs());
    // The expected size counts SimpleVs's words up to and including its own end token. The padding
    // after it is not counted.
    const UINT bytes = static_cast<UINT>(SimpleVs().size() * 4);
    IDirect3DVertexShader9* vs = MakeVertexShader(words);
    ASSERT_NE(vs, nullptr);
    UINT size = 0;
    // A null buffer asks only for the size.
    ASSERT_EQ(vs->GetFunction(nullptr, &size), D3D_OK);
    EXPECT_EQ(size, bytes);
    std::vector<uint32_t> copy(words.size(), 0);
    // A buffer one word short is refused.
    UINT small = bytes - 4;
    EXPECT_EQ(vs->GetFunction(copy.data(), &small), D3DERR_INVALIDCALL);
    // A buffer larger than needed is accepted, and size is set back to the real byte count.
    size = static_cast<UINT>(copy.size() * 4);
    ASSERT_EQ(vs->GetFunction(copy.data(), &size), D3D_OK);
    EXPECT_EQ(size, bytes);
    // Only the first bytes / 4 words are compared. The rest of the copy holds zeros or whatever
    // followed.
    EXPECT_TRUE(std::equal(copy.begin(), copy.begin() + bytes / 4, words.begin()));
    // A null size pointer is refused even with a buffer.
    EXPECT_EQ(vs->GetFunction(copy.data(), nullptr), D3DERR_INVALIDCALL);

    IDirect3DPixelShader9* ps = MakePixelShader(SimplePs());
    ASSERT_NE(ps, nullptr);
    // The same size variable is reused for the pixel shader's query.
    ASSERT_EQ(ps->GetFunction(nullptr, &size), D3D_OK);
    EXPECT_EQ(size, SimplePs().size() * 4);
    // Two objects, two device references; distinct ids.
    EXPECT_EQ(link_->deviceReferences, 2);
    EXPECT_NE(ToObject(vs)->Id(), ToObject(ps)->Id());
}

}  // namespace
}  // namespace pipeline_test
