/*
 * Maps each Kind to the call its side makes and each Variant to a short label. These strings name
 * the results, so names within one side must differ.
 */
#include "bench_case.h"

namespace bench {

const char* OurCallName(Kind kind) {
    switch (kind) {
        case Kind::RenderState: return "SetRenderState";
        case Kind::Texture: return "SetTexture";
        case Kind::StreamSource: return "SetStreamSource";
        case Kind::VertexShader: return "SetVertexShader";
        case Kind::PixelShader: return "SetPixelShader";
        case Kind::VertexConstants: return "SetVertexShaderConstantF";
    }
    // Reached only for a value outside the enumerators, such as one produced by a cast.
    return "?";
}

const char* GlCallName(Kind kind) {
    switch (kind) {
        case Kind::RenderState: return "glEnable/glDisable";
        case Kind::Texture: return "glBindTexture";
        // One name covers both GL calls that together replace a single stream source change.
        case Kind::StreamSource: return "glBindBuffer+glVertexAttribPointer";
        // Names must differ: they key the results.
        case Kind::VertexShader: return "glUseProgram(other vs)";
        case Kind::PixelShader: return "glUseProgram(other fs)";
        case Kind::VertexConstants: return "glUniform4fv";
    }
    return "?";
}

const char* VariantName(Variant variant) {
    switch (variant) {
        case Variant::ChangeDraw: return "change+draw";
        case Variant::RedundantDraw: return "redundant+draw";
        case Variant::ChangeOnly: return "change";
        case Variant::RedundantOnly: return "redundant";
        case Variant::DrawOnly: return "draw";
    }
    return "?";
}

}  // namespace bench
