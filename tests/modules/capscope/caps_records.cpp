#include "caps_records.h"

#include <cstdio>

namespace capstest {

using ossiant::framework::AdapterInfo;
using ossiant::framework::DeviceInfo;

D3DCAPS9 ZeroCaps() { return D3DCAPS9{}; }

D3DCAPS9 RichCaps() {
    D3DCAPS9 caps{};
    caps.DevCaps = 0x80000 | 0x10000 | 0x100000 | 0x1000000 | 0x400000 | 0x200000;
    caps.DevCaps2 = 0x8 | 0x2;  // adaptive N-patches, displacement maps; RT patches not adaptive
    caps.MaxActiveLights = 0xFFFFFFFF;
    caps.MaxPrimitiveCount = 0xFFFFF;
    caps.MaxVertexIndex = 0xFFFFFF;
    caps.MaxStreams = 16;
    caps.MaxVertexBlendMatrices = 4;
    caps.MaxVertexBlendMatrixIndex = 255;
    caps.MaxPointSize = 64.0f;
    caps.MaxUserClipPlanes = 6;
    caps.CursorCaps = 0x1;
    caps.RasterCaps = 0x4000000 | 0x8000 | 0x40000 | 0x1000000 | 0x100 | 0x80 | 0x10000 | 0x100000 | 0x200000;
    caps.StencilCaps = 0x100;
    caps.NumSimultaneousRTs = 4;
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 2048;
    caps.MaxSimultaneousTextures = 8;
    caps.TextureCaps = 0x4000 | 0x800 | 0x2000 | 0x400 | 0x100;
    caps.TextureFilterCaps = 0x200 | 0x8000000 | 0x10000000;
    caps.MaxAnisotropy = 16;
    caps.VertexShaderVersion = 0xFFFE0300;
    caps.MaxVShaderInstructionsExecuted = 65536;
    caps.MaxVertexShaderConst = 256;
    caps.VS20Caps.StaticFlowControlDepth = 4;
    caps.VS20Caps.DynamicFlowControlDepth = 24;
    caps.VS20Caps.NumTemps = 32;
    caps.MaxVertexShader30InstructionSlots = 512;
    caps.PixelShaderVersion = 0xFFFF0300;
    caps.MaxPShaderInstructionsExecuted = 0xFFFFFFFF;
    caps.PixelShader1xMaxValue = 3.4e38f;
    caps.PS20Caps.StaticFlowControlDepth = 0;
    caps.PS20Caps.DynamicFlowControlDepth = 24;
    caps.PS20Caps.NumTemps = 32;
    caps.PS20Caps.NumInstructionSlots = 512;
    caps.MaxPixelShader30InstructionSlots = 4096;
    return caps;
}

DeviceInfo Device(D3DDEVTYPE type, const D3DCAPS9& caps, UINT adapter) {
    DeviceInfo device;
    device.adapterOrdinal = adapter;
    device.deviceType = type;
    device.caps = caps;
    device.caps.DeviceType = type;
    device.caps.AdapterOrdinal = adapter;
    return device;
}

AdapterInfo Adapter(UINT ordinal, const char* description, std::vector<D3DDISPLAYMODE> modes,
                    std::vector<DeviceInfo> devices) {
    AdapterInfo adapter;
    adapter.adapterOrdinal = ordinal;
    std::snprintf(adapter.identifier.Description, sizeof adapter.identifier.Description, "%s", description);
    adapter.displayModes = std::move(modes);
    adapter.devices = std::move(devices);
    return adapter;
}

capscope::FormatCheck FormatAnswers::Check() {
    return [this](const DeviceInfo& device, DWORD usage, D3DFORMAT format) {
        asked.push_back({device.adapterOrdinal, device.deviceType, usage, format});
        return passing_.count(format) != 0;
    };
}

}  // namespace capstest
