// Reference counts as the framework checks them, and Reset's rules about
// what must be released first.
#include "device_fixture.h"

namespace device_test {
namespace {

// Counts start at 1 for the caller, and each live buffer adds one to the device's count. The
// device therefore reads 3 on AddRef while the buffer exists and 2 once the buffer is gone.
TEST_F(DeviceTest, ReleaseReturnsTheCountLeft) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(72, D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, 0, D3DPOOL_DEFAULT, &buffer,
                                          nullptr),
              D3D_OK);
    EXPECT_EQ(buffer->AddRef(), 2u);
    EXPECT_EQ(buffer->Release(), 1u);
    // Each object holds the device while the caller holds it.
    EXPECT_EQ(device_->AddRef(), 3u);
    EXPECT_EQ(device_->Release(), 2u);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(device_->AddRef(), 2u);
    EXPECT_EQ(device_->Release(), 1u);

    // Each GetBackBuffer call returns the same surface with one more reference. The count the
    // caller sees falls to 0 after both are released, while the surface stays with the device.
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    IDirect3DSurface9* again = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &again), D3D_OK);
    EXPECT_EQ(back, again);
    EXPECT_EQ(again->Release(), 1u);
    EXPECT_EQ(back->Release(), 0u);
}

// Objects released to 0 while bound stay usable through the device's getters. ReleaseDevice at the
// end still expects the device's own count to reach 0 while they are bound.
TEST_F(DeviceTest, DeviceReachesZeroWithObjectsStillBound) {
    // What a benchmark leaves behind: released objects still bound.
    IDirect3DVertexBuffer9* buffer = nullptr;
    IDirect3DTexture9* texture = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(72, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &buffer, nullptr), D3D_OK);
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                          D3DDECL_END()};
    ASSERT_EQ(device_->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    ASSERT_EQ(device_->SetStreamSource(0, buffer, 0, 24), D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(device_->SetVertexDeclaration(declaration), D3D_OK);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(declaration->Release(), 0u);

    // Still bound, still there.
    IDirect3DVertexBuffer9* stream = nullptr;
    UINT offset = 1;
    UINT stride = 0;
    // GetStreamSource returns the bound buffer with a reference, and releasing it returns 0 again,
    // so binding adds nothing to the count the caller sees.
    ASSERT_EQ(device_->GetStreamSource(0, &stream, &offset, &stride), D3D_OK);
    EXPECT_EQ(stream, buffer);
    EXPECT_EQ(stride, 24u);
    D3DVERTEXBUFFER_DESC desc{};
    ASSERT_EQ(stream->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, 72u);
    EXPECT_EQ(stream->Release(), 0u);
    ReleaseDevice();
}

// Setting an FVF clears the current declaration, and setting a declaration makes GetFVF report 0:
// whichever was set last describes the input.
TEST_F(DeviceTest, LaterOfFvfAndDeclarationDefinesTheInput) {
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device_->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    ASSERT_EQ(device_->SetVertexDeclaration(declaration), D3D_OK);
    ASSERT_EQ(device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    // The non-null start value shows that GetVertexDeclaration really wrote null rather than
    // leaving the variable untouched.
    IDirect3DVertexDeclaration9* current = reinterpret_cast<IDirect3DVertexDeclaration9*>(1);
    ASSERT_EQ(device_->GetVertexDeclaration(&current), D3D_OK);
    EXPECT_EQ(current, nullptr);
    DWORD fvf = 0;
    ASSERT_EQ(device_->GetFVF(&fvf), D3D_OK);
    EXPECT_EQ(fvf, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_DIFFUSE));
    ASSERT_EQ(device_->SetVertexDeclaration(declaration), D3D_OK);
    ASSERT_EQ(device_->GetFVF(&fvf), D3D_OK);
    EXPECT_EQ(fvf, 0u);
    ASSERT_EQ(device_->GetVertexDeclaration(&current), D3D_OK);
    EXPECT_EQ(current, declaration);
    // GetVertexDeclaration added a reference, which is dropped here so that the last Release
    // reaches 0.
    current->Release();
    EXPECT_EQ(declaration->Release(), 0u);
}

// Reset fails while the caller still holds a default-pool object, and that failure leaves the
// device lost. Once every such object is released, even one still bound, Reset succeeds. It then
// resizes the back buffer and viewport to the new parameters and unbinds the stream.
TEST_F(DeviceTest, ResetWaitsForDefaultPoolObjects) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(72, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &buffer, nullptr), D3D_OK);
    D3DPRESENT_PARAMETERS p = WindowlessParameters(40, 24);
    EXPECT_EQ(device_->Reset(&p), D3DERR_INVALIDCALL);
    // The failed Reset leaves the device lost until a Reset succeeds.
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // Released but still bound is released enough: Reset unbinds.
    ASSERT_EQ(device_->SetStreamSource(0, buffer, 0, 24), D3D_OK);
    EXPECT_EQ(buffer->Release(), 0u);
    ASSERT_EQ(device_->Reset(&p), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);

    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(back->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 40u);
    EXPECT_EQ(desc.Height, 24u);
    // Holding the back buffer refuses the next Reset before it changes
    // anything.
    EXPECT_EQ(device_->Reset(&p), D3DERR_INVALIDCALL);
    // This refused Reset did not lose the device, unlike the first one above.
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    back->Release();

    D3DVIEWPORT9 viewport{};
    ASSERT_EQ(device_->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 40u);
    EXPECT_EQ(viewport.Height, 24u);
    // The value starts at 1, so a null result proves that Reset unbound stream 0.
    IDirect3DVertexBuffer9* stream = reinterpret_cast<IDirect3DVertexBuffer9*>(1);
    UINT offset = 0;
    UINT stride = 0;
    ASSERT_EQ(device_->GetStreamSource(0, &stream, &offset, &stride), D3D_OK);
    EXPECT_EQ(stream, nullptr);

    // width_ and height_ must match the new 40 by 24 back buffer before Pixel indexes the result.
    // Pixel(39, 23) reads index 23 * 40 + 39 = 959, the last of 960 pixels.
    width_ = 40;
    height_ = 24;
    ClearTo(0xFF112233u);
    const auto pixels = ReadTarget();
    ASSERT_EQ(pixels.size(), 40u * 24u);
    EXPECT_EQ(Pixel(pixels, 39, 23), 0xFF112233u);
}

// Reset rejects a swap effect outside the defined values, a compressed DXT1 back buffer format and
// a null parameter pointer.
TEST_F(DeviceTest, ResetRefusesBadParameters) {
    D3DPRESENT_PARAMETERS p = WindowlessParameters();
    p.SwapEffect = static_cast<D3DSWAPEFFECT>(9);
    EXPECT_EQ(device_->Reset(&p), D3DERR_INVALIDCALL);
    p = WindowlessParameters();
    p.BackBufferFormat = D3DFMT_DXT1;
    EXPECT_EQ(device_->Reset(&p), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->Reset(nullptr), D3DERR_INVALIDCALL);
}

// CreateDevice needs exactly one vertex processing kind among hardware, software and mixed, and it
// allows the pure flag only with hardware. It refuses the reference device type as not available,
// and each device it does create reports the same behaviour flags back.
TEST(DeviceCreation, BehaviourFlagsAndParametersAreChecked) {
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    struct Case {
        const char* what;
        D3DDEVTYPE type;
        DWORD flags;
        HRESULT expected;
    };
    const Case cases[] = {
        {"hardware", D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING, D3D_OK},
        {"software", D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3D_OK},
        {"mixed", D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING, D3D_OK},
        {"pure", D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, D3D_OK},
        {"no processing", D3DDEVTYPE_HAL, 0, D3DERR_INVALIDCALL},
        {"two kinds", D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING,
         D3DERR_INVALIDCALL},
        {"pure software", D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE,
         D3DERR_INVALIDCALL},
        {"reference device", D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DERR_NOTAVAILABLE},
    };
    // Each case gets fresh parameters, and a created device is released to 0 before the next case
    // runs.
    for (const Case& c : cases) {
        D3DPRESENT_PARAMETERS p = WindowlessParameters(16, 16);
        IDirect3DDevice9* device = nullptr;
        EXPECT_EQ(d3d->CreateDevice(0, c.type, nullptr, c.flags, &p, &device), c.expected) << c.what;
        if (device != nullptr) {
            D3DDEVICE_CREATION_PARAMETERS creation{};
            EXPECT_EQ(device->GetCreationParameters(&creation), D3D_OK);
            EXPECT_EQ(creation.BehaviorFlags, c.flags) << c.what;
            EXPECT_EQ(device->Release(), 0u) << c.what;
        }
    }
    D3DPRESENT_PARAMETERS p = WindowlessParameters(16, 16);
    IDirect3DDevice9* device = nullptr;
    // An adapter index of 5 is refused, as is a back buffer width of 0, and neither call writes a
    // device.
    EXPECT_EQ(d3d->CreateDevice(5, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              D3DERR_INVALIDCALL);
    p.BackBufferWidth = 0;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(d3d->Release(), 0u);
}

// Releasing the caller's reference to the Direct3D object returns 1 because the device holds it.
// GetDirect3D hands it back with a reference of its own, and the device's final Release reaches 0.
TEST(DeviceCreation, TheDeviceKeepsTheDirect3DObject) {
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS p = WindowlessParameters(16, 16);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
    // The device holds the object it came from, as Direct3D's does.
    EXPECT_EQ(d3d->Release(), 1u);
    IDirect3D9* owner = nullptr;
    ASSERT_EQ(device->GetDirect3D(&owner), D3D_OK);
    EXPECT_EQ(owner->GetAdapterCount(), 1u);
    owner->Release();
    D3DCAPS9 caps{};
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(device->Release(), 0u);
}

}  // namespace
}  // namespace device_test

namespace device_test {
namespace {

// Two devices on one thread each draw into their own context, however their
// calls interleave (each device skips asking EGL while nothing switched).
TEST(DeviceCreation, DevicesOnOneThreadKeepToTheirOwnContexts) {
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    IDirect3DDevice9* devices[2] = {};
    for (IDirect3DDevice9*& device : devices) {
        D3DPRESENT_PARAMETERS p = WindowlessParameters(8, 8);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
                  D3D_OK);
        // Depth testing is off because these clears touch only the target, which leaves the auto
        // depth buffer uncleared.
        ASSERT_EQ(device->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
        // The FVF is set once per device, so the later draws rely on each device keeping its own
        // state while the other one draws.
        ASSERT_EQ(device->SetFVF(kScreenFvf), D3D_OK);
    }
    const D3DCOLOR clears[2] = {0xFF200000u, 0xFF002000u};
    const D3DCOLOR draws[2] = {0xFFFF0000u, 0xFF00FF00u};
    for (int d = 0; d < 2; ++d) ASSERT_EQ(devices[d]->Clear(0, nullptr, D3DCLEAR_TARGET, clears[d], 1.0f, 0), D3D_OK);
    // Interleaved draws: left half on device 0, right half on device 1, and
    // a third quad on device 0 after device 1 has drawn.
    const ScreenVertex left[4] = {{0, 0, 0.5f, 1, draws[0]}, {4, 0, 0.5f, 1, draws[0]},
                                  {0, 4, 0.5f, 1, draws[0]}, {4, 4, 0.5f, 1, draws[0]}};
    const ScreenVertex right[4] = {{4, 0, 0.5f, 1, draws[1]}, {8, 0, 0.5f, 1, draws[1]},
                                   {4, 4, 0.5f, 1, draws[1]}, {8, 4, 0.5f, 1, draws[1]}};
    const ScreenVertex low[4] = {{0, 4, 0.5f, 1, draws[0]}, {4, 4, 0.5f, 1, draws[0]},
                                 {0, 8, 0.5f, 1, draws[0]}, {4, 8, 0.5f, 1, draws[0]}};
    // Each strip of two triangles fills one 4 by 4 quadrant of the 8 by 8 target.
    ASSERT_EQ(devices[0]->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, left, sizeof(ScreenVertex)), D3D_OK);
    ASSERT_EQ(devices[1]->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, right, sizeof(ScreenVertex)), D3D_OK);
    ASSERT_EQ(devices[0]->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, low, sizeof(ScreenVertex)), D3D_OK);

    // What each device's target holds at (2, 2), (6, 2) and (2, 6).
    const D3DCOLOR expected[2][3] = {{draws[0], clears[0], draws[0]}, {clears[1], draws[1], clears[1]}};
    for (int d = 0; d < 2; ++d) {
        IDirect3DSurface9* target = nullptr;
        IDirect3DSurface9* copy = nullptr;
        ASSERT_EQ(devices[d]->GetRenderTarget(0, &target), D3D_OK);
        ASSERT_EQ(devices[d]->CreateOffscreenPlainSurface(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
                  D3D_OK);
        // The copy must match the 8 by 8 X8R8G8B8 back buffer for GetRenderTargetData to succeed.
        ASSERT_EQ(devices[d]->GetRenderTargetData(target, copy), D3D_OK);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Reads one pixel through Pitch and forces the unused X8 byte to 0xFF, so that it compares
        // with the opaque expected colours.
        auto at = [&](int x, int y) {
            return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch +
                                                      4 * x) |
                   0xFF000000u;
        };
        EXPECT_EQ(at(2, 2), expected[d][0]) << "device " << d;
        EXPECT_EQ(at(6, 2), expected[d][1]) << "device " << d;
        EXPECT_EQ(at(2, 6), expected[d][2]) << "device " << d;
        copy->UnlockRect();
        copy->Release();
        target->Release();
    }
    // The devices are released first because each holds a reference to the Direct3D object.
    for (IDirect3DDevice9* device : devices) EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
}

}  // namespace
}  // namespace device_test
