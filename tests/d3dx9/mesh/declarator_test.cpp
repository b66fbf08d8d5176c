// FVF codes and declarations turned into one another, and their sizes.
#include <gtest/gtest.h>

#include <vector>

#include "d3dx9/d3dx9.h"

namespace {

// One parameterised case: the FVF code, the elements its declaration must have in order, and the
// vertex size in bytes.
struct FvfCase {
    const char* what;
    DWORD fvf;
    std::vector<D3DVERTEXELEMENT9> elements;  // without the end
    UINT size;
};

// Builds a stream-0 element with the default method; the usage index defaults to 0.
D3DVERTEXELEMENT9 E(WORD offset, BYTE type, BYTE usage, BYTE index = 0) {
    return {0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index};
}

class FvfTest : public ::testing::TestWithParam<FvfCase> {};

TEST_P(FvfTest, GoesToItsDeclarationAndBack) {
    const FvfCase& c = GetParam();
    // Sized so the end marker fits after the elements.
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    ASSERT_EQ(D3DXDeclaratorFromFVF(c.fvf, declaration), D3D_OK);
    // The length counts only the elements before the end marker.
    ASSERT_EQ(D3DXGetDeclLength(declaration), c.elements.size());
    for (size_t i = 0; i < c.elements.size(); ++i) {
        EXPECT_EQ(declaration[i].Stream, 0) << i;
        EXPECT_EQ(declaration[i].Offset, c.elements[i].Offset) << i;
        EXPECT_EQ(declaration[i].Type, c.elements[i].Type) << i;
        EXPECT_EQ(declaration[i].Usage, c.elements[i].Usage) << i;
        EXPECT_EQ(declaration[i].UsageIndex, c.elements[i].UsageIndex) << i;
    }
    // The end marker must follow at once, as stream 0xFF with type UNUSED.
    EXPECT_EQ(declaration[c.elements.size()].Stream, 0xFF);
    EXPECT_EQ(declaration[c.elements.size()].Type, D3DDECLTYPE_UNUSED);
    EXPECT_EQ(D3DXGetFVFVertexSize(c.fvf), c.size);
    // The size taken from the declaration, counting stream 0 only, must agree with the size taken
    // from the FVF.
    EXPECT_EQ(D3DXGetDeclVertexSize(declaration, 0), c.size);
    DWORD back = 0;
    ASSERT_EQ(D3DXFVFFromDeclarator(declaration, &back), D3D_OK);
    // The conversion must be exact in both directions, texture-coordinate sizes included.
    EXPECT_EQ(back, c.fvf);
}

// Each size is the sum of the element sizes. For colours_and_size that is 16 (XYZRHW) + 4 (point
// size) + 4 + 4 (two colours) + 4 (one-float set 0) + 16 (four-float set 1) = 48. In blend_indices
// the fourth beta of XYZB4 becomes the UBYTE4 indices, leaving three weights: 12 + 12 + 4 = 28.
INSTANTIATE_TEST_SUITE_P(
    Codes, FvfTest,
    ::testing::Values(
        FvfCase{"xyz", D3DFVF_XYZ, {E(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION)}, 12},
        FvfCase{"loaded_mesh",
                D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                {E(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION), E(12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
                 E(24, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD)},
                32},
        // The benchmark's layout: set 0 two floats, sets 1 and 2 three.
        FvfCase{"bump_layout",
                0x140312,
                {E(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION), E(12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
                 E(24, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0), E(32, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 1),
                 E(44, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 2)},
                56},
        FvfCase{"colours_and_size",
                D3DFVF_XYZRHW | D3DFVF_PSIZE | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2 |
                    D3DFVF_TEXCOORDSIZE1(0) | D3DFVF_TEXCOORDSIZE4(1),
                {E(0, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT), E(16, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE),
                 E(20, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0), E(24, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1),
                 E(28, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_TEXCOORD, 0), E(32, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_TEXCOORD, 1)},
                48},
        FvfCase{"blend_weights",
                D3DFVF_XYZB3 | D3DFVF_NORMAL,
                {E(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION), E(12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BLENDWEIGHT),
                 E(24, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL)},
                36},
        FvfCase{"blend_indices",
                D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4,
                {E(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION), E(12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BLENDWEIGHT),
                 E(24, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES)},
                28}),
    [](const ::testing::TestParamInfo<FvfCase>& info) { return std::string(info.param.what); });

TEST(DeclaratorTest, RefusesWhatNoFvfDescribes) {
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    EXPECT_EQ(D3DXDeclaratorFromFVF(D3DFVF_XYZB5, declaration), D3DERR_INVALIDCALL);  // five weights, no index
    // With plain XYZ there is no beta for LASTBETA_UBYTE4 to turn into indices.
    EXPECT_EQ(D3DXDeclaratorFromFVF(D3DFVF_XYZ | D3DFVF_LASTBETA_UBYTE4, declaration), D3DERR_INVALIDCALL);
    // A tangent, or a normal out of its place, has no FVF code.
    const D3DVERTEXELEMENT9 withTangent[] = {E(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
                                             E(12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TANGENT), D3DDECL_END()};
    const D3DVERTEXELEMENT9 swapped[] = {E(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
                                         E(12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION), D3DDECL_END()};
    DWORD fvf = 0;
    // Converting to an FVF requires every element to have an FVF code and to sit in the fixed FVF
    // order.
    EXPECT_EQ(D3DXFVFFromDeclarator(withTangent, &fvf), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXFVFFromDeclarator(swapped, &fvf), D3DERR_INVALIDCALL);
    // Vertex size needs no FVF: stream 0 holds 12 + 12 bytes, and stream 1 holds nothing.
    EXPECT_EQ(D3DXGetDeclVertexSize(withTangent, 0), 24u);
    EXPECT_EQ(D3DXGetDeclVertexSize(withTangent, 1), 0u);
    EXPECT_EQ(D3DXGetDeclLength(withTangent), 2u);
}

}  // namespace
