#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "adapter/adapter_identifier.h"
#include "adapter_fixture.h"

namespace ossiant::d3d9::test {
namespace {

struct VersionCase {
    const char* text;
    LONG high;
    DWORD low;
};

TEST(AdapterIdentifier, DriverVersionIsTheLastDottedNumber) {
    const VersionCase cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", (22 << 16) | 3, 6u << 16},
        {"3.3.0 NVIDIA 535.54.03", (535 << 16) | 54, 3u << 16},
        {"4.6.14761 Compatibility Profile Context 21.30.1.2", (21 << 16) | 30, (1u << 16) | 2},
        {"3.3", (3 << 16) | 3, 0},
        {"OpenGL 3.3 build 256 bits", (3 << 16) | 3, 0},
        {"no version here", 0, 0},
        {"", 0, 0},
    };
    for (const VersionCase& c : cases) {
        const LARGE_INTEGER v = ParseDriverVersion(c.text);
        EXPECT_EQ(v.HighPart, c.high) << c.text;
        EXPECT_EQ(v.LowPart, c.low) << c.text;
    }
}

TEST(AdapterIdentifier, GuidIsStableAndDependsOnTheText) {
    const GUID a = GuidFromText("llvmpipe (LLVM 15.0.6, 256 bits)");
    const GUID b = GuidFromText("llvmpipe (LLVM 15.0.6, 256 bits)");
    const GUID c = GuidFromText("llvmpipe (LLVM 15.0.6, 128 bits)");
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_NE(std::memcmp(&a, &c, sizeof a), 0);
}

TEST(AdapterIdentifier, FieldsFromSyntheticLimits) {
    struct Case {
        const char* vendor;
        const char* version;
        const char* driver;
        DWORD vendorId;
    };
    const Case cases[] = {
        {"Mesa", "4.5 (Core Profile) Mesa 22.3.6", "Mesa", 0},
        {"Intel", "4.6 (Core Profile) Mesa 23.1.0", "Mesa", 0x8086},
        {"NVIDIA Corporation", "3.3.0 NVIDIA 535.54.03", "NVIDIA Corporation", 0x10DE},
        {"ATI Technologies Inc.", "4.6.0 Core Profile Context 22.20", "ATI Technologies Inc.", 0x1002},
    };
    for (const Case& c : cases) {
        gl::GlLimits limits;
        limits.vendor = c.vendor;
        limits.version = c.version;
        limits.renderer = "Some Renderer";
        const D3DADAPTER_IDENTIFIER9 id = MakeAdapterIdentifier(limits);
        EXPECT_STREQ(id.Driver, c.driver) << c.version;
        EXPECT_STREQ(id.Description, "Some Renderer");
        EXPECT_EQ(id.VendorId, c.vendorId) << c.vendor;
        EXPECT_EQ(id.DeviceId, 0u);
        EXPECT_EQ(id.DriverVersion.QuadPart, ParseDriverVersion(c.version).QuadPart);
    }
}

TEST(AdapterIdentifier, LongRendererIsCutAndTerminated) {
    gl::GlLimits limits;
    limits.renderer = std::string(2000, 'r');
    const D3DADAPTER_IDENTIFIER9 id = MakeAdapterIdentifier(limits);
    EXPECT_EQ(std::strlen(id.Description), sizeof id.Description - 1);
    EXPECT_EQ(id.DeviceName[sizeof id.DeviceName - 1], '\0');
}

using AdapterIdentifierGl = AdapterTest;

TEST_F(AdapterIdentifierGl, ComesFromTheContextsRenderer) {
    EXPECT_EQ(adapters_->GetAdapterCount(), 1u);
    D3DADAPTER_IDENTIFIER9 id{};
    ASSERT_EQ(adapters_->GetAdapterIdentifier(0, 0, &id), D3D_OK);
    const gl::GlLimits& limits = context_->Limits();
    EXPECT_FALSE(limits.renderer.empty());
    EXPECT_EQ(std::string(id.Description), limits.renderer);
    const GUID expected = GuidFromText(limits.renderer);
    EXPECT_EQ(std::memcmp(&id.DeviceIdentifier, &expected, sizeof expected), 0);
    if (limits.version.find("Mesa") != std::string::npos) {
        EXPECT_STREQ(id.Driver, "Mesa");
        EXPECT_NE(id.DriverVersion.QuadPart, 0);
    }
    EXPECT_EQ(adapters_->GetAdapterIdentifier(1, 0, &id), D3DERR_INVALIDCALL);
    EXPECT_EQ(adapters_->GetAdapterIdentifier(0, 0, nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace ossiant::d3d9::test
