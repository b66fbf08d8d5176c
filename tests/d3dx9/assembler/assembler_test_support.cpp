/*
 * Turns raw test text into a preprocessed source with one origin per line, runs the assembler on
 * it, and offers helpers for the results. RuntimeRejection asks the runtime decoder about the
 * tokens that AssembleText returns. HexWords formats those tokens for failure messages.
 */
#include "assembler_test_support.h"

#include <cstdio>

#include "assembler/assembler.h"
#include "shader/shader_parser.h"

namespace asm_test {

Assembled AssembleText(const std::string& text) {
    ossiant::d3dx9::PreprocessedSource source;
    source.text = text;
    uint32_t line = 1;
    source.origins.push_back({"test.asm", line});
    for (char c : text) {
        if (c == '\n') source.origins.push_back({"test.asm", ++line});
    }
    Assembled out;
    out.hr = ossiant::d3dx9::AssembleProgram(source, 0, out.tokens, out.messages);
    return out;
}

std::string RuntimeRejection(const std::vector<uint32_t>& tokens) {
    if (tokens.empty()) return "no tokens";
    ossiant::d3d9::shader::Program program;
    std::string reason;
    const HRESULT hr = ossiant::d3d9::shader::ParseShader(tokens.data(), tokens.size(), program, &reason);
    if (hr == S_OK) return "";
    // Whether the decoder refuses with a reason or without one, the result is never empty, so
    // callers can compare it against "" alone.
    return reason.empty() ? "rejected" : reason;
}

std::string HexWords(const std::vector<uint32_t>& words) {
    std::string out;
    char buffer[16];
    for (size_t i = 0; i < words.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "0x%08x", words[i]);
        if (i > 0) out += ", ";
        out += buffer;
    }
    return out;
}

}  // namespace asm_test
