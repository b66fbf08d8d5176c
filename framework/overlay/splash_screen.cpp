/*
 * Shows one picture over the whole window before a test starts, unless the options turn it off.
 * The file is found through FindMediaFile, loaded as a texture and drawn with a sprite stretched
 * from its 512-pixel design size to the back buffer, then presented at once. Every object created
 * here is released before returning.
 */
#include "overlay/splash_screen.h"

#include "d3dx9/math.h"
#include "d3dx9/sprite.h"
#include "overlay/media_search.h"
#include "overlay/texture_loader.h"

namespace ossiant::framework {
namespace {

// The pictures are made for a 512 x 512 window and stretched to the real one.
constexpr float kPictureSize = 512.0f;

// The surface is released before GetDesc's result is checked; width and height are untouched on
// failure.
bool BackBufferSize(IDirect3DDevice9* device, UINT* width, UINT* height) {
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) || backBuffer == nullptr)
        return false;
    D3DSURFACE_DESC desc{};
    const HRESULT hr = backBuffer->GetDesc(&desc);
    backBuffer->Release();
    if (FAILED(hr)) return false;
    *width = desc.Width;
    *height = desc.Height;
    return true;
}

bool HasDepthBuffer(IDirect3DDevice9* device) {
    IDirect3DSurface9* depth = nullptr;
    if (FAILED(device->GetDepthStencilSurface(&depth)) || depth == nullptr) return false;
    depth->Release();
    return true;
}

}  // namespace

HRESULT ShowSplashScreen(IDirect3DDevice9* device, const std::string& moduleFolder, const char* pictureName,
                         const host::OptionsStore& options) {
    // A missing option counts as 1, so only an explicit 0 skips the picture, returning success
    // without touching the device.
    if (options.ReadInt(kShowTestSplashOption, 1) == 0) return S_OK;
    if (device == nullptr || pictureName == nullptr) return E_FAIL;
    std::string path;
    if (!FindMediaFile(moduleFolder, pictureName, &path)) return E_FAIL;

    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = LoadTextureFile(device, path, &texture);
    if (FAILED(hr)) return hr;
    ID3DXSprite* sprite = nullptr;
    hr = D3DXCreateSprite(device, &sprite);
    if (FAILED(hr)) {
        texture->Release();
        return hr;
    }

    UINT width = 0, height = 0;
    // The device must report D3D_OK, so a lost device fails here before anything is drawn.
    if (device->TestCooperativeLevel() != D3D_OK || !BackBufferSize(device, &width, &height)) {
        sprite->Release();
        texture->Release();
        return E_FAIL;
    }
    // Clearing a depth buffer that is not there would fail the whole clear.
    const DWORD clearFlags = D3DCLEAR_TARGET | (HasDepthBuffer(device) ? D3DCLEAR_ZBUFFER : 0u);
    device->Clear(0, nullptr, clearFlags, 0xFF000000, 1.0f, 0);
    if (SUCCEEDED(device->BeginScene())) {
        D3DXMATRIX scaling;
        // Example: a 1024 x 768 back buffer scales the picture by 2.0 and 1.5.
        D3DXMatrixScaling(&scaling, static_cast<float>(width) / kPictureSize, static_cast<float>(height) / kPictureSize,
                          1.0f);
        if (SUCCEEDED(sprite->Begin(0))) {
            sprite->SetTransform(&scaling);
            sprite->Draw(texture, nullptr, nullptr, nullptr, 0xFFFFFFFF);
            sprite->End();
        }
        device->EndScene();
    }
    // Presented even if BeginScene failed, showing the cleared frame; the results of Clear,
    // drawing and Present do not change the S_OK returned.
    device->Present(nullptr, nullptr, nullptr, nullptr);
    sprite->Release();
    texture->Release();
    return S_OK;
}

}  // namespace ossiant::framework
