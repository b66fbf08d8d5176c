/*
 * Assembles preprocessed text line by line. The first nonblank line must name the version; that
 * creates the InstructionEncoder and puts the version token first in words. Each later line is
 * lexed, parsed into a Statement and encoded, and its errors go to Diagnostics without stopping
 * the run. Finish then reports the errors that only the whole program shows, the end token closes
 * the stream, and AssembleProgram turns the outcome into an HRESULT, leaving tokens empty on every
 * failure.
 */
#include "assembler/assembler.h"

#include <cctype>
#include <new>
#include <optional>

#include "assembler/asm_diagnostics.h"
#include "assembler/asm_instruction_encoder.h"
#include "assembler/asm_lexer.h"
#include "assembler/asm_statement.h"
#include "assembler/asm_version.h"
#include "d3dx9/status.h"

namespace ossiant::d3dx9 {
namespace {

// The next line of the text and its 1-based number.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    // Splits at '\n' and drops one trailing '\r', so CRLF text reads the same; text ending in '\n'
    // yields no empty last line, because pos_ then reaches the size.
    bool Next(std::string_view& line, uint32_t& number) {
        if (pos_ >= text_.size()) return false;
        const size_t end = text_.find('\n', pos_);
        const size_t stop = end == std::string_view::npos ? text_.size() : end;
        line = text_.substr(pos_, stop - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = stop + 1;
        number = ++line_;
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    uint32_t line_ = 0;
};

// Reads the version line: its first word, and nothing else on the line.
bool ReadVersion(std::string_view text, uint32_t line, ShaderVersion& version, Diagnostics& diagnostics) {
    // The word runs to the first whitespace character.
    size_t end = 0;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string_view word = text.substr(0, end);
    const auto parsed = ParseVersionName(word);
    if (!parsed) {
        if (LooksLikeVersion(word)) {
            diagnostics.Error(line, AsmError::Version, "unknown shader version '" + std::string(word) + "'");
        } else {
            diagnostics.Error(line, AsmError::Version,
                              "missing version: a program starts with vs_1_1 ... vs_3_0 or ps_1_1 ... ps_3_0");
        }
        return false;
    }
    // Text after the version is an error, but the version is still taken, so later lines are still
    // checked.
    if (end < text.size()) {
        diagnostics.Error(line, AsmError::Syntax, "unexpected text after the version");
    }
    version = *parsed;
    return true;
}

void Assemble(const PreprocessedSource& source, std::vector<DWORD>& tokens, Diagnostics& diagnostics) {
    LineReader lines(source.text);
    std::string_view line;
    uint32_t number = 0;
    // The last nonblank line, passed to Finish for errors found at the end of the program.
    uint32_t lastLine = 1;
    ShaderVersion version;
    bool haveVersion = false;
    std::vector<uint32_t> words;
    std::optional<InstructionEncoder> encoder;
    std::vector<LexToken> lexed;
    Statement statement;
    OperandError error;
    // Reading stops once the diagnostics are full; an error on one line does not stop the next.
    while (!diagnostics.full() && lines.Next(line, number)) {
        const std::string_view text = StripComment(line);
        if (text.empty()) continue;
        lastLine = number;
        if (!haveVersion) {
            // Without a version no line can be encoded, so a bad first line ends the run.
            if (!ReadVersion(text, number, version, diagnostics)) return;
            haveVersion = true;
            encoder.emplace(version, words);
            // Pushed before any line is encoded, so the version token is always the first word.
            words.push_back(version.Token());
            continue;
        }
        char bad = 0;
        if (!LexLine(line, lexed, bad)) {
            diagnostics.Error(number, AsmError::Syntax, std::string("unexpected character '") + bad + "'");
            continue;
        }
        // Encode runs only when parsing succeeded; either failure leaves its code and message in
        // error.
        if (!ParseStatement(lexed, version, statement, error) || !encoder->Encode(statement, number, error)) {
            diagnostics.Error(number, error.code, error.message);
        }
    }
    if (!haveVersion) {
        diagnostics.Error(number == 0 ? 1 : number, AsmError::Version, "missing version: the program is empty");
        return;
    }
    for (const LineError& e : encoder->Finish(lastLine)) diagnostics.Error(e.line, e.error.code, e.error.message);
    words.push_back(asm_encoding::kEndToken);
    // Tokens are copied even when errors were reported; AssembleProgram clears them in that case.
    tokens.assign(words.begin(), words.end());
}

}  // namespace

HRESULT AssembleProgram(const PreprocessedSource& source, DWORD flags, std::vector<DWORD>& tokens,
                        std::string& messages) {
    (void)flags;  // debug information and validation switches change nothing in the tokens written
    try {
        tokens.clear();
        Diagnostics diagnostics(source);
        Assemble(source, tokens, diagnostics);
        if (diagnostics.failed()) {
            tokens.clear();
            // Messages are appended, so text the caller already holds is kept.
            messages += diagnostics.text();
            return D3DXERR_INVALIDDATA;
        }
        return S_OK;
    } catch (const std::bad_alloc&) {
        tokens.clear();
        return E_OUTOFMEMORY;
    } catch (...) {
        tokens.clear();
        return E_FAIL;
    }
}

}  // namespace ossiant::d3dx9
