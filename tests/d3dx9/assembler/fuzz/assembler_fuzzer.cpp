// libFuzzer target: any bytes as assembly source through D3DXAssembleShader
// (preprocessor included). Aborts on a crash, on a failure without an error
// text, and on a success whose stream is malformed or that the runtime's
// shader decoder refuses.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3dx9/d3dx9.h"
#include "shader/shader_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) return 0;
    ID3DXBuffer* shader = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT hr = D3DXAssembleShader(reinterpret_cast<const char*>(data), static_cast<UINT>(size), nullptr,
                                          nullptr, 0, &shader, &errors);
    if (hr == S_OK) {
        if (shader == nullptr || shader->GetBufferSize() < 8 || shader->GetBufferSize() % 4 != 0) std::abort();
        const auto* words = static_cast<const DWORD*>(shader->GetBufferPointer());
        const size_t count = shader->GetBufferSize() / 4;
        if (words[count - 1] != 0x0000FFFFu) std::abort();
        if (D3DXGetShaderSize(words) != shader->GetBufferSize()) std::abort();
        ossiant::d3d9::shader::Program program;
        if (ossiant::d3d9::shader::ParseShader(words, count, program) != S_OK) std::abort();
    } else {
        if (shader != nullptr) std::abort();
        if (hr == D3DXERR_INVALIDDATA) {
            if (errors == nullptr) std::abort();
            const char* text = static_cast<const char*>(errors->GetBufferPointer());
            if (text[errors->GetBufferSize() - 1] != '\0') std::abort();
        }
    }
    if (shader != nullptr) shader->Release();
    if (errors != nullptr) errors->Release();
    return 0;
}
