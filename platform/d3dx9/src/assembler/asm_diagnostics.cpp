/*
 * Gathers assembler errors into one text, one "where: error Xnnnn: message" line each, capping
 * both the number of errors and the length of each message.
 */
#include "assembler/asm_diagnostics.h"

namespace ossiant::d3dx9 {

void Diagnostics::Error(uint32_t line, AsmError code, std::string_view message) {
    if (full()) return;
    ++errors_;
    text_ += source_.Where(line);
    text_ += ": error X";
    text_ += std::to_string(static_cast<unsigned>(code));
    text_ += ": ";
    // Messages quote source text; a hostile line must not make them huge.
    constexpr size_t kMaxMessage = 240;
    if (message.size() > kMaxMessage) {
        text_ += message.substr(0, kMaxMessage);
        text_ += "...";
    } else {
        text_ += message;
    }
    text_ += '\n';
    // The error that reaches kMaxErrors adds a single limit line. Every later call returns at the
    // top, so the limit line appears exactly once.
    if (full()) {
        text_ += source_.Where(line);
        text_ += ": error X";
        text_ += std::to_string(static_cast<unsigned>(AsmError::Limit));
        text_ += ": too many errors, assembly stopped\n";
    }
}

}  // namespace ossiant::d3dx9
