#include "gl/sample_counts.h"

#include <algorithm>

#include "gl/back_buffer.h"
#include "gl/gl_errors.h"

namespace ossiant::d3d9::gl {

namespace {

constexpr int kMostSamples = 16;  // D3DMULTISAMPLE_16_SAMPLES

}  // namespace

std::vector<int> ExactSampleCounts(ColorFormat color, DepthFormat depth)
{
    std::vector<int> counts;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int last = std::min(kMostSamples, static_cast<int>(maxSamples));
    for (int samples = 2; samples <= last; ++samples) {
        // A small real framebuffer answers for the driver, depth included.
        BackBuffer probe;
        BackBufferDesc desc;
        desc.width = 4;
        desc.height = 4;
        desc.color = color;
        desc.depth = depth;
        desc.samples = samples;
        if (SUCCEEDED(probe.Create(desc)) && probe.Samples() == samples)
            counts.push_back(samples);
    }
    // A refused probe may leave an error flag; it is an answer, not a fault.
    TakeGlError();
    return counts;
}

}  // namespace ossiant::d3d9::gl
