// Layouts of the records. Modules and D3DX fill these by field and sometimes
// by raw bytes (effect parameters, vertex data, declaration arrays), and the
// documented sizes hold on every platform because every field is built from
// 8-, 16- or 32-bit parts.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "d3d9/d3d9.h"

namespace {

static_assert(sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4);
static_assert(sizeof(LONG) == 4 && sizeof(ULONG) == 4 && sizeof(BOOL) == 4);
static_assert(sizeof(INT) == 4 && sizeof(UINT) == 4 && sizeof(FLOAT) == 4);
static_assert(sizeof(HRESULT) == 4 && std::is_signed_v<HRESULT>);
static_assert(sizeof(D3DCOLOR) == 4 && std::is_unsigned_v<D3DCOLOR>);
static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8);
static_assert(sizeof(GUID) == 16 && sizeof(LUID) == 8 && sizeof(LARGE_INTEGER) == 8);

// Enumerations are stored as 32-bit values inside records.
static_assert(sizeof(D3DFORMAT) == 4 && sizeof(D3DRENDERSTATETYPE) == 4);
static_assert(sizeof(D3DPOOL) == 4 && sizeof(D3DTRANSFORMSTATETYPE) == 4);

static_assert(sizeof(D3DVECTOR) == 12);
static_assert(sizeof(D3DCOLORVALUE) == 16);
static_assert(sizeof(D3DMATRIX) == 64);
static_assert(sizeof(D3DRECT) == 16);

static_assert(sizeof(D3DVERTEXELEMENT9) == 8);
static_assert(offsetof(D3DVERTEXELEMENT9, Stream) == 0);
static_assert(offsetof(D3DVERTEXELEMENT9, Offset) == 2);
static_assert(offsetof(D3DVERTEXELEMENT9, Type) == 4);
static_assert(offsetof(D3DVERTEXELEMENT9, Method) == 5);
static_assert(offsetof(D3DVERTEXELEMENT9, Usage) == 6);
static_assert(offsetof(D3DVERTEXELEMENT9, UsageIndex) == 7);

static_assert(sizeof(D3DVIEWPORT9) == 24);
static_assert(offsetof(D3DVIEWPORT9, Width) == 8);
static_assert(offsetof(D3DVIEWPORT9, MinZ) == 16);

static_assert(sizeof(D3DMATERIAL9) == 68);
static_assert(offsetof(D3DMATERIAL9, Ambient) == 16);
static_assert(offsetof(D3DMATERIAL9, Specular) == 32);
static_assert(offsetof(D3DMATERIAL9, Emissive) == 48);
static_assert(offsetof(D3DMATERIAL9, Power) == 64);

static_assert(sizeof(D3DLIGHT9) == 104);
static_assert(offsetof(D3DLIGHT9, Diffuse) == 4);
static_assert(offsetof(D3DLIGHT9, Specular) == 20);
static_assert(offsetof(D3DLIGHT9, Ambient) == 36);
static_assert(offsetof(D3DLIGHT9, Position) == 52);
static_assert(offsetof(D3DLIGHT9, Direction) == 64);
static_assert(offsetof(D3DLIGHT9, Range) == 76);
static_assert(offsetof(D3DLIGHT9, Phi) == 100);

// Four 32-bit values, in the order width, height, refresh rate, format.
static_assert(sizeof(D3DDISPLAYMODE) == 16);
static_assert(offsetof(D3DDISPLAYMODE, Height) == 4);
static_assert(offsetof(D3DDISPLAYMODE, RefreshRate) == 8);
static_assert(offsetof(D3DDISPLAYMODE, Format) == 12);

static_assert(offsetof(D3DADAPTER_IDENTIFIER9, Description) == 512);
static_assert(offsetof(D3DADAPTER_IDENTIFIER9, DeviceName) == 1024);
static_assert(offsetof(D3DADAPTER_IDENTIFIER9, DriverVersion) == 1056);
static_assert(offsetof(D3DADAPTER_IDENTIFIER9, VendorId) == 1064);
static_assert(offsetof(D3DADAPTER_IDENTIFIER9, DeviceIdentifier) == 1080);
static_assert(offsetof(D3DADAPTER_IDENTIFIER9, WHQLLevel) == 1096);
static_assert(sizeof(D3DADAPTER_IDENTIFIER9) == 1104);

static_assert(sizeof(D3DSURFACE_DESC) == 32);
static_assert(offsetof(D3DSURFACE_DESC, Width) == 24);
static_assert(offsetof(D3DSURFACE_DESC, Height) == 28);
static_assert(sizeof(D3DVOLUME_DESC) == 28);
static_assert(sizeof(D3DVERTEXBUFFER_DESC) == 24);
static_assert(offsetof(D3DVERTEXBUFFER_DESC, FVF) == 20);
static_assert(sizeof(D3DINDEXBUFFER_DESC) == 20);
static_assert(sizeof(D3DBOX) == 24);
static_assert(sizeof(D3DRASTER_STATUS) == 8);
static_assert(sizeof(D3DGAMMARAMP) == 1536);
static_assert(sizeof(D3DCLIPSTATUS9) == 8);
static_assert(offsetof(D3DLOCKED_RECT, Pitch) == 0);
static_assert(offsetof(D3DLOCKED_BOX, SlicePitch) == 4);

static_assert(sizeof(D3DVSHADERCAPS2_0) == 16);
static_assert(sizeof(D3DPSHADERCAPS2_0) == 20);

// 69 fields: 67 of 32 bits and the two shader-caps records.
static_assert(sizeof(D3DCAPS9) == 304);
static_assert(offsetof(D3DCAPS9, DeviceType) == 0);
static_assert(offsetof(D3DCAPS9, PresentationIntervals) == 20);
static_assert(offsetof(D3DCAPS9, CursorCaps) == 24);
static_assert(offsetof(D3DCAPS9, DevCaps) == 28);
static_assert(offsetof(D3DCAPS9, RasterCaps) == 36);
static_assert(offsetof(D3DCAPS9, TextureCaps) == 60);
static_assert(offsetof(D3DCAPS9, TextureFilterCaps) == 64);
static_assert(offsetof(D3DCAPS9, MaxTextureWidth) == 88);
static_assert(offsetof(D3DCAPS9, MaxAnisotropy) == 108);
static_assert(offsetof(D3DCAPS9, StencilCaps) == 136);
static_assert(offsetof(D3DCAPS9, MaxSimultaneousTextures) == 152);
static_assert(offsetof(D3DCAPS9, MaxActiveLights) == 160);
static_assert(offsetof(D3DCAPS9, MaxPointSize) == 176);
static_assert(offsetof(D3DCAPS9, MaxStreams) == 188);
static_assert(offsetof(D3DCAPS9, VertexShaderVersion) == 196);
static_assert(offsetof(D3DCAPS9, PixelShaderVersion) == 204);
static_assert(offsetof(D3DCAPS9, DevCaps2) == 212);
static_assert(offsetof(D3DCAPS9, NumSimultaneousRTs) == 240);
static_assert(offsetof(D3DCAPS9, VS20Caps) == 248);
static_assert(offsetof(D3DCAPS9, PS20Caps) == 264);
static_assert(offsetof(D3DCAPS9, VertexTextureFilterCaps) == 284);
static_assert(offsetof(D3DCAPS9, MaxPixelShader30InstructionSlots) == 300);

// The present parameters hold one window handle, so only the order of the
// fields around it is fixed across platforms.
static_assert(offsetof(D3DPRESENT_PARAMETERS, BackBufferHeight) == 4);
static_assert(offsetof(D3DPRESENT_PARAMETERS, BackBufferFormat) == 8);
static_assert(offsetof(D3DPRESENT_PARAMETERS, MultiSampleType) == 16);
static_assert(offsetof(D3DPRESENT_PARAMETERS, SwapEffect) == 24);
static_assert(offsetof(D3DPRESENT_PARAMETERS, hDeviceWindow) <
              offsetof(D3DPRESENT_PARAMETERS, Windowed));
static_assert(offsetof(D3DPRESENT_PARAMETERS, Windowed) + 4 ==
              offsetof(D3DPRESENT_PARAMETERS, EnableAutoDepthStencil));
static_assert(offsetof(D3DPRESENT_PARAMETERS, FullScreen_RefreshRateInHz) + 4 ==
              offsetof(D3DPRESENT_PARAMETERS, PresentationInterval));

// The named elements and the array view of a matrix are the same storage,
// row by row; D3DX and effect code use both.
TEST(RecordLayout, MatrixNamesAliasRowMajorArray) {
  D3DMATRIX matrix{};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      matrix.m[row][column] = static_cast<float>(row * 10 + column);
    }
  }
  EXPECT_EQ(matrix._11, 0.0f);
  EXPECT_EQ(matrix._14, 3.0f);
  EXPECT_EQ(matrix._23, 12.0f);
  EXPECT_EQ(matrix._32, 21.0f);
  EXPECT_EQ(matrix._41, 30.0f);
  EXPECT_EQ(matrix._44, 33.0f);
}

// The end marker must read as stream 0xFF, offset 0, type UNUSED and zero
// method, usage and index, whatever the element's byte layout.
TEST(RecordLayout, DeclarationEndMarker) {
  const D3DVERTEXELEMENT9 end = D3DDECL_END();
  EXPECT_EQ(end.Stream, 0xFF);
  EXPECT_EQ(end.Offset, 0);
  EXPECT_EQ(end.Type, D3DDECLTYPE_UNUSED);
  EXPECT_EQ(end.Method, 0);
  EXPECT_EQ(end.Usage, 0);
  EXPECT_EQ(end.UsageIndex, 0);
}

// A D3DCOLOR in vertex memory is a little-endian 0xAARRGGBB, i.e. the bytes
// B, G, R, A; the GL back end depends on that byte order.
TEST(RecordLayout, ColourBytesInMemory) {
  const D3DCOLOR colour = D3DCOLOR_ARGB(0x11, 0x22, 0x33, 0x44);
  unsigned char bytes[4];
  std::memcpy(bytes, &colour, sizeof bytes);
  EXPECT_EQ(bytes[0], 0x44);
  EXPECT_EQ(bytes[1], 0x33);
  EXPECT_EQ(bytes[2], 0x22);
  EXPECT_EQ(bytes[3], 0x11);
}

// Format codes are stored first character in the lowest byte, the order a
// DDS file holds them in.
TEST(RecordLayout, FourCharacterCodeBytesInMemory) {
  const DWORD code = static_cast<DWORD>(D3DFMT_DXT5);
  char text[4];
  std::memcpy(text, &code, sizeof text);
  EXPECT_EQ(std::string(text, 4), "DXT5");
}

// Driver versions are reported as one 64-bit value and read back as two
// 32-bit halves (product.version and subversion.build).
TEST(RecordLayout, LargeIntegerHalves) {
  LARGE_INTEGER version;
  version.QuadPart = 0x0006000E000A0B0CLL;
  EXPECT_EQ(version.LowPart, 0x000A0B0Cu);
  EXPECT_EQ(version.HighPart, 0x0006000E);
  EXPECT_EQ(version.u.LowPart, version.LowPart);
  EXPECT_EQ(version.u.HighPart, version.HighPart);
}

}  // namespace
