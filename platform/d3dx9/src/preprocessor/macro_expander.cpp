/*
 * Expands macros in one line of tokens. Expand resets the per-line budget and wraps the source in
 * an Input. ExpandInput then reads tokens one by one: it passes non-macros through, replaces the
 * builtins and "defined", and builds each macro call's replacement with Substitute. That
 * replacement is pushed back onto the Input, so it is rescanned ahead of the rest of the source.
 * Substitute expands each argument separately through a nested ExpandInput over a TokenListSource,
 * then stringizes and pastes, and finally unions the call's hide set into every result token.
 * Budget counts tokens and bytes across all of this nesting, and only Expand resets the counters.
 */
#include "preprocessor/macro_expander.h"

#include <utility>

#include "preprocessor/tokenizer.h"

namespace ossiant::d3dx9 {

// The crossLines flag is unused here. Past the end, each call returns a fresh EndOfFile without
// advancing, so repeated calls at the end give the same result.
Token TokenListSource::Next(bool) {
    if (next_ >= tokens_.size()) {
        Token end;
        end.kind = TokenKind::EndOfFile;
        end.line = tokens_.empty() ? 0 : tokens_.back().line;
        return end;
    }
    return tokens_[next_++];
}

bool TokenListSource::NextIsOpenParen() { return next_ < tokens_.size() && tokens_[next_].IsPunct("("); }

// Example: the text a"b becomes "a\"b", with surrounding quotes added.
std::string QuoteString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted.push_back('\\');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

// Tokens a replacement pushed back for rescanning come before the source.
struct MacroExpander::Input {
    explicit Input(TokenSource& s) : source(s) {}

    // Pending tokens are returned regardless of crossLines, and the source is read only once
    // pending is empty, so a pushed-back replacement is always consumed before the source
    // continues.
    Token Next(bool crossLines) {
        if (pending.empty()) return source.Next(crossLines);
        Token t = std::move(pending.back());
        pending.pop_back();
        return t;
    }
    bool NextIsOpenParen() { return pending.empty() ? source.NextIsOpenParen() : pending.back().IsPunct("("); }
    void PushFront(std::vector<Token>& tokens) {
        // Pushing in reverse leaves the first token of `tokens` at the back, so it is popped next;
        // the tokens are moved out, leaving `tokens` with moved-from values.
        for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) pending.push_back(std::move(*it));
    }

    TokenSource& source;
    std::vector<Token> pending;  // next token last
};

bool MacroExpander::Expand(TokenSource& source, std::vector<Token>& out, bool ifMode) {
    ifMode_ = ifMode;
    produced_ = 0;
    producedBytes_ = 0;
    Input input(source);
    return ExpandInput(input, out, 0);
}

bool MacroExpander::ExpandInput(Input& input, std::vector<Token>& out, int depth) {
    for (;;) {
        Token t = input.Next(false);
        // The Newline or EndOfFile that ends the line is not copied to `out`.
        if (t.kind == TokenKind::Newline || t.kind == TokenKind::EndOfFile) return true;
        if (t.kind != TokenKind::Identifier) {
            out.push_back(std::move(t));
            continue;
        }
        // This is checked before macro lookup, so in #if mode the name after defined is read raw
        // and tested, never expanded.
        if (ifMode_ && t.text == "defined") {
            Token value;
            if (!ReplaceDefined(input, t, value)) return false;
            out.push_back(std::move(value));
            continue;
        }
        const Macro* macro = macros_.Find(t.text);
        if (macro == nullptr) {
            out.push_back(std::move(t));
            continue;
        }
        const uint32_t id = hideSets_.NameId(macro->name);
        // A token whose hide set already names this macro came out of that macro's own expansion
        // and is emitted unchanged; with #define X X + 1, the inner X carries X and stays as it
        // is.
        if (hideSets_.Contains(t.hideSet, id)) {
            out.push_back(std::move(t));
            continue;
        }
        // Builtins rewrite the token in place, keeping its spacing and hide set, with values from
        // the context for the token's line.
        if (macro->builtin != Macro::Builtin::None) {
            if (macro->builtin == Macro::Builtin::Line) {
                t.kind = TokenKind::Number;
                t.text = std::to_string(context_.PresumedLine(t.line));
            } else {
                t.kind = TokenKind::String;
                t.text = QuoteString(context_.PresumedFile());
            }
            out.push_back(std::move(t));
            continue;
        }
        std::vector<Token> result;
        if (!macro->functionLike) {
            if (!Substitute(*macro, {}, hideSets_.With(t.hideSet, id), t.line, depth, result)) return false;
        } else {
            // A function-like name without a following "(" is an ordinary identifier;
            // NextIsOpenParen consumed nothing, so the next token is read normally.
            if (!input.NextIsOpenParen()) {
                out.push_back(std::move(t));
                continue;
            }
            std::vector<std::vector<Token>> args;
            Token close;
            if (!CollectArguments(input, *macro, t, args, close)) return false;
            // Only macros hidden on both the name and the closing ")" carry over, plus this macro
            // itself.
            const uint32_t hideSet = hideSets_.With(hideSets_.Intersection(t.hideSet, close.hideSet), id);
            if (!Substitute(*macro, args, hideSet, t.line, depth, result)) return false;
        }
        // The first replacement token takes the call's leading whitespace, so spacing follows the
        // call site rather than the body.
        if (!result.empty()) result.front().spaceBefore = t.spaceBefore;
        if (hideSets_.exhausted()) {
            context_.Error(t.line, "macro expansion is too large");
            return false;
        }
        // Rescanning the replacement lets the macros it names expand in later iterations,
        // including a function-like name whose "(" comes from the following source.
        input.PushFront(result);
    }
}

// Counters accumulate over every nested ExpandInput and Substitute of one Expand call, so the
// limits apply to the whole line, not to one macro.
bool MacroExpander::Budget(size_t tokens, size_t bytes, uint32_t line) {
    produced_ += tokens;
    producedBytes_ += bytes;
    if (produced_ <= kMaxTokensPerLine && producedBytes_ <= kMaxBytesPerLine) return true;
    context_.Error(line, "macro expansion is too large");
    return false;
}

bool MacroExpander::ReplaceDefined(Input& input, const Token& word, Token& result) {
    Token name = input.Next(false);
    // This accepts both "defined X" and "defined ( X )"; the result copies the word's line,
    // spacing and hide set.
    const bool paren = name.IsPunct("(");
    if (paren) name = input.Next(false);
    if (name.kind != TokenKind::Identifier) {
        context_.Error(word.line, "invalid #if expression: 'defined' without a macro name");
        return false;
    }
    if (paren && !input.Next(false).IsPunct(")")) {
        context_.Error(word.line, "invalid #if expression: missing ')' after 'defined'");
        return false;
    }
    result = word;
    result.kind = TokenKind::Number;
    result.text = macros_.Defined(name.text) ? "1" : "0";
    return true;
}

bool MacroExpander::CollectArguments(Input& input, const Macro& macro, const Token& name,
                                     std::vector<std::vector<Token>>& args, Token& closeParen) {
    // The caller has already checked NextIsOpenParen, so this only consumes it. crossLines reads
    // let an argument list span later lines until a directive line or the end of the file.
    input.Next(true);  // the "("
    args.assign(1, {});
    // Parentheses inside an argument are counted, so commas and ")" within them stay part of the
    // current argument.
    int nesting = 0;
    const size_t params = macro.params.size();
    for (;;) {
        Token t = input.Next(true);
        if (t.kind == TokenKind::EndOfFile || t.kind == TokenKind::Newline) {
            context_.Error(name.line, "unterminated argument list invoking macro '" + macro.name + "'");
            return false;
        }
        if (t.IsPunct("(")) {
            ++nesting;
        } else if (t.IsPunct(")")) {
            if (nesting == 0) {
                closeParen = std::move(t);
                break;
            }
            --nesting;
        } else if (t.IsPunct(",") && nesting == 0 && !(macro.variadic && args.size() == params)) {
            args.emplace_back();
            continue;
        }
        args.back().push_back(std::move(t));
    }
    // With no parameters, F() yields one empty argument, which is dropped; with one parameter, it
    // stays as one empty argument.
    if (params == 0 && args.size() == 1 && args[0].empty()) args.clear();
    // The variadic part may be left out altogether: F(a) for F(x, ...).
    if (macro.variadic && args.size() + 1 == params) args.emplace_back();
    // For G(a, b) called as G(1), this reports "expects 2 arguments, got 1".
    if (args.size() != params) {
        context_.Error(name.line, "macro '" + macro.name + "' expects " + std::to_string(params) + " argument" +
                                      (params == 1 ? "" : "s") + ", got " + std::to_string(args.size()));
        return false;
    }
    return true;
}

// Placemarkers are dropped, leading whitespace is dropped, and any whitespace between tokens
// becomes one space; tokens a and "b" give "a \"b\"".
Token MacroExpander::Stringize(const std::vector<Token>& arg) const {
    Token result;
    result.kind = TokenKind::String;
    result.text = "\"";
    bool first = true;
    for (const Token& t : arg) {
        if (t.kind == TokenKind::Placemarker) continue;
        if (!first && t.spaceBefore) result.text.push_back(' ');
        first = false;
        // Literals keep their quotes and backslashes readable; so does an
        // unterminated one (an Other token starting with its quote).
        const bool escape = t.kind == TokenKind::String || t.kind == TokenKind::CharConst ||
                            (t.kind == TokenKind::Other && (t.text[0] == '"' || t.text[0] == '\''));
        for (char c : t.text) {
            if (escape && (c == '"' || c == '\\')) result.text.push_back('\\');
            result.text.push_back(c);
        }
    }
    result.text.push_back('"');
    return result;
}

// This works in two passes. The first copies, stringizes or substitutes each body token into
// `replaced`. The second performs the ## pastes left to right into `result`. A last loop then
// drops placemarkers and stamps every token with the call's line and hide set.
bool MacroExpander::Substitute(const Macro& macro, const std::vector<std::vector<Token>>& args, uint32_t hideSet,
                               uint32_t line, int depth, std::vector<Token>& result) {
    const std::vector<Token>& body = macro.body;
    const size_t n = body.size();
    // Each argument is fully expanded at most once, on its first use outside ##, and reused for
    // later occurrences.
    std::vector<std::vector<Token>> expanded(args.size());
    std::vector<bool> expandedReady(args.size(), false);
    std::vector<Token> replaced;
    for (size_t k = 0; k < n; ++k) {
        const Token& bt = body[k];
        // # is an operator only in function-like macros, and it takes the raw argument;
        // ParseDefinition already required a parameter after it.
        if (macro.functionLike && bt.IsPunct("#") && k + 1 < n && macro.bodyParam[k + 1] >= 0) {
            Token s = Stringize(args[static_cast<size_t>(macro.bodyParam[k + 1])]);
            s.spaceBefore = bt.spaceBefore;
            if (!Budget(1, s.text.size(), line)) return false;
            replaced.push_back(std::move(s));
            ++k;
            continue;
        }
        const int param = macro.bodyParam[k];
        if (param < 0) {
            if (!Budget(1, bt.text.size(), line)) return false;
            replaced.push_back(bt);
            continue;
        }
        const size_t p = static_cast<size_t>(param);
        // An operand of ## (next to a body token marked pasteOperator) uses the raw argument;
        // elsewhere the fully expanded argument is used.
        const bool besidePaste = (k > 0 && body[k - 1].pasteOperator) || (k + 1 < n && body[k + 1].pasteOperator);
        if (!besidePaste && !expandedReady[p]) {
            // depth grows by one for each argument expanded inside another argument's expansion;
            // rescanned replacements stay at the caller's depth.
            if (depth >= kMaxDepth) {
                context_.Error(line, "macro arguments nested too deeply in '" + macro.name + "'");
                return false;
            }
            TokenListSource argSource(args[p]);
            Input argInput(argSource);
            if (!ExpandInput(argInput, expanded[p], depth + 1)) return false;
            expandedReady[p] = true;
        }
        const std::vector<Token>& tokens = besidePaste ? args[p] : expanded[p];
        // An empty argument beside ## becomes a Placemarker so the paste still has an operand;
        // elsewhere it contributes nothing.
        if (tokens.empty()) {
            if (besidePaste) {
                Token marker;
                marker.kind = TokenKind::Placemarker;
                replaced.push_back(std::move(marker));
            }
            continue;
        }
        size_t bytes = 0;
        for (const Token& t : tokens) bytes += t.text.size();
        if (!Budget(tokens.size(), bytes, line)) return false;
        const size_t first = replaced.size();
        replaced.insert(replaced.end(), tokens.begin(), tokens.end());
        replaced[first].spaceBefore = bt.spaceBefore;
        // Clearing pasteOperator means a ## that came from an argument is never treated as the
        // operator.
        for (size_t i = first; i < replaced.size(); ++i) replaced[i].pasteOperator = false;
    }

    // ## joins the tokens on either side, left to right.
    result.clear();
    for (size_t i = 0; i < replaced.size(); ++i) {
        Token& t = replaced[i];
        // A paste needs a left operand in `result` and a right operand after it; otherwise the ##
        // token itself is kept.
        if (!t.pasteOperator || result.empty() || i + 1 >= replaced.size()) {
            result.push_back(std::move(t));
            continue;
        }
        Token& left = result.back();
        Token& right = replaced[++i];
        // With a placemarker on the right, the left operand stays and both the ## and the marker
        // vanish; with one on the left, the right operand replaces it but keeps the marker's
        // spacing.
        if (right.kind == TokenKind::Placemarker) continue;
        if (left.kind == TokenKind::Placemarker) {
            const bool space = left.spaceBefore;
            left = std::move(right);
            left.spaceBefore = space;
            left.pasteOperator = false;
            continue;
        }
        if (!Budget(0, left.text.size() + right.text.size(), line)) return false;
        const std::string joined = left.text + right.text;
        TokenKind kind = TokenKind::Other;
        // The paste is valid only when LexOne consumes the whole joined text as one token, whose
        // kind then replaces the left operand's kind.
        if (LexOne(joined, kind) == joined.size()) {
            left.text = joined;
            left.kind = kind;
        } else {
            context_.Warning(line, "pasting '" + left.text + "' and '" + right.text +
                                       "' does not give a valid preprocessing token");
            // On failure only a warning is given, and both operands stay side by side with no
            // space between them.
            right.spaceBefore = false;
            right.pasteOperator = false;
            result.push_back(std::move(right));
        }
    }
    // Compacts `result` in place, skipping placemarkers.
    size_t kept = 0;
    for (size_t i = 0; i < result.size(); ++i) {
        if (result[i].kind == TokenKind::Placemarker) continue;
        Token& t = result[kept++];
        if (kept - 1 != i) t = std::move(result[i]);
        t.pasteOperator = false;
        // Every token reports the call's line, so a __LINE__ from the body that is rescanned later
        // gives the line of the invocation.
        t.line = line;
        t.hideSet = hideSets_.Union(t.hideSet, hideSet);
    }
    result.resize(kept);
    return true;
}

}  // namespace ossiant::d3dx9
