// The runtime as a module sees it: a shared library with one entry point.
#include <dlfcn.h>

#include <cstring>

#include <gtest/gtest.h>

#include "d3d9/d3d9.h"

namespace {

using CreateFunction = IDirect3D9* (*)(UINT);

TEST(Library, ExportsDirect3DCreate9ForItsSdkVersionOnly) {
    // RTLD_NOW resolves every symbol at load time, so an undefined one fails here rather than at a
    // later call.
    void* library = dlopen(OSSIANT_D3D9_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto create = reinterpret_cast<CreateFunction>(dlsym(library, "Direct3DCreate9"));
    ASSERT_NE(create, nullptr);
    // Nothing of the runtime's inside leaks into the symbol table.
    EXPECT_EQ(dlsym(library, "_ZN7ossiant4d3d915Direct3D9Object6CreateEv"),
              nullptr);

    // Only the exact SDK version is accepted; a version one either side of it yields null.
    EXPECT_EQ(create(D3D_SDK_VERSION - 1), nullptr);
    EXPECT_EQ(create(D3D_SDK_VERSION + 1), nullptr);

    IDirect3D9* d3d = create(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    // The object must report at least one adapter, and that adapter must have a non-empty
    // description string.
    EXPECT_GE(d3d->GetAdapterCount(), 1u);
    D3DADAPTER_IDENTIFIER9 id{};
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &id), D3D_OK);
    EXPECT_GT(std::strlen(id.Description), 0u);

    // These parameters ask for no auto depth-stencil, so Clear below asks for the target only.
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 16;
    p.BackBufferHeight = 16;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The device is released first because it holds a reference to the Direct3D object.
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
}

}  // namespace
