// The integer constant expressions of #if and #elif, after macro
// replacement and "defined": C's operators and precedence over intmax_t /
// uintmax_t, identifiers left over count as 0.
#pragma once

#include <string>
#include <vector>

#include "preprocessor/pp_token.h"

namespace ossiant::d3dx9 {

// Evaluates `tokens`; on success `value` tells whether the result is
// nonzero. On failure returns false with `error` set ("invalid #if
// expression", "division by zero in #if", ...).
bool EvaluateIfExpression(const std::vector<Token>& tokens, bool& value, std::string& error);

}  // namespace ossiant::d3dx9
