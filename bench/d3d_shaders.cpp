/*
 * Builds the token words for the device side's shaders using the test encoder's Stream. A zero
 * `which` gives the first variant of each stage, and any nonzero value gives the second.
 */
#include "d3d_shaders.h"

#include "d3d9/vertex_formats.h"
#include "token_encoder.h"

namespace bench {

using namespace shader_test;

std::vector<uint32_t> VertexShaderTokens(int which) {
    // oT0 = v0, or v0.yxzw for the second shader.
    const uint32_t swizzle = which ? Swz(1, 0, 2, 3) : kXYZW;
    return Stream(VsVersion(1, 1))
        .Op(kDcl, {DclUsage(D3DDECLUSAGE_POSITION), Dst(kInput, 0)})
        .Op(kM4x4, {Dst(kRastOut, 0), Src(kInput, 0), Src(kConst, 0)})
        .Op(kMov, {Dst(kTexCrdOut, 0), Src(kInput, 0, swizzle)})
        .End();
}

std::vector<uint32_t> PixelShaderTokens(int which) {
    Stream stream(PsVersion(1, 1));
    stream.Op(kTex, {Dst(kTexture, 0)});
    // The second pixel shader adds the texel to itself, so its output differs while it reads the
    // same texture.
    if (which) stream.Op(kAdd, {Dst(kTemp, 0), Src(kTexture, 0), Src(kTexture, 0)});
    else stream.Op(kMov, {Dst(kTemp, 0), Src(kTexture, 0)});
    return stream.End();
}

}  // namespace bench
