// Helpers of the assembler tests: assemble text as the preprocessor would
// hand it over, and ask the runtime's decoder whether it takes the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3dx9/d3dx9.h"

namespace asm_test {

struct Assembled {
    HRESULT hr = E_FAIL;
    std::vector<uint32_t> tokens;
    std::string messages;
};

// Assembles `text` through AssembleProgram, each line named "test.asm(n)".
Assembled AssembleText(const std::string& text);

// Empty when the runtime's shader decoder accepts the stream; its reason
// otherwise.
std::string RuntimeRejection(const std::vector<uint32_t>& tokens);

// "0x0000ffff, 0x80000000, ..." for failure messages.
std::string HexWords(const std::vector<uint32_t>& words);

}  // namespace asm_test
