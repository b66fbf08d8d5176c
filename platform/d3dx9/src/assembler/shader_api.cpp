// The public assembly functions: preprocess, assemble, hand back buffers.
#include <new>
#include <string>
#include <vector>

#include "assembler/asm_instruction_table.h"
#include "assembler/asm_version.h"
#include "assembler/assembler.h"
#include "common/buffer_object.h"
#include "common/file_bytes.h"
#include "d3dx9/shader.h"
#include "d3dx9/status.h"

namespace ossiant::d3dx9 {
namespace {

// Messages of source given in memory name it "memory", as in "memory(3): error ...".
constexpr const char* kMemorySourceName = "memory";

constexpr DWORD kCommentOpcode = 0xFFFE;
constexpr DWORD kEndToken = 0x0000FFFF;

HRESULT AssembleText(std::string_view text, const char* fileName, const D3DXMACRO* defines, ID3DXInclude* include,
                     const char* includeDirectory, DWORD flags, ID3DXBuffer** shader, ID3DXBuffer** errors) {
    if (shader != nullptr) *shader = nullptr;
    if (errors != nullptr) *errors = nullptr;
    std::string messages;
    PreprocessedSource preprocessed;
    HRESULT hr = Preprocess(text, fileName, defines, include, includeDirectory, preprocessed, messages);
    if (SUCCEEDED(hr)) {
        std::vector<DWORD> tokens;
        hr = AssembleProgram(preprocessed, flags, tokens, messages);
        if (SUCCEEDED(hr) && shader != nullptr) {
            ID3DXBuffer* buffer = MakeBuffer(tokens.size() * sizeof(DWORD));
            if (buffer == nullptr) return E_OUTOFMEMORY;
            std::copy(tokens.begin(), tokens.end(), static_cast<DWORD*>(buffer->GetBufferPointer()));
            *shader = buffer;
        }
    } else if (hr != E_OUTOFMEMORY) {
        hr = D3DXERR_INVALIDDATA;
    }
    if (!messages.empty() && errors != nullptr) {
        *errors = MakeTextBuffer(messages);
    }
    return hr;
}

// The folder part of a path ("." for a bare name), where #include looks.
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace
}  // namespace ossiant::d3dx9

using namespace ossiant::d3dx9;

D3DXAPI HRESULT D3DXAssembleShader(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                                   LPD3DXINCLUDE pInclude, DWORD Flags, LPD3DXBUFFER* ppShader,
                                   LPD3DXBUFFER* ppErrorMsgs) {
    if (pSrcData == nullptr) return D3DERR_INVALIDCALL;
    try {
        return AssembleText(std::string_view(pSrcData, SrcDataLen), kMemorySourceName, pDefines, pInclude, nullptr,
                            Flags, ppShader, ppErrorMsgs);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

D3DXAPI HRESULT D3DXAssembleShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude,
                                            DWORD Flags, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs) {
    if (ppShader != nullptr) *ppShader = nullptr;
    if (ppErrorMsgs != nullptr) *ppErrorMsgs = nullptr;
    if (pSrcFile == nullptr) return D3DERR_INVALIDCALL;
    try {
        std::vector<uint8_t> bytes;
        const HRESULT hr = ReadFileBytes(pSrcFile, bytes);
        if (FAILED(hr)) return hr;
        const std::string directory = DirectoryOf(pSrcFile);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return AssembleText(text, pSrcFile, pDefines, pInclude, pInclude == nullptr ? directory.c_str() : nullptr,
                            Flags, ppShader, ppErrorMsgs);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

D3DXAPI DWORD D3DXGetShaderVersion(const DWORD* pFunction) {
    return pFunction == nullptr ? 0 : pFunction[0];
}

D3DXAPI UINT D3DXGetShaderSize(const DWORD* pFunction) {
    if (pFunction == nullptr) return 0;
    const DWORD versionToken = pFunction[0];
    ShaderVersion version;
    version.pixel = (versionToken >> 16) == 0xFFFF;
    version.major = static_cast<uint8_t>((versionToken >> 8) & 0xFF);
    version.minor = static_cast<uint8_t>(versionToken & 0xFF);
    // Walk instruction by instruction: a def value or a defi integer may
    // equal the end token, so words are not compared blindly.
    size_t pos = 1;
    while (pFunction[pos] != kEndToken) {
        const DWORD token = pFunction[pos];
        const DWORD opcode = token & 0xFFFF;
        if (opcode == kCommentOpcode) {
            pos += 1 + ((token >> 16) & 0x7FFF);
        } else if (version.major >= 2) {
            pos += 1 + ((token >> 24) & 0xF);
        } else {
            const int params = ParameterCount1x(static_cast<uint16_t>(opcode), version);
            pos += 1 + static_cast<size_t>(params < 0 ? 0 : params);
        }
    }
    return static_cast<UINT>((pos + 1) * sizeof(DWORD));
}
