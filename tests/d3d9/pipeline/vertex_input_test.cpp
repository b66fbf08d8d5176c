// FVF and declaration elements as one input list, and the declaration
// object's validation and GetDeclaration.
#include "pipeline_fixture.h"

namespace pipeline_test {
namespace {

struct Expect {
    uint16_t offset;
    uint8_t type, usage, index;
};

void ExpectElements(const VertexInput& in, const std::vector<Expect>& want, const std::string& what) {
    ASSERT_EQ(in.count, static_cast<int>(want.size())) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        const InputElement& e = in.elements[i];
        EXPECT_EQ(e.stream, 0) << what << " element " << i;
        EXPECT_EQ(e.offset, want[i].offset) << what << " element " << i;
        EXPECT_EQ(e.type, want[i].type) << what << " element " << i;
        EXPECT_EQ(e.usage, want[i].usage) << what << " element " << i;
        EXPECT_EQ(e.usageIndex, want[i].index) << what << " element " << i;
    }
}

TEST(VertexInput, FvfElementsInDocumentedOrder) {
    struct Case {
        DWORD fvf;
        std::vector<Expect> elements;
        bool preTransformed;
    };
    const Case cases[] = {
        // The mesh format: position, normal, sets of 2, 3 and 3 floats.
        {0x140312,
         {{0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
          {12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0},
          {24, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0},
          {32, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 1},
          {44, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 2}},
         false},
        {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
         {{0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
          {12, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
          {16, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0}},
         false},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1,
         {{0, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0},
          {16, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
          {20, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1},
          {24, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0}},
         true},
        {D3DFVF_XYZW | D3DFVF_PSIZE | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE1(0) | D3DFVF_TEXCOORDSIZE4(1),
         {{0, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0},
          {16, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0},
          {20, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_TEXCOORD, 0},
          {24, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_TEXCOORD, 1}},
         false},
        {D3DFVF_XYZB3 | D3DFVF_NORMAL,
         {{0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
          {12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BLENDWEIGHT, 0},
          {24, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0}},
         false},
        // The last beta carries the blend indices.
        {D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4,
         {{0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
          {12, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_BLENDWEIGHT, 0},
          {16, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0}},
         false},
        {D3DFVF_XYZB1 | D3DFVF_LASTBETA_D3DCOLOR,
         {{0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
          {12, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDINDICES, 0}},
         false},
    };
    for (const Case& c : cases) {
        VertexInput in;
        ASSERT_EQ(InputFromFvf(c.fvf, in), S_OK) << std::hex << c.fvf;
        ExpectElements(in, c.elements, "fvf " + std::to_string(c.fvf));
        EXPECT_EQ(in.preTransformed, c.preTransformed) << std::hex << c.fvf;
        EXPECT_EQ(in.streamMask, 1u);
    }
}

TEST(VertexInput, FvfLayoutForFixedFunction) {
    VertexInput in;
    ASSERT_EQ(InputFromFvf(0x140312, in), S_OK);
    EXPECT_TRUE(in.layout.hasNormal);
    EXPECT_FALSE(in.layout.hasDiffuse);
    EXPECT_EQ(in.layout.texCoordCount, 3);
    EXPECT_EQ(in.layout.texCoordSize[0], 2);
    EXPECT_EQ(in.layout.texCoordSize[1], 3);
    EXPECT_EQ(in.layout.texCoordSize[2], 3);
}

TEST(VertexInput, RefusedFvfs) {
    for (DWORD fvf : {DWORD{0}, DWORD{D3DFVF_DIFFUSE}, DWORD{D3DFVF_XYZ | D3DFVF_RESERVED0},
                      DWORD{D3DFVF_XYZ | 0x900u}}) {
        VertexInput in;
        EXPECT_EQ(InputFromFvf(fvf, in), D3DERR_INVALIDCALL) << std::hex << fvf;
    }
}

TEST(VertexInput, GlFormatsOfElementTypes) {
    struct Case {
        BYTE type;
        GLint size;
        GLenum glType;
        GLboolean normalized;
        UINT bytes;
    };
    const Case cases[] = {
        {D3DDECLTYPE_FLOAT1, 1, GL_FLOAT, GL_FALSE, 4},
        {D3DDECLTYPE_FLOAT4, 4, GL_FLOAT, GL_FALSE, 16},
        // BGRA reading turns 0xAARRGGBB's little-endian bytes into r, g, b, a.
        {D3DDECLTYPE_D3DCOLOR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4},
        {D3DDECLTYPE_UBYTE4, 4, GL_UNSIGNED_BYTE, GL_FALSE, 4},
        {D3DDECLTYPE_UBYTE4N, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4},
        {D3DDECLTYPE_SHORT2, 2, GL_SHORT, GL_FALSE, 4},
        {D3DDECLTYPE_SHORT4N, 4, GL_SHORT, GL_TRUE, 8},
        {D3DDECLTYPE_USHORT2N, 2, GL_UNSIGNED_SHORT, GL_TRUE, 4},
        {D3DDECLTYPE_FLOAT16_2, 2, GL_HALF_FLOAT, GL_FALSE, 4},
        {D3DDECLTYPE_FLOAT16_4, 4, GL_HALF_FLOAT, GL_FALSE, 8},
    };
    for (const Case& c : cases) {
        GlAttribFormat f;
        ASSERT_TRUE(GlFormatOf(c.type, f)) << int(c.type);
        EXPECT_EQ(f.size, c.size) << int(c.type);
        EXPECT_EQ(f.type, c.glType) << int(c.type);
        EXPECT_EQ(f.normalized, c.normalized) << int(c.type);
        EXPECT_EQ(DeclTypeSize(c.type), c.bytes) << int(c.type);
    }
    GlAttribFormat f;
    EXPECT_FALSE(GlFormatOf(D3DDECLTYPE_UDEC3, f));
    EXPECT_FALSE(GlFormatOf(D3DDECLTYPE_UNUSED, f));
    EXPECT_EQ(DeclTypeSize(D3DDECLTYPE_UNUSED), 0u);
}

using DeclarationTest = PipelineTest;

TEST_F(DeclarationTest, GetDeclarationCountsTheEndMarker) {
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(CreateVertexDeclarationObject(*link_, elements, &decl), D3D_OK);
    objects_.push_back(decl);
    UINT count = 0;
    ASSERT_EQ(decl->GetDeclaration(nullptr, &count), D3D_OK);
    EXPECT_EQ(count, 4u);
    D3DVERTEXELEMENT9 copy[4] = {};
    ASSERT_EQ(decl->GetDeclaration(copy, &count), D3D_OK);
    EXPECT_EQ(std::memcmp(copy, elements, sizeof elements), 0);
    EXPECT_EQ(decl->GetDeclaration(copy, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(ToObject(decl)->Input().count, 3);
    EXPECT_TRUE(ToObject(decl)->Input().layout.hasDiffuse);
    // One public reference holds one device reference.
    EXPECT_EQ(link_->deviceReferences, 1);
}

TEST_F(DeclarationTest, RefusesBadElementLists) {
    const D3DVERTEXELEMENT9 pos = {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0};
    const D3DVERTEXELEMENT9 end = D3DDECL_END();
    struct Case {
        D3DVERTEXELEMENT9 bad;
        const char* what;
    };
    const Case cases[] = {
        {{0, 12, 18, 0, D3DDECLUSAGE_NORMAL, 0}, "unknown type"},
        {{16, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0}, "stream 16"},
        {{0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, "duplicate usage and index"},
        {{0, 12, D3DDECLTYPE_FLOAT3, 0, 14, 0}, "unknown usage"},
        {{0, 12, D3DDECLTYPE_FLOAT3, 7, D3DDECLUSAGE_NORMAL, 0}, "unknown method"},
        {{0, 13, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0}, "offset off the 4-byte grid"},
    };
    for (const Case& c : cases) {
        const D3DVERTEXELEMENT9 list[] = {pos, c.bad, end};
        IDirect3DVertexDeclaration9* decl = reinterpret_cast<IDirect3DVertexDeclaration9*>(1);
        EXPECT_EQ(CreateVertexDeclarationObject(*link_, list, &decl), D3DERR_INVALIDCALL) << c.what;
        EXPECT_EQ(decl, nullptr) << c.what;
    }
    // The same usage with another index is fine.
    const D3DVERTEXELEMENT9 twoSets[] = {pos,
                                         {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                         {0, 20, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1},
                                         end};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(CreateVertexDeclarationObject(*link_, twoSets, &decl), D3D_OK);
    objects_.push_back(decl);
    EXPECT_EQ(CreateVertexDeclarationObject(*link_, nullptr, &decl), D3DERR_INVALIDCALL);
    EXPECT_EQ(CreateVertexDeclarationObject(*link_, twoSets, nullptr), D3DERR_INVALIDCALL);
    // An empty list (just the end marker) is a declaration of nothing.
    IDirect3DVertexDeclaration9* empty = nullptr;
    ASSERT_EQ(CreateVertexDeclarationObject(*link_, &end, &empty), D3D_OK);
    objects_.push_back(empty);
    UINT count = 0;
    ASSERT_EQ(empty->GetDeclaration(nullptr, &count), D3D_OK);
    EXPECT_EQ(count, 1u);
}

TEST_F(DeclarationTest, TheLaterOfFvfAndDeclarationDefinesTheInput) {
    // A declaration reading colour from offset 16 of a 20-byte vertex, and
    // an FVF reading it from offset 16 too but as XYZRHW: both draw; what
    // matters is that each set replaces the other.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0}, D3DDECL_END()};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(CreateVertexDeclarationObject(*link_, elements, &decl), D3D_OK);
    objects_.push_back(decl);
    UseDiffuse();
    ScreenQuad(0xFF00FF00u);  // sets the FVF with diffuse
    SetDecl(decl);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    // No colour element: diffuse is opaque white.
    ExpectRgba(Pixel(8, 8), {255, 255, 255, 255}, 0, "declaration without colour");
    SetFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP, 2), S_OK);
    ExpectRgba(Pixel(8, 8), {0, 255, 0, 255}, 0, "FVF with colour");
}

}  // namespace
}  // namespace pipeline_test
