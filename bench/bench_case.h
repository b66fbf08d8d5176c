// What one timed batch does: which call, in which variant, on which side.
#pragma once

#include <string>

namespace bench {

// The state calls compared, each with the plain OpenGL work that does the
// same thing.
enum class Kind {
    RenderState,      // SetRenderState(ALPHABLENDENABLE)  | glEnable/glDisable(GL_BLEND)
    Texture,          // SetTexture(0, ...)                | glBindTexture
    StreamSource,     // SetStreamSource(0, ...)           | glBindBuffer + glVertexAttribPointer
    VertexShader,     // SetVertexShader                   | glUseProgram
    PixelShader,      // SetPixelShader                    | glUseProgram
    VertexConstants,  // SetVertexShaderConstantF(0, .., 4)| glUniform4fv(count 4)
};
constexpr Kind kKinds[] = {Kind::RenderState,  Kind::Texture,     Kind::StreamSource,
                           Kind::VertexShader, Kind::PixelShader, Kind::VertexConstants};

enum class Variant {
    ChangeDraw,     // a new value every call, then a one-triangle draw
    RedundantDraw,  // the value already set, then the draw
    ChangeOnly,     // a new value every call, no draw
    RedundantOnly,  // the value already set, no draw
    DrawOnly,       // the draw alone (the kind is ignored)
};

// Human names for the table and the benchmark names.
const char* OurCallName(Kind kind);
const char* GlCallName(Kind kind);
const char* VariantName(Variant variant);

// One side of the comparison: our device or plain OpenGL. Every batch
// leaves the state as it found it (the count is even), so that the
// redundant variants keep setting the value that is really set.
class Side {
public:
    virtual ~Side() = default;
    virtual const char* Name() const = 0;
    // The call this side makes for `kind`.
    virtual const char* CallName(Kind kind) const = 0;
    // Makes the side's context current (outside the timed region).
    virtual void MakeCurrent() = 0;
    // Runs `count` calls (even); returns how many calls reported a failure.
    virtual int Run(Kind kind, Variant variant, int count) = 0;
    // Waits for the rendering queued so far.
    virtual void Finish() = 0;
    // Failures the side noticed after the fact (GL errors); empty if none.
    virtual std::string CheckErrors() = 0;
    // Pixels of the back buffer the triangles have covered since the last clear.
    virtual int CoveredPixels() = 0;
    virtual void Clear() = 0;
};

}  // namespace bench
