/*
 * Shared helpers for the effect tests. CreateEffect runs D3DXCreateEffect on a string, turns its
 * error buffer into text through BufferText and releases the buffer. Parse runs the preprocessor
 * and then, only if that succeeds, the effect parser, with no device and one message string for
 * both stages. The rest clear and draw coloured triangles, build a 2 x 2 solid texture and count
 * pixels near a colour.
 */
#include "effect_test_support.h"

#include "effect/parser.h"
#include "preprocessor/preprocessor.h"

namespace effect_test {

std::string BufferText(ID3DXBuffer* buffer) {
    // A null buffer or null data gives empty text; otherwise the contents are read up to the first
    // zero byte.
    if (buffer == nullptr || buffer->GetBufferPointer() == nullptr) return "";
    return std::string(static_cast<const char*>(buffer->GetBufferPointer()));
}

HRESULT CreateEffect(IDirect3DDevice9* device, const std::string& text, ID3DXEffect** effect, std::string* errors,
                     DWORD flags, const D3DXMACRO* defines) {
    ID3DXBuffer* buffer = nullptr;
    // The length is text.size(), so the text needs no terminating zero within that length.
    const HRESULT hr = D3DXCreateEffect(device, text.data(), static_cast<UINT>(text.size()), defines, nullptr, flags,
                                        nullptr, effect, &buffer);
    if (errors != nullptr) *errors = BufferText(buffer);
    if (buffer != nullptr) buffer->Release();
    return hr;
}

HRESULT Parse(const std::string& text, ossiant::d3dx9::EffectDescription& description, std::string* errors) {
    ossiant::d3dx9::PreprocessedSource source;
    std::string messages;
    HRESULT hr = ossiant::d3dx9::Preprocess(text, "test.fx", nullptr, nullptr, nullptr, source, messages);
    if (SUCCEEDED(hr)) hr = ossiant::d3dx9::ParseEffect(source, 0, description, messages);
    if (errors != nullptr) *errors = messages;
    return hr;
}

HRESULT DrawTriangles(IDirect3DDevice9* device, const std::vector<ColorVertex>& vertices, D3DCOLOR clear) {
    HRESULT hr = device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
    if (FAILED(hr)) return hr;
    device->SetFVF(kColorVertexFvf);
    hr = device->BeginScene();
    if (FAILED(hr)) return hr;
    // vertices.size() / 3 whole triangles are drawn; one or two trailing vertices are ignored.
    hr = device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                                 sizeof(ColorVertex));
    // EndScene runs even when the draw failed, so the scene is always closed, and a draw failure
    // is reported before an EndScene failure.
    const HRESULT end = device->EndScene();
    return FAILED(hr) ? hr : end;
}

std::vector<ColorVertex> ScreenQuad(DWORD color) {
    return {{-1, 1, 0.5f, color, 0, 0},  {1, 1, 0.5f, color, 1, 0},  {-1, -1, 0.5f, color, 0, 1},
            {-1, -1, 0.5f, color, 0, 1}, {1, 1, 0.5f, color, 1, 0},  {1, -1, 0.5f, color, 1, 1}};
}

IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, D3DCOLOR color) {
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        texture->Release();
        return nullptr;
    }
    for (int y = 0; y < 2; ++y) {
        // Rows are Pitch bytes apart, which may be more than the 8 bytes two pixels need.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        row[0] = row[1] = color;
    }
    texture->UnlockRect(0);
    return texture;
}

size_t CountNear(const std::vector<uint32_t>& pixels, uint32_t color, int tolerance) {
    size_t count = 0;
    for (uint32_t pixel : pixels)
        if (d3dx_test::ColorNear(pixel, color, tolerance)) ++count;
    return count;
}

}  // namespace effect_test
