// The shader assembler's entry for the library's own callers (the public
// D3DXAssembleShader functions and asm { } blocks in effects): source that
// has already been through the preprocessor, to Direct3D shader tokens.
#pragma once

#include <string>
#include <vector>

#include "d3dx9/types.h"
#include "preprocessor/preprocessor.h"

namespace ossiant::d3dx9 {

// Assembles one shader program: the version ("vs_1_1" ... "ps_3_0") first,
// then its instructions. `tokens` receives the version token, the
// instruction tokens and the end token. On failure returns
// D3DXERR_INVALIDDATA (E_OUTOFMEMORY when memory runs out) and appends one
// "file(line): error Xnnnn: message" line per error to `messages`, the
// place taken from `source.origins`.
HRESULT AssembleProgram(const PreprocessedSource& source, DWORD flags, std::vector<DWORD>& tokens,
                        std::string& messages);

}  // namespace ossiant::d3dx9
