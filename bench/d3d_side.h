// Our side: a Direct3D 9 device made with no window (it renders offscreen
// on a context of its own), 64 x 64 X8R8G8B8 with D24S8, drawing through
// the IDirect3DDevice9 interface as a module does.
#pragma once

#include <memory>
#include <string>

#include "bench_case.h"
#include "d3d9/d3d9.h"
#include "state/frame_statistics.h"

namespace ossiant::d3d9 {
class Device;
}

namespace bench {

class D3dSide final : public Side {
public:
    // Null with `error` set when the device or an object cannot be made.
    static std::unique_ptr<D3dSide> Create(std::string& error);
    ~D3dSide() override;

    const char* Name() const override { return "ours"; }
    const char* CallName(Kind kind) const override { return OurCallName(kind); }
    void MakeCurrent() override;
    int Run(Kind kind, Variant variant, int count) override;
    void Finish() override;
    std::string CheckErrors() override;
    int CoveredPixels() override;
    void Clear() override;

    // The device's call counters for the frame (no Present is made).
    const ossiant::d3d9::state::FrameStatistics& Statistics() const;

private:
    D3dSide() = default;
    bool Build(std::string& error);
    bool BuildResources(std::string& error);
    HRESULT Change(Kind kind, int which);
    HRESULT Draw() { return device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1); }
    HRESULT Restore();

    IDirect3D9* direct3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    ossiant::d3d9::Device* implementation_ = nullptr;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    IDirect3DVertexShader9* vertexShaders_[2] = {};
    IDirect3DPixelShader9* pixelShaders_[2] = {};
    IDirect3DVertexBuffer9* buffers_[2] = {};
    IDirect3DTexture9* textures_[2] = {};
    IDirect3DSurface9* readback_ = nullptr;
};

}  // namespace bench
