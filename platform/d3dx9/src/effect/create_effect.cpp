// The public entry points: D3DXCreateEffect and D3DXCreateEffectFromFileA.
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "common/buffer_object.h"
#include "common/file_bytes.h"
#include "d3dx9/effect.h"
#include "effect/effect_object.h"
#include "effect/parser.h"
#include "preprocessor/preprocessor.h"

namespace ossiant::d3dx9 {
namespace {

// Text errors (preprocessor, syntax, states, asm blocks) all fail with
// E_FAIL, the status D3DX gives for an effect that does not compile; the
// details are in the error buffer.
HRESULT CreateFromText(IDirect3DDevice9* device, std::string_view text, std::string_view fileName,
                       const D3DXMACRO* defines, ID3DXInclude* include, const char* includeDirectory, DWORD flags,
                       ID3DXEffect** effect, ID3DXBuffer** errors) {
    std::string messages;
    HRESULT hr = D3D_OK;
    try {
        // A zero byte ends the text, as C strings handed in whole often do.
        const size_t end = text.find('\0');
        if (end != std::string_view::npos) text = text.substr(0, end);
        PreprocessedSource source;
        hr = Preprocess(text, fileName, defines, include, includeDirectory, source, messages);
        EffectDescription description;
        if (SUCCEEDED(hr)) hr = ParseEffect(source, flags, description, messages);
        if (SUCCEEDED(hr)) hr = CreateEffectObject(device, std::move(description), effect);
        if (FAILED(hr) && hr != E_OUTOFMEMORY) hr = E_FAIL;
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    }
    HandOver(messages.empty() ? nullptr : MakeTextBuffer(messages), errors);
    return hr;
}

}  // namespace
}  // namespace ossiant::d3dx9

HRESULT D3DXCreateEffect(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                         LPD3DXINCLUDE pInclude, DWORD Flags, LPD3DXEFFECTPOOL, LPD3DXEFFECT* ppEffect,
                         LPD3DXBUFFER* ppCompilationErrors) {
    if (ppCompilationErrors != nullptr) *ppCompilationErrors = nullptr;
    if (pDevice == nullptr || pSrcData == nullptr || SrcDataLen == 0 || ppEffect == nullptr)
        return D3DERR_INVALIDCALL;
    *ppEffect = nullptr;
    return ossiant::d3dx9::CreateFromText(pDevice, std::string_view(static_cast<const char*>(pSrcData), SrcDataLen),
                                          "memory", pDefines, pInclude, nullptr, Flags, ppEffect,
                                          ppCompilationErrors);
}

HRESULT D3DXCreateEffectFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                  LPD3DXINCLUDE pInclude, DWORD Flags, LPD3DXEFFECTPOOL, LPD3DXEFFECT* ppEffect,
                                  LPD3DXBUFFER* ppCompilationErrors) {
    if (ppCompilationErrors != nullptr) *ppCompilationErrors = nullptr;
    if (pDevice == nullptr || pSrcFile == nullptr || ppEffect == nullptr) return D3DERR_INVALIDCALL;
    *ppEffect = nullptr;
    try {
        std::vector<uint8_t> bytes;
        const HRESULT read = ossiant::d3dx9::ReadFileBytes(pSrcFile, bytes);
        if (FAILED(read)) return read;
        // #include "x" without a handler opens x beside the effect file.
        const std::string path(pSrcFile);
        const size_t slash = path.find_last_of('/');
        const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
        return ossiant::d3dx9::CreateFromText(
            pDevice, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, pDefines,
            pInclude, pInclude == nullptr ? directory.c_str() : nullptr, Flags, ppEffect, ppCompilationErrors);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}
