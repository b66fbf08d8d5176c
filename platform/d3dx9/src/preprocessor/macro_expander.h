// Macro replacement by Prosser's algorithm: every token
// carries the set of macros it came out of, and a name in its own set is
// never replaced again, so self-reference cannot loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preprocessor/hide_sets.h"
#include "preprocessor/macro_table.h"
#include "preprocessor/pp_token.h"

namespace ossiant::d3dx9 {

// Where the expander reads from: a file's text lines, or a list of tokens.
class TokenSource {
public:
    // The next token. Without crossLines the end of the current line gives
    // its Newline token, left in place; with crossLines, newlines are
    // passed over (the token after one gets spaceBefore). EndOfFile at the
    // end, and also (with crossLines) at a directive line.
    virtual Token Next(bool crossLines) = 0;
    // Whether Next(true) would give "(" (consumes nothing).
    virtual bool NextIsOpenParen() = 0;

protected:
    ~TokenSource() = default;
};

class TokenListSource final : public TokenSource {
public:
    explicit TokenListSource(const std::vector<Token>& tokens) : tokens_(tokens) {}
    Token Next(bool crossLines) override;
    bool NextIsOpenParen() override;

private:
    const std::vector<Token>& tokens_;
    size_t next_ = 0;
};

// What the expander asks of the directive driver.
class ExpansionContext {
public:
    virtual uint32_t PresumedLine(uint32_t physicalLine) const = 0;
    virtual std::string PresumedFile() const = 0;
    virtual void Error(uint32_t physicalLine, const std::string& text) = 0;
    virtual void Warning(uint32_t physicalLine, const std::string& text) = 0;

protected:
    ~ExpansionContext() = default;
};

class MacroExpander {
public:
    // Expansion that nests deeper than this (arguments inside arguments)
    // or makes more tokens than this for one line is refused.
    static constexpr int kMaxDepth = 200;
    static constexpr size_t kMaxTokensPerLine = size_t{1} << 20;
    static constexpr size_t kMaxBytesPerLine = size_t{64} << 20;  // of token text

    MacroExpander(const MacroTable& macros, HideSets& hideSets, ExpansionContext& context)
        : macros_(macros), hideSets_(hideSets), context_(context) {}

    // Replaces macros in what `source` gives up to its end of line (or
    // end), appending the result to `out`. In #if expressions (ifMode),
    // "defined X" and "defined(X)" become 1 or 0. Returns false after
    // reporting an error.
    bool Expand(TokenSource& source, std::vector<Token>& out, bool ifMode);

private:
    struct Input;

    bool ExpandInput(Input& input, std::vector<Token>& out, int depth);
    bool CollectArguments(Input& input, const Macro& macro, const Token& name,
                          std::vector<std::vector<Token>>& args, Token& closeParen);
    bool Substitute(const Macro& macro, const std::vector<std::vector<Token>>& args, uint32_t hideSet,
                    uint32_t line, int depth, std::vector<Token>& result);
    // Counts replacement tokens against the limits; false (after the
    // error) when they are exceeded.
    bool Budget(size_t tokens, size_t bytes, uint32_t line);
    bool ReplaceDefined(Input& input, const Token& word, Token& result);
    Token Stringize(const std::vector<Token>& arg) const;

    const MacroTable& macros_;
    HideSets& hideSets_;
    ExpansionContext& context_;
    bool ifMode_ = false;
    size_t produced_ = 0;
    size_t producedBytes_ = 0;
};

// A string literal token spelling `text` with " and \ escaped.
std::string QuoteString(const std::string& text);

}  // namespace ossiant::d3dx9
