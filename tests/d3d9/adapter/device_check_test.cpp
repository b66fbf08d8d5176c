// CheckDeviceType, CheckDeviceMultiSampleType and GetDeviceCaps through the
// adapter set, against the probed adapter.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "adapter/format_support.h"
#include "adapter_fixture.h"
#include "gl/sample_counts.h"

namespace ossiant::d3d9::test {
namespace {

using DeviceCheck = AdapterTest;

TEST_F(DeviceCheck, DeviceTypeTable) {
    ASSERT_EQ(Info().modes.current.Format, D3DFMT_X8R8G8B8) << "the table assumes a 24-bit desktop";
    const bool has16 = adapters_->GetAdapterModeCount(0, D3DFMT_R5G6B5) > 0;
    struct Case {
        const char* what;
        UINT adapter;
        D3DDEVTYPE type;
        D3DFORMAT adapterFormat;
        D3DFORMAT backBuffer;
        BOOL windowed;
        HRESULT expected;
    };
    const Case cases[] = {
        {"windowed desktop format", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3D_OK},
        {"windowed with alpha", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE, D3D_OK},
        {"windowed unknown back buffer", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, TRUE, D3D_OK},
        {"windowed other family", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, TRUE, D3DERR_NOTAVAILABLE},
        {"windowed not the desktop", 0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE, D3DERR_NOTAVAILABLE},
        {"windowed 24-bit back buffer", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, TRUE,
         D3DERR_NOTAVAILABLE},
        {"alpha as adapter format", 0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, TRUE, D3DERR_INVALIDCALL},
        {"full screen X8", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE, D3D_OK},
        {"full screen A8 on X8", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE, D3D_OK},
        {"full screen 565 on X8", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, FALSE, D3DERR_NOTAVAILABLE},
        {"full screen 4444", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A4R4G4B4, FALSE, D3DERR_NOTAVAILABLE},
        {"full screen 565", 0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE,
         has16 ? D3D_OK : D3DERR_NOTAVAILABLE},
        {"full screen 10-bit, no modes", 0, D3DDEVTYPE_HAL, D3DFMT_A2R10G10B10, D3DFMT_A2R10G10B10, FALSE,
         D3DERR_NOTAVAILABLE},
        {"full screen unknown back buffer", 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, FALSE,
         D3DERR_INVALIDCALL},
        {"reference", 0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3DERR_INVALIDCALL},
        {"software", 0, D3DDEVTYPE_SW, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3DERR_INVALIDCALL},
        {"no such type", 0, static_cast<D3DDEVTYPE>(0), D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE,
         D3DERR_INVALIDCALL},
        {"second adapter", 1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adapters_->CheckDeviceType(c.adapter, c.type, c.adapterFormat, c.backBuffer, c.windowed),
                  c.expected)
            << c.what;
}

// The framework needs one windowed combination on the desktop format with
// a depth buffer of at least 24 bits and no multisampling.
TEST_F(DeviceCheck, AWindowedCombinationExists) {
    const D3DFORMAT desktop = Info().modes.current.Format;
    ASSERT_EQ(adapters_->CheckDeviceType(0, D3DDEVTYPE_HAL, desktop, desktop, TRUE), D3D_OK);
    bool depth24 = false;
    for (D3DFORMAT depth : {D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32}) {
        if (adapters_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, desktop, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                         depth) == D3D_OK &&
            adapters_->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, desktop, desktop, depth) == D3D_OK)
            depth24 = true;
    }
    EXPECT_TRUE(depth24);
    DWORD quality = 0;
    EXPECT_EQ(adapters_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, desktop, TRUE, D3DMULTISAMPLE_NONE, &quality),
              D3D_OK);
    EXPECT_EQ(quality, 1u);
}

TEST_F(DeviceCheck, MultisampleAnswersMatchExactSampleCounts) {
    const D3DFORMAT surfaces[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5,  D3DFMT_A1R5G5B5,
                                  D3DFMT_A4R4G4B4, D3DFMT_A2B10G10R10, D3DFMT_D16, D3DFMT_D24S8,
                                  D3DFMT_D24X8,    D3DFMT_D32};
    int checked = 0;
    for (D3DFORMAT f : surfaces) {
        gl::ColorFormat color{};
        gl::DepthFormat depth{};
        std::vector<int> counts;
        if (ColorFormatOf(f, &color)) {
            counts = gl::ExactSampleCounts(color, gl::DepthFormat::None);
        } else {
            ASSERT_TRUE(DepthFormatOf(f, &depth));
            counts = gl::ExactSampleCounts(gl::ColorFormat::Rgba8, depth);
        }
        const FormatSupport* row = Info().formats.Find(f);
        ASSERT_NE(row, nullptr);
        if (!row->renderTarget && !row->depthStencil) {
            DWORD quality = 7;
            EXPECT_EQ(adapters_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, f, TRUE, D3DMULTISAMPLE_NONE,
                                                            &quality),
                      D3DERR_NOTAVAILABLE);
            EXPECT_EQ(quality, 0u);
            continue;
        }
        ++checked;
        for (int type = 2; type <= 16; ++type) {
            const bool exact = std::find(counts.begin(), counts.end(), type) != counts.end();
            for (BOOL windowed : {TRUE, FALSE}) {
                DWORD quality = 99;
                const HRESULT hr = adapters_->CheckDeviceMultiSampleType(
                    0, D3DDEVTYPE_HAL, f, windowed, static_cast<D3DMULTISAMPLE_TYPE>(type), &quality);
                EXPECT_EQ(hr, exact ? D3D_OK : D3DERR_NOTAVAILABLE) << f << " samples " << type;
                EXPECT_EQ(quality, exact ? 1u : 0u) << f << " samples " << type;
            }
        }
        DWORD quality = 99;
        const HRESULT hr =
            adapters_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, f, TRUE, D3DMULTISAMPLE_NONMASKABLE, &quality);
        EXPECT_EQ(hr, counts.empty() ? D3DERR_NOTAVAILABLE : D3D_OK) << f;
        EXPECT_EQ(quality, counts.size()) << f;
        EXPECT_EQ(adapters_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, f, TRUE, D3DMULTISAMPLE_NONE, nullptr),
                  D3D_OK);
    }
    EXPECT_GE(checked, 6);
}

TEST_F(DeviceCheck, MultisampleErrors) {
    DWORD quality = 5;
    const auto check = [&](UINT adapter, D3DDEVTYPE type, D3DFORMAT format, int samples) {
        return adapters_->CheckDeviceMultiSampleType(adapter, type, format, TRUE,
                                                     static_cast<D3DMULTISAMPLE_TYPE>(samples), &quality);
    };
    EXPECT_EQ(check(1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(check(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, 0), D3DERR_INVALIDDEVICE);
    EXPECT_EQ(check(0, D3DDEVTYPE_SW, D3DFMT_X8R8G8B8, 0), D3DERR_INVALIDDEVICE);
    EXPECT_EQ(check(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 17), D3DERR_INVALIDCALL);
    EXPECT_EQ(check(0, D3DDEVTYPE_HAL, D3DFMT_UNKNOWN, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(check(0, D3DDEVTYPE_HAL, D3DFMT_DXT1, 0), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(quality, 0u);
}

TEST_F(DeviceCheck, CapsOnlyForTheHardwareDevice) {
    D3DCAPS9 caps{};
    ASSERT_EQ(adapters_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(caps.AdapterOrdinal, 0u);
    EXPECT_EQ(caps.MaxTextureWidth, static_cast<DWORD>(context_->Limits().maxTextureSize));
    EXPECT_EQ(adapters_->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(adapters_->GetDeviceCaps(0, D3DDEVTYPE_SW, &caps), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(adapters_->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
    EXPECT_EQ(adapters_->GetDeviceCaps(0, D3DDEVTYPE_HAL, nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace ossiant::d3d9::test
