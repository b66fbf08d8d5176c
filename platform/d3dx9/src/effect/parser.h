// The effect compiler's front: preprocessed .fx text to an
// EffectDescription, with asm blocks assembled and `compile` expressions
// handed to the registered HLSL compiler. Needs no device.
#pragma once

#include <string>

#include "effect/effect_description.h"
#include "preprocessor/preprocessor.h"

namespace ossiant::d3dx9 {

// On failure returns E_FAIL (E_OUTOFMEMORY when memory runs out) and
// appends one "file(line): error: ..." line per error to `messages`.
HRESULT ParseEffect(const PreprocessedSource& source, DWORD flags, EffectDescription& effect, std::string& messages);

}  // namespace ossiant::d3dx9
