// The format facts the thresholds are compared with, and the behaviour
// flags of each vertex processing type.
#include <gtest/gtest.h>

#include "enumeration/enumeration.h"

namespace ossiant::framework {
namespace {

// Expected bits per format; color is the narrowest color channel, so R5G6B5 expects 5 and R3G3B2
// expects 2.
struct FormatBits {
    D3DFORMAT format;
    UINT color;
    UINT alpha;
    UINT depth;
    UINT stencil;
};

TEST(FormatBits, EveryFormatTheEnumerationTries) {
    const FormatBits table[] = {
        {D3DFMT_R8G8B8, 8, 0, 0, 0},      {D3DFMT_A8R8G8B8, 8, 8, 0, 0},    {D3DFMT_X8R8G8B8, 8, 0, 0, 0},
        {D3DFMT_R5G6B5, 5, 0, 0, 0},      {D3DFMT_X1R5G5B5, 5, 0, 0, 0},    {D3DFMT_A1R5G5B5, 5, 1, 0, 0},
        {D3DFMT_A4R4G4B4, 4, 4, 0, 0},    {D3DFMT_X4R4G4B4, 4, 0, 0, 0},    {D3DFMT_R3G3B2, 2, 0, 0, 0},
        {D3DFMT_A8R3G3B2, 2, 8, 0, 0},    {D3DFMT_A2B10G10R10, 10, 2, 0, 0}, {D3DFMT_D16, 0, 0, 16, 0},
        {D3DFMT_D15S1, 0, 0, 15, 1},      {D3DFMT_D24X8, 0, 0, 24, 0},      {D3DFMT_D24S8, 0, 0, 24, 8},
        {D3DFMT_D24X4S4, 0, 0, 24, 4},    {D3DFMT_D32, 0, 0, 32, 0},
        // Outside the lists: never pass a threshold above 0.
        {D3DFMT_UNKNOWN, 0, 0, 0, 0},     {D3DFMT_A8, 0, 0, 0, 0},          {D3DFMT_A2R10G10B10, 0, 0, 0, 0},
        {D3DFMT_A8B8G8R8, 0, 0, 0, 0},    {D3DFMT_D16_LOCKABLE, 0, 0, 0, 0}, {D3DFMT_D24FS8, 0, 0, 0, 0},
        {D3DFMT_DXT1, 0, 0, 0, 0},
    };
    // The trace names the row's format as an integer, so a failed expectation shows which row
    // broke.
    for (const FormatBits& row : table) {
        SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(row.format));
        EXPECT_EQ(ColorChannelBits(row.format), row.color);
        EXPECT_EQ(AlphaChannelBits(row.format), row.alpha);
        EXPECT_EQ(DepthBits(row.format), row.depth);
        EXPECT_EQ(StencilBits(row.format), row.stencil);
    }
}

TEST(FormatBits, BehaviorFlagsOfEachVertexProcessingType) {
    // Literal flag values pin the mapping from each vertex processing type; the pure hardware
    // value is the hardware value 0x40 plus one more bit, 0x10.
    const std::pair<VertexProcessingType, DWORD> table[] = {
        {SOFTWARE_VP, 0x20}, {MIXED_VP, 0x80}, {HARDWARE_VP, 0x40}, {PURE_HARDWARE_VP, 0x50}};
    for (const auto& [type, flags] : table) EXPECT_EQ(BehaviorFlagsOf(type), flags) << "type " << type;
}

}  // namespace
}  // namespace ossiant::framework
