// Test helper: a headless OpenGL 3.3 core context (surfaceless EGL) that
// uploads one texture with a format table row's GL description and
// swizzle, then reads back what a shader samples from every texel.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "format/format_table.h"
#include "gl/gl_context.h"

namespace ossiant::d3d9::test {

using Rgba = std::array<float, 4>;

class UploadSampler {
public:
    UploadSampler() = default;
    ~UploadSampler();
    UploadSampler(const UploadSampler&) = delete;
    UploadSampler& operator=(const UploadSampler&) = delete;

    // Makes the context, the program and a float framebuffer. An empty
    // string on success, otherwise what failed.
    std::string Create();

    bool HasExtension(const char* name) const;

    // Uploads width x height texels (rows tightly packed; `bytes` is the
    // image size, used for compressed uploads), samples each one with
    // texelFetch through the upload's swizzle into a 32-bit float target
    // and returns them row by row (memory row 0 first). An empty vector
    // and a message in `error` when GL reported an error.
    std::vector<Rgba> Sample(const GlUpload& upload, const void* texels, size_t bytes, int width, int height,
                             std::string& error);

private:
    gl::GlContext context_;
    unsigned int program_ = 0;
    unsigned int vertexArray_ = 0;
    unsigned int target_ = 0;
    unsigned int framebuffer_ = 0;
};

}  // namespace ossiant::d3d9::test
