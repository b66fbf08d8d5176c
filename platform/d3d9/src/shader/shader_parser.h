// Decodes and validates a Direct3D 9 shader token stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ossiant/hresult.h"
#include "shader/shader_program.h"

namespace ossiant::d3d9::shader {

// The status Direct3D gives for a shader it refuses (D3DERR_INVALIDCALL).
inline constexpr HRESULT kInvalidShader = static_cast<HRESULT>(0x8876086Cu);

// Reads at most maxWords words from `words`, stopping at the end token.
// S_OK fills `out`; any malformed stream gives kInvalidShader (E_INVALIDARG for
// a null pointer, E_OUTOFMEMORY when allocation fails) and, when `error` is
// given, a one-line reason with the word offset.
HRESULT ParseShader(const uint32_t* words, size_t maxWords, Program& out,
                    std::string* error = nullptr) noexcept;

}  // namespace ossiant::d3d9::shader
