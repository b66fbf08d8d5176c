// Error codes of the assembler and the list its messages gather in, each
// "file(line): error Xnnnn: message".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "preprocessor/preprocessor.h"

namespace ossiant::d3dx9 {

// The number after "X" in a message: one per kind of fault, so callers
// and tests can tell them apart without matching words.
enum class AsmError : uint16_t {
    Version = 5001,           // missing or unknown version line
    UnknownInstruction = 5002,
    NotInVersion = 5003,      // instruction the version does not have
    BadRegister = 5004,       // register file or number the version does not have
    BadWriteMask = 5005,
    OperandCount = 5006,
    BadSwizzle = 5007,
    BadModifier = 5008,       // source, instruction or result modifier not allowed
    Syntax = 5009,
    OperandKind = 5010,       // a register of the wrong file for this operand
    FlowControl = 5011,       // unbalanced blocks, misplaced label
    Limit = 5012,             // too many instructions, output too large
    Declaration = 5013,
    Coissue = 5014,
};

class Diagnostics {
public:
    explicit Diagnostics(const PreprocessedSource& source) : source_(source) {}

    // Adds one error at an output line (1-based) of the preprocessed text.
    void Error(uint32_t line, AsmError code, std::string_view message);
    bool failed() const { return errors_ != 0; }
    // Past this many errors the rest of the program is not looked at.
    bool full() const { return errors_ >= kMaxErrors; }
    const std::string& text() const { return text_; }

    static constexpr uint32_t kMaxErrors = 200;

private:
    const PreprocessedSource& source_;
    std::string text_;
    uint32_t errors_ = 0;
};

}  // namespace ossiant::d3dx9
