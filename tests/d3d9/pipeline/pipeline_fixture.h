// A headless context, a 16 x 16 back buffer with depth and stencil bound for
// drawing, a device state tracker at Direct3D's defaults, a fake device link
// and a DrawPipeline: tests set state, draw, and read pixels (Direct3D rows).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/buffer_objects.h"
#include "device/device_link.h"
#include "device/pipeline/draw_pipeline.h"
#include "device/shader_objects.h"
#include "device/texture_objects.h"
#include "device/vertex_declaration_object.h"
#include "gl/back_buffer.h"
#include "gl/gl_context.h"
#include "state/state_tracker.h"

namespace pipeline_test {

using namespace ossiant::d3d9;

inline constexpr int kSize = 16;

using Rgba = std::array<int, 4>;

// Vertex bytes written field by field.
class Vertices {
public:
    Vertices& F(float v) { return Put(&v, 4); }
    Vertices& F(std::initializer_list<float> vs) {
        for (float v : vs) F(v);
        return *this;
    }
    Vertices& C(D3DCOLOR c) { return Put(&c, 4); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    Vertices& Put(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

class FakeLink final : public DeviceLink {
public:
    explicit FakeLink(gl::GlContext& context) : context_(context) {}
    IDirect3DDevice9* DeviceInterface() override { return nullptr; }
    void AddDeviceReference() override { ++deviceReferences; }
    void ReleaseDeviceReference() override { --deviceReferences; }
    bool MakeCurrent() override { return context_.MakeCurrent() == S_OK; }
    const gl::GlLimits& Limits() const override { return context_.Limits(); }
    void CountDefaultPoolResource(int delta) override { defaultPool += delta; }

    int deviceReferences = 0;
    int defaultPool = 0;

private:
    gl::GlContext& context_;
};

class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clears colour, depth 1.0 and stencil 0 with every mask open, then
    // tells the pipeline GL changed behind its back.
    void Clear(D3DCOLOR color = 0xFF000000u, float depth = 1.0f, int stencil = 0);

    // A managed vertex buffer holding `data`, bound to `stream`.
    void SetStream(UINT stream, const Vertices& data, UINT stride, UINT offset = 0);
    IDirect3DIndexBuffer9* MakeIndices(const std::vector<uint16_t>& indices);
    // As the device does it: the later of SetFVF and SetVertexDeclaration
    // defines the input, so each clears the other.
    void SetFvf(DWORD fvf) {
        tracker_->SetVertexDeclaration(nullptr);
        tracker_->SetFvf(fvf);
    }
    void SetDecl(IDirect3DVertexDeclaration9* decl) {
        tracker_->SetFvf(0);
        tracker_->SetVertexDeclaration(ToObject(decl));
    }
    void SetRs(D3DRENDERSTATETYPE state, DWORD value) { tracker_->SetRenderState(state, value); }
    void SetSampler(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
        tracker_->SetSamplerState(sampler, type, value);
    }
    void SetStage(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
        tracker_->SetStageState(stage, type, value);
    }

    // Stage 0 passes the vertex colour and alpha through untouched.
    void UseDiffuse() {
        SetStage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        SetStage(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        SetStage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        SetStage(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    }

    // PrepareDraw, then glDrawArrays; S_OK, or the failure of either.
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT count, UINT start = 0);
    HRESULT DrawIndexed(D3DPRIMITIVETYPE type, UINT count, INT baseVertex = 0);

    // Reads the back buffer once and answers from the copy until the next
    // draw or clear.
    Rgba Pixel(int x, int y);
    // Pixels of the whole buffer as a text picture: '#' where the test
    // holds, '.' elsewhere, for readable failures.
    template <class Pred>
    std::string Picture(Pred pred) {
        std::string s;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) s += pred(Pixel(x, y)) ? '#' : '.';
            s += '\n';
        }
        return s;
    }

    // A managed 2D texture with one level, rows given in the format's own
    // bytes (pitch = bytes per row of `texels`), bound to `sampler`.
    IDirect3DTexture9* MakeTexture(D3DFORMAT format, UINT width, UINT height, const void* texels, UINT rowBytes,
                                   DWORD sampler = 0);

    IDirect3DVertexShader9* MakeVertexShader(const std::vector<uint32_t>& words);
    IDirect3DPixelShader9* MakePixelShader(const std::vector<uint32_t>& words);

    // A full-screen pre-transformed quad of one colour as a strip of four
    // (XYZRHW | DIFFUSE), z given.
    void ScreenQuad(D3DCOLOR color, float z = 0.5f, float left = 0.0f, float top = 0.0f, float right = kSize,
                    float bottom = kSize);

    gl::GlContext context_;
    gl::BackBuffer buffer_;
    std::unique_ptr<FakeLink> link_;
    std::unique_ptr<state::StateTracker> tracker_;
    DrawPipeline pipeline_;
    std::vector<IUnknown*> objects_;  // released at tear-down
    std::vector<uint8_t> pixels_;
    bool pixelsValid_ = false;
};

void ExpectRgba(const Rgba& got, const Rgba& want, int tolerance, const std::string& what);

}  // namespace pipeline_test
