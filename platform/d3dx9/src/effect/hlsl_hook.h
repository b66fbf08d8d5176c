// The one place where an HLSL compiler plugs into the effect framework.
// Effects keep their functions as text; `compile <profile> <function>(...)`
// in a pass or a shader initialiser asks the registered compiler for the
// tokens and for the registers its uniform parameters live in. With no
// compiler registered such effects fail to build with a clear message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "d3dx9/types.h"
#include "preprocessor/preprocessor.h"

namespace ossiant::d3dx9 {

enum class HlslRegisterSet : uint8_t { Bool, Int4, Float4, Sampler };

// Where one uniform parameter of the effect lives in the compiled program.
struct HlslConstant {
    std::string name;  // the effect parameter's name ("s.member" for a struct member)
    HlslRegisterSet set = HlslRegisterSet::Float4;
    uint32_t registerIndex = 0;
    uint32_t registerCount = 0;
};

struct HlslCompileRequest {
    const PreprocessedSource* source = nullptr;  // the whole preprocessed effect
    std::string_view function;                     // entry point name
    std::string_view profile;                      // "vs_2_0", "ps_3_0", ...
    std::string_view arguments;                    // text between the call's parentheses
    DWORD flags = 0;                               // D3DXSHADER_* given to the effect
    uint32_t line = 0;                             // output line of the compile expression
};

struct HlslCompileResult {
    std::vector<DWORD> tokens;  // version token first, end token last
    std::vector<HlslConstant> constants;
};

class HlslCompiler {
public:
    virtual ~HlslCompiler() = default;
    // On failure appends "file(line): error ..." lines to `messages`.
    virtual HRESULT Compile(const HlslCompileRequest& request, HlslCompileResult& result,
                            std::string& messages) = 0;
};

// Installs the compiler effects use from now on (null removes it). The
// caller keeps ownership; it must outlive every effect creation using it.
void RegisterHlslCompiler(HlslCompiler* compiler);
HlslCompiler* RegisteredHlslCompiler();

}  // namespace ossiant::d3dx9
