/*
 * Drives the whole parse. The preprocessed text is tokenized once, and then ParseTopLevel is
 * called until the End token. The parse functions share one cursor, position_, through Peek, Next
 * and the Expect/Accept helpers. Any parse error is thrown as EffectParseError and caught in Run,
 * which writes it to messages_ with its file and line. Run then skips to the end of the failing
 * declaration, so later declarations still get parsed and report their own errors. ParseEffect
 * clears the description, runs the parser, and returns E_FAIL when any error was counted and
 * E_OUTOFMEMORY when allocation fails.
 */
#include "effect/parser.h"

#include <new>

#include "effect/parser_core.h"

namespace ossiant::d3dx9 {

EffectParser::EffectParser(const PreprocessedSource& source, DWORD flags, EffectDescription& effect, std::string& messages)
    : source_(source), flags_(flags), effect_(effect), messages_(messages) {}

const FxToken& EffectParser::Peek(size_t ahead) const {
    const size_t at = position_ + ahead;
    // Looking past the end returns the final token, the one Run's loop treats as End, so lookahead
    // never indexes beyond the vector.
    return at < tokens_.size() ? tokens_[at] : tokens_.back();
}

const FxToken& EffectParser::Next() {
    const FxToken& token = Peek();
    // Never moves past the final token, so a loop that calls Next until End always stops.
    if (position_ + 1 < tokens_.size()) ++position_;
    return token;
}

bool EffectParser::IsPunct(char c, size_t ahead) const {
    const FxToken& token = Peek(ahead);
    // Only the token's first character is compared.
    return token.kind == FxTokenKind::Punct && token.text[0] == c;
}

bool EffectParser::IsWord(std::string_view word, size_t ahead) const {
    const FxToken& token = Peek(ahead);
    return token.kind == FxTokenKind::Identifier && token.text == word;
}

bool EffectParser::IsWordIgnoringCase(std::string_view word, size_t ahead) const {
    const FxToken& token = Peek(ahead);
    return token.kind == FxTokenKind::Identifier && EqualsIgnoringCase(token.text, word);
}

static std::string Describe(const FxToken& token) {
    if (token.kind == FxTokenKind::End) return "end of file";
    if (token.kind == FxTokenKind::String) return "a string";
    return "'" + std::string(token.text) + "'";
}

void EffectParser::Expect(char c, const char* what) {
    // Fail throws, so Next runs only when the expected punctuation is actually there.
    if (!IsPunct(c)) Fail(std::string("expected ") + what + " but found " + Describe(Peek()));
    Next();
}

bool EffectParser::Accept(char c) {
    if (!IsPunct(c)) return false;
    Next();
    return true;
}

std::string_view EffectParser::ExpectIdentifier(const char* what) {
    // Fail throws here as well, so Next is reached only on an identifier.
    if (Peek().kind != FxTokenKind::Identifier) Fail(std::string("expected ") + what + " but found " + Describe(Peek()));
    return Next().text;
}

void EffectParser::Fail(const std::string& message) const { FailAt(Peek().line, message); }

// The error is thrown rather than returned, so every nested parse function stops at once and
// control goes straight back to the catch in Run.
void EffectParser::FailAt(uint32_t line, const std::string& message) const { throw EffectParseError{line, message}; }

void EffectParser::SkipBalanced(char open, char close) {
    Expect(open, std::string(1, open).c_str());
    // Only the given pair is counted, and other brackets inside are simply consumed.
    // SkipBalanced('(', ')') on "(a, (b)) ;" stops just after the second ')' and leaves ';' next.
    int depth = 1;
    while (depth > 0) {
        const FxToken& token = Peek();
        // Reaching End before the match is an error, because Next would otherwise stay on End
        // forever.
        if (token.kind == FxTokenKind::End) Fail(std::string("missing '") + close + "'");
        if (token.kind == FxTokenKind::Punct) {
            if (token.text[0] == open) ++depth;
            if (token.text[0] == close) --depth;
        }
        Next();
    }
}

uint32_t EffectParser::FindParameter(std::string_view name) const {
    const auto found = parameterNames_.find(std::string(name));
    // Returns kNoIndex for an unknown name. Static declarations never enter parameterNames_, so
    // they are never found here.
    return found == parameterNames_.end() ? kNoIndex : found->second;
}

int EffectParser::Run() {
    std::string error;
    uint32_t errorLine = 1;
    // A tokenizer failure is reported once, returns one error, and nothing is parsed.
    if (!TokenizeEffect(source_.text, tokens_, error, errorLine)) {
        messages_ += source_.Where(errorLine) + ": error: " + error + "\n";
        return 1;
    }
    int errors = 0;
    // Stops after kMaxEffectErrors errors, so a badly broken file produces at most 64 messages.
    while (Peek().kind != FxTokenKind::End && errors < kMaxEffectErrors) {
        const size_t start = position_;
        try {
            ParseTopLevel();
        } catch (const EffectParseError& failure) {
            // An empty message means the error text is already in messages_
            // (from the assembler or the HLSL compiler).
            if (!failure.message.empty())
                messages_ += source_.Where(failure.line) + ": error: " + failure.message + "\n";
            ++errors;
            // Resume after the declaration that failed: the next ';' or
            // closing '}' at its own brace depth.
            int depth = 0;
            // Counts the braces opened and closed between the declaration's start and the failure
            // point. Failing inside "technique t { pass p { X = ;" gives depth 2, so the skip
            // below ends after the second '}' that follows.
            for (size_t i = start; i < position_; ++i)
                if (tokens_[i].kind == FxTokenKind::Punct)
                    depth += tokens_[i].text[0] == '{' ? 1 : tokens_[i].text[0] == '}' ? -1 : 0;
            // When the failure consumed nothing, one token is skipped, so the loop always moves
            // forward and cannot fail forever on the same token.
            if (position_ == start) Next();
            while (Peek().kind != FxTokenKind::End) {
                const FxToken& token = Next();
                if (token.kind != FxTokenKind::Punct) continue;
                if (token.text[0] == '{') ++depth;
                // A '}' that brings the depth back to zero ends the declaration, and an optional
                // ';' after it is consumed too.
                if (token.text[0] == '}' && --depth <= 0) {
                    Accept(';');
                    break;
                }
                // A ';' ends the declaration only outside braces, so a ';' inside a pass body does
                // not stop recovery early.
                if (token.text[0] == ';' && depth <= 0) break;
            }
        }
    }
    return errors;
}

HRESULT ParseEffect(const PreprocessedSource& source, DWORD flags, EffectDescription& effect, std::string& messages) {
    try {
        // Cleared before parsing, so nothing from an earlier use of `effect` survives. After
        // E_FAIL it still holds everything that parsed successfully.
        effect = EffectDescription{};
        EffectParser parser(source, flags, effect, messages);
        if (parser.Run() != 0) return E_FAIL;
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        // Allocation failures anywhere in parsing end up here. Parse errors never leave Run.
        return E_OUTOFMEMORY;
    }
}

}  // namespace ossiant::d3dx9
