/*
 * Drives the library's Direct3D 9 device through its interface for the benchmark. Create makes the
 * device and two objects of each kind (values 0 and 1), then Restore sets value 0 of every kind. A
 * scene is opened that stays open until the destructor. Run then either alternates values or
 * repeats value 0 through Change, and Draw issues one triangle. CoveredPixels copies the back
 * buffer into a system-memory surface and counts the pixels drawn. All calls after Create use the
 * pointers that Build filled.
 */
#include "d3d_side.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "d3d_shaders.h"
#include "device/device.h"
#include "scene_data.h"

namespace bench {
namespace {

// Releases the object and nulls the pointer, so a later call on a pointer that was never filled
// does nothing.
template <typename T>
void ReleaseObject(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

// Formats the HRESULT as eight hex digits. snprintf cuts a message longer than the buffer instead
// of overrunning it.
std::string Failed(const char* what, HRESULT hr) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed: 0x%08X", what, static_cast<unsigned>(hr));
    return text;
}

}  // namespace

// On failure the unique_ptr destroys the partly built side, and the destructor releases whatever
// was made, since every pointer starts out null.
std::unique_ptr<D3dSide> D3dSide::Create(std::string& error) {
    std::unique_ptr<D3dSide> side(new D3dSide());
    if (!side->Build(error)) return nullptr;
    return side;
}

// Releases the dependent objects before the device and the device before the Direct3D object.
// EndScene closes the scene that Build opened.
D3dSide::~D3dSide() {
    ReleaseObject(readback_);
    for (auto& texture : textures_) ReleaseObject(texture);
    for (auto& buffer : buffers_) ReleaseObject(buffer);
    for (auto& shader : pixelShaders_) ReleaseObject(shader);
    for (auto& shader : vertexShaders_) ReleaseObject(shader);
    ReleaseObject(declaration_);
    if (device_) device_->EndScene();
    ReleaseObject(device_);
    ReleaseObject(direct3d_);
}

bool D3dSide::Build(std::string& error) {
    direct3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3d_) {
        error = "Direct3DCreate9 answered null: no OpenGL 3.3 core context";
        return false;
    }
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = kTargetSize;
    parameters.BackBufferHeight = kTargetSize;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    HRESULT hr = direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                         &parameters, &device_);
    if (FAILED(hr)) {
        error = Failed("CreateDevice", hr);
        return false;
    }
    // The library's device behind the interface: for its context and counters.
    implementation_ = static_cast<ossiant::d3d9::Device*>(device_);
    if (!BuildResources(error)) return false;
    // The starting state is set before the scene opens. Clear then empties the target, so
    // CoveredPixels counts only what the batches draw.
    if (FAILED(hr = Restore())) {
        error = Failed("setting the starting state", hr);
        return false;
    }
    if (FAILED(hr = device_->BeginScene())) {
        error = Failed("BeginScene", hr);
        return false;
    }
    Clear();
    return true;
}

bool D3dSide::BuildResources(std::string& error) {
    // A single FLOAT4 position at offset 0 of stream 0, matching the vertex shaders' dcl of v0 as
    // position.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        D3DDECL_END(),
    };
    HRESULT hr = device_->CreateVertexDeclaration(elements, &declaration_);
    // The comma expression stores the message and then returns false.
    if (FAILED(hr)) return error = Failed("CreateVertexDeclaration", hr), false;
    // Each pass builds value i of four kinds: a vertex shader, a pixel shader, a vertex buffer and
    // a texture. Both buffers hold the same triangle, so streams differ only by object.
    for (int i = 0; i < 2; ++i) {
        std::vector<uint32_t> tokens = VertexShaderTokens(i);
        if (FAILED(hr = device_->CreateVertexShader(tokens.data(), &vertexShaders_[i])))
            return error = Failed("CreateVertexShader", hr), false;
        tokens = PixelShaderTokens(i);
        if (FAILED(hr = device_->CreatePixelShader(tokens.data(), &pixelShaders_[i])))
            return error = Failed("CreatePixelShader", hr), false;

        if (FAILED(hr = device_->CreateVertexBuffer(sizeof kTriangle, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                                    &buffers_[i], nullptr)))
            return error = Failed("CreateVertexBuffer", hr), false;
        void* vertices = nullptr;
        // Offset 0 with size 0 locks the whole buffer.
        if (FAILED(hr = buffers_[i]->Lock(0, 0, &vertices, 0))) return error = Failed("Lock", hr), false;
        std::memcpy(vertices, kTriangle, sizeof kTriangle);
        buffers_[i]->Unlock();

        if (FAILED(hr = device_->CreateTexture(kTextureSize, kTextureSize, 1, 0, D3DFMT_A8R8G8B8,
                                               D3DPOOL_MANAGED, &textures_[i], nullptr)))
            return error = Failed("CreateTexture", hr), false;
        D3DLOCKED_RECT locked{};
        if (FAILED(hr = textures_[i]->LockRect(0, &locked, nullptr, 0))) return error = Failed("LockRect", hr), false;
        for (int y = 0; y < kTextureSize; ++y) {
            // Rows are stepped by Pitch rather than by width times four, because locked rows may
            // be padded.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < kTextureSize; ++x) row[x] = kTexelColours[i];
        }
        textures_[i]->UnlockRect(0);
    }
    // The system-memory surface is the destination for GetRenderTargetData in CoveredPixels.
    if (FAILED(hr = device_->CreateOffscreenPlainSurface(kTargetSize, kTargetSize, D3DFMT_X8R8G8B8,
                                                         D3DPOOL_SYSTEMMEM, &readback_, nullptr)))
        return error = Failed("CreateOffscreenPlainSurface", hr), false;
    return true;
}

// The state every batch starts from and ends in (value 0 of each kind).
HRESULT D3dSide::Restore() {
    // Sets the declaration, then value 0 of each kind. It stops at the first failure and returns
    // that HRESULT.
    HRESULT hr = device_->SetVertexDeclaration(declaration_);
    if (SUCCEEDED(hr)) hr = device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    for (Kind kind : kKinds) {
        if (SUCCEEDED(hr)) hr = Change(kind, 0);
    }
    return hr;
}

void D3dSide::MakeCurrent() { implementation_->MakeCurrent(); }

// Value `which` (0 or 1) of one kind, through the interface.
inline HRESULT D3dSide::Change(Kind kind, int which) {
    switch (kind) {
        case Kind::RenderState: return device_->SetRenderState(D3DRS_ALPHABLENDENABLE, which);
        case Kind::Texture: return device_->SetTexture(0, textures_[which]);
        case Kind::StreamSource: return device_->SetStreamSource(0, buffers_[which], 0, kVertexStride);
        case Kind::VertexShader: return device_->SetVertexShader(vertexShaders_[which]);
        case Kind::PixelShader: return device_->SetPixelShader(pixelShaders_[which]);
        // Four constant registers starting at c0, the ones the vertex shaders multiply the
        // position by.
        case Kind::VertexConstants: return device_->SetVertexShaderConstantF(0, kConstants[which], 4);
    }
    // Reached only for a Kind outside the enumerators.
    return D3DERR_INVALIDCALL;
}

// (i + 1) & 1 gives 1, 0, 1, 0 and so on. With an even count the last call sets value 0 again:
// count 4 sets 1, 0, 1, 0. FAILED yields 0 or 1, so each failed call adds one.
int D3dSide::Run(Kind kind, Variant variant, int count) {
    // The same loops as the GL side; a failed call is counted, which costs
    // a comparison.
    int failures = 0;
    switch (variant) {
        case Variant::ChangeDraw:
            for (int i = 0; i < count; ++i) {
                failures += FAILED(Change(kind, (i + 1) & 1));
                failures += FAILED(Draw());
            }
            break;
        case Variant::RedundantDraw:
            for (int i = 0; i < count; ++i) {
                failures += FAILED(Change(kind, 0));
                failures += FAILED(Draw());
            }
            break;
        case Variant::ChangeOnly:
            for (int i = 0; i < count; ++i) failures += FAILED(Change(kind, (i + 1) & 1));
            break;
        case Variant::RedundantOnly:
            for (int i = 0; i < count; ++i) failures += FAILED(Change(kind, 0));
            break;
        case Variant::DrawOnly:
            for (int i = 0; i < count; ++i) failures += FAILED(Draw());
            break;
    }
    return failures;
}

void D3dSide::Finish() {
    // If the context cannot be made current, nothing is waited for and nothing is reported.
    if (implementation_->MakeCurrent()) glFinish();
}

std::string D3dSide::CheckErrors() {
    // glGetError reads the current context, so the device's context must be current first.
    if (!implementation_->MakeCurrent()) return "the device's context cannot be made current";
    GLenum first = glGetError();
    if (first == GL_NO_ERROR) return std::string();
    // Drains the remaining queued errors so the next check starts empty. Only the first code is
    // reported, in decimal.
    while (glGetError() != GL_NO_ERROR) {
    }
    return "GL error " + std::to_string(first) + " in the device's context";
}

// Returns -1 if the back buffer, the copy or the lock fails. Otherwise a pixel counts when any of
// its R, G or B bytes is nonzero. The mask drops the X byte, which Clear fills with 0xFF.
int D3dSide::CoveredPixels() {
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) return -1;
    HRESULT hr = device_->GetRenderTargetData(backBuffer, readback_);
    // GetBackBuffer added a reference, which is dropped as soon as the copy is made.
    backBuffer->Release();
    D3DLOCKED_RECT locked{};
    if (FAILED(hr) || FAILED(readback_->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return -1;
    int covered = 0;
    for (int y = 0; y < kTargetSize; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < kTargetSize; ++x) covered += (row[x] & 0x00FFFFFFu) != 0;
    }
    readback_->UnlockRect();
    return covered;
}

// Clears colour to black (its alpha or X byte 0xFF), depth to 1.0 and stencil to 0.
void D3dSide::Clear() { device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000u, 1.0f, 0); }

const ossiant::d3d9::state::FrameStatistics& D3dSide::Statistics() const { return implementation_->Statistics(); }

}  // namespace bench
