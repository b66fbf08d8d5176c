// Vertex and pixel shaders given as token words: 1.1 and 2.0 programs
// draw with their constants, and bad bytecode is refused at creation.
#include "device_fixture.h"
#include "token_encoder.h"

namespace device_test {
namespace {

using namespace shader_test;

// These equal D3DDECLUSAGE_POSITION and D3DDECLUSAGE_COLOR, the usage codes a dcl token carries.
constexpr uint32_t kUsagePosition = 0;
constexpr uint32_t kUsageColor = 10;

// vs_1_1: position passes through, oD0 takes c4.
std::vector<uint32_t> Vs11ColourFromConstant() {
    Stream s(VsVersion(1, 1));
    s.Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)});
    // The position goes out unchanged, so input coordinates are used directly as clip-space
    // positions.
    s.Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)});
    s.Op(kMov, {Dst(kAttrOut, 0), Src(kConst, 4)});
    return s.End();
}

// ps_1_1: the interpolated colour.
std::vector<uint32_t> Ps11Colour() {
    Stream s(PsVersion(1, 1));
    // Shader model 1.x pixel programs deliver their colour in r0, which is why a temporary
    // register is the destination here; the 2.0 program below writes oC0 instead.
    s.Op(kMov, {Dst(kTemp, 0), Src(kInput, 0)});
    return s.End();
}

// vs_2_0: position passes through, oT0 takes c5.
std::vector<uint32_t> Vs20CoordFromConstant() {
    Stream s(VsVersion(2, 0));
    s.Op(kDcl, {DclUsage(kUsagePosition), Dst(kInput, 0)});
    s.Op(kMov, {Dst(kRastOut, 0), Src(kInput, 0)});
    s.Op(kMov, {Dst(kTexCrdOut, 0), Src(kConst, 5)});
    return s.End();
}

// ps_2_0: t0 times pixel constant c1.
std::vector<uint32_t> Ps20ScaledCoord() {
    Stream s(PsVersion(2, 0));
    s.Op(kDcl, {0x80000000u, Dst(kTexture, 0)});
    // With c5 = (1, 0.5, 1, 1) arriving in t0 and c1 = (0.5, 1, 0, 1), the product is (0.5, 0.5,
    // 0, 1), which the test reads back as 0xFF808000 within one step.
    s.Op(kMul, {Dst(kTemp, 0), Src(kTexture, 0), Src(kConst, 1)});
    s.Op(kMov, {Dst(kColorOut, 0), Src(kTemp, 0)});
    return s.End();
}

class ShaderDrawTest : public DeviceTest {
protected:
    // Two strip triangles span clip-space x and y from -1 to 1. With a pass-through vertex shader
    // they cover the whole viewport, so pixel (10, 10) is inside.
    void DrawClipQuad() {
        struct Position {
            float x, y, z;
        };
        const Position quad[4] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
        ASSERT_EQ(device_->SetFVF(D3DFVF_XYZ), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Position)), D3D_OK);
    }
};

TEST_F(ShaderDrawTest, Version11ProgramsDrawWithTheirConstants) {
    const auto vsTokens = Vs11ColourFromConstant();
    const auto psTokens = Ps11Colour();
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_EQ(device_->CreateVertexShader(reinterpret_cast<const DWORD*>(vsTokens.data()), &vs), D3D_OK);
    ASSERT_EQ(device_->CreatePixelShader(reinterpret_cast<const DWORD*>(psTokens.data()), &ps), D3D_OK);
    ASSERT_EQ(device_->SetVertexShader(vs), D3D_OK);
    ASSERT_EQ(device_->SetPixelShader(ps), D3D_OK);
    // Red 1.0, green 0.5 and blue 0.25 come out as 0xFF, 0x80 and 0x40. The tolerance of 1 allows
    // 0x7F or 0x3F from rounding.
    const float colour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    ASSERT_EQ(device_->SetVertexShaderConstantF(4, colour, 1), D3D_OK);
    ClearTo(0xFF000000u);
    DrawClipQuad();
    EXPECT_TRUE(ColorNear(Pixel(ReadTarget(), 10, 10), 0xFFFF8040u, 1));

    // A new constant value reaches the next draw.
    const float other[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetVertexShaderConstantF(4, other, 1), D3D_OK);
    DrawClipQuad();
    EXPECT_EQ(Pixel(ReadTarget(), 10, 10), 0xFF00FF00u);

    // Shaders released while bound keep drawing until unbound.
    EXPECT_EQ(vs->Release(), 0u);
    // Both Release calls report 0, the count the application sees, although the device still has
    // both shaders bound and keeps drawing with them below.
    EXPECT_EQ(ps->Release(), 0u);
    ASSERT_EQ(device_->SetVertexShaderConstantF(4, colour, 1), D3D_OK);
    DrawClipQuad();
    EXPECT_TRUE(ColorNear(Pixel(ReadTarget(), 10, 10), 0xFFFF8040u, 1));
    ASSERT_EQ(device_->SetVertexShader(nullptr), D3D_OK);
    ASSERT_EQ(device_->SetPixelShader(nullptr), D3D_OK);
}

TEST_F(ShaderDrawTest, Version20ProgramsReadVertexAndPixelConstants) {
    const auto vsTokens = Vs20CoordFromConstant();
    const auto psTokens = Ps20ScaledCoord();
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_EQ(device_->CreateVertexShader(reinterpret_cast<const DWORD*>(vsTokens.data()), &vs), D3D_OK);
    ASSERT_EQ(device_->CreatePixelShader(reinterpret_cast<const DWORD*>(psTokens.data()), &ps), D3D_OK);
    ASSERT_EQ(device_->SetVertexShader(vs), D3D_OK);
    ASSERT_EQ(device_->SetPixelShader(ps), D3D_OK);
    const float coord[4] = {1.0f, 0.5f, 1.0f, 1.0f};
    const float scale[4] = {0.5f, 1.0f, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetVertexShaderConstantF(5, coord, 1), D3D_OK);
    ASSERT_EQ(device_->SetPixelShaderConstantF(1, scale, 1), D3D_OK);
    ClearTo(0xFF000000u);
    DrawClipQuad();
    EXPECT_TRUE(ColorNear(Pixel(ReadTarget(), 10, 10), 0xFF808000u, 1));
    ASSERT_EQ(device_->SetVertexShader(nullptr), D3D_OK);
    ASSERT_EQ(device_->SetPixelShader(nullptr), D3D_OK);
    EXPECT_EQ(vs->Release(), 0u);
    EXPECT_EQ(ps->Release(), 0u);
}

TEST_F(ShaderDrawTest, ConstantsOutsideTheRegisterFileAreRefused) {
    // All zeros: four registers of four floats each.
    const float four[16] = {};
    // Four registers starting at 254 would end at 258, past the 256 vertex float registers;
    // starting at 222, the pixel write would end at 226, past 224. Starting at 252, the write ends
    // exactly at 256 and is accepted.
    EXPECT_EQ(device_->SetVertexShaderConstantF(254, four, 4), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetPixelShaderConstantF(222, four, 4), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetVertexShaderConstantF(252, four, 4), D3D_OK);
    // back[0] starts at 1, so reading 0 proves the get returned the zeros just written.
    float back[16] = {1};
    ASSERT_EQ(device_->GetVertexShaderConstantF(252, back, 4), D3D_OK);
    EXPECT_EQ(back[0], 0.0f);
}

TEST_F(ShaderDrawTest, EveryConstantFileReadsBackWhatWasSet) {
    const float f[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int i[8] = {-1, 2, -3, 4, 5, -6, 7, -8};
    const BOOL b[3] = {TRUE, FALSE, TRUE};
    // Each file is written near its end: pixel floats 222 and 223 of 224, vertex integers 14 and
    // 15 of 16, and vertex booleans 13 to 15 of 16.
    ASSERT_EQ(device_->SetVertexShaderConstantF(100, f, 2), D3D_OK);
    ASSERT_EQ(device_->SetPixelShaderConstantF(222, f, 2), D3D_OK);
    ASSERT_EQ(device_->SetVertexShaderConstantI(14, i, 2), D3D_OK);
    ASSERT_EQ(device_->SetPixelShaderConstantI(3, i, 2), D3D_OK);
    ASSERT_EQ(device_->SetVertexShaderConstantB(13, b, 3), D3D_OK);
    ASSERT_EQ(device_->SetPixelShaderConstantB(0, b, 3), D3D_OK);
    float fv[8] = {}, fp[8] = {};
    int iv[8] = {}, ip[8] = {};
    BOOL bv[3] = {}, bp[3] = {};
    ASSERT_EQ(device_->GetVertexShaderConstantF(100, fv, 2), D3D_OK);
    ASSERT_EQ(device_->GetPixelShaderConstantF(222, fp, 2), D3D_OK);
    ASSERT_EQ(device_->GetVertexShaderConstantI(14, iv, 2), D3D_OK);
    ASSERT_EQ(device_->GetPixelShaderConstantI(3, ip, 2), D3D_OK);
    ASSERT_EQ(device_->GetVertexShaderConstantB(13, bv, 3), D3D_OK);
    ASSERT_EQ(device_->GetPixelShaderConstantB(0, bp, 3), D3D_OK);
    // Float and integer registers each hold four values, so two registers fill all eight. A
    // boolean register holds one value, so three registers fill three.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(fv[k], f[k]);
        EXPECT_EQ(fp[k], f[k]);
        EXPECT_EQ(iv[k], i[k]);
        EXPECT_EQ(ip[k], i[k]);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(bv[k], b[k]);
        EXPECT_EQ(bp[k], b[k]);
    }
    // One register past each file's end.
    EXPECT_EQ(device_->SetVertexShaderConstantI(15, i, 2), D3DERR_INVALIDCALL);
    // Vertex integers 15 and 16, pixel booleans 14 to 16, and pixel floats 223 and 224 each run
    // one register past files of 16, 16 and 224. A null data pointer is refused as well.
    EXPECT_EQ(device_->GetPixelShaderConstantB(14, bp, 3), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetPixelShaderConstantF(223, fp, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetPixelShaderConstantI(0, nullptr, 1), D3DERR_INVALIDCALL);
}

TEST_F(ShaderDrawTest, BadBytecodeFailsCreation) {
    // One bytecode that creation must refuse, and whether it is offered as a pixel or a vertex
    // program.
    struct BadCase {
        const char* what;
        std::vector<uint32_t> words;
        bool pixel;
    };
    // The top byte of the truncated instruction token holds its parameter count, 2. Constant 300
    // lies past the 256 vertex float registers. The two swapped cases are valid programs whose
    // version token names the other shader type.
    const BadCase cases[] = {
        // The instruction says two parameters but the end token comes first.
        {"truncated", {VsVersion(2, 0), kMov | (2u << 24), Dst(kRastOut, 0), kEnd}, false},
        {"unknown opcode", {VsVersion(2, 0), 0x77u | (1u << 24), Dst(kTemp, 0), kEnd}, false},
        {"register out of range", Stream(VsVersion(1, 1)).Op(kMov, {Dst(kRastOut, 0), Src(kConst, 300)}).End(), false},
        {"pixel program as vertex", Ps11Colour(), false},
        {"vertex program as pixel", Vs11ColourFromConstant(), true},
        {"not a version token", {0x12345678u, kEnd}, false},
    };
    for (const BadCase& c : cases) {
        if (c.pixel) {
            // The out pointers start non-null, so the test shows that a failed creation writes
            // nullptr instead of leaving them as they were.
            IDirect3DPixelShader9* ps = reinterpret_cast<IDirect3DPixelShader9*>(1);
            EXPECT_EQ(device_->CreatePixelShader(reinterpret_cast<const DWORD*>(c.words.data()), &ps),
                      D3DERR_INVALIDCALL)
                << c.what;
            EXPECT_EQ(ps, nullptr) << c.what;
        } else {
            IDirect3DVertexShader9* vs = reinterpret_cast<IDirect3DVertexShader9*>(1);
            EXPECT_EQ(device_->CreateVertexShader(reinterpret_cast<const DWORD*>(c.words.data()), &vs),
                      D3DERR_INVALIDCALL)
                << c.what;
            EXPECT_EQ(vs, nullptr) << c.what;
        }
    }
    // Null bytecode with a null out pointer.
    EXPECT_EQ(device_->CreateVertexShader(nullptr, nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace device_test
