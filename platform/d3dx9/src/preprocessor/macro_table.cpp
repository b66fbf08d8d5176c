/*
 * Parses #define operands into Macro values and keeps them in a table keyed by name.
 * ParseDefinition reads the name and, when "(" touches it, the parameter list through
 * ParseParameters. It then copies the body with lines and hide sets cleared, marks each ## as a
 * paste operator, and records the parameter index each identifier names, so the expander can
 * substitute by index. MacroTable starts with __LINE__ and __FILE__ as builtins, and Define
 * reports through SameDefinitionAs whether a redefinition differs.
 */
#include "preprocessor/macro_table.h"

#include <algorithm>

namespace ossiant::d3dx9 {

bool Macro::SameDefinitionAs(const Macro& other) const {
    if (functionLike != other.functionLike || variadic != other.variadic || params != other.params ||
        body.size() != other.body.size() || builtin != other.builtin) {
        return false;
    }
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i].kind != other.body[i].kind || body[i].text != other.body[i].text) return false;
        // Leading whitespace is not compared, but whitespace elsewhere is, so a+b and a + b are
        // different definitions.
        if (i > 0 && body[i].spaceBefore != other.body[i].spaceBefore) return false;
    }
    return true;
}

namespace {

// On success `i` ends just past ")". "..." must come last, and it adds __VA_ARGS__; (a, ...) gives
// params {a, __VA_ARGS__}. A parameter literally named __VA_ARGS__ is rejected.
bool ParseParameters(const std::vector<Token>& tokens, size_t& i, Macro& macro, std::string& error) {
    // tokens[i] is the '(' right after the name.
    ++i;
    if (i < tokens.size() && tokens[i].IsPunct(")")) {
        ++i;
        return true;
    }
    for (;;) {
        // Running out of tokens before ")" falls through to the invalid-parameter-list error.
        if (i >= tokens.size()) break;
        const Token& t = tokens[i];
        if (t.IsPunct("...")) {
            macro.variadic = true;
            macro.params.push_back("__VA_ARGS__");
            ++i;
            if (i < tokens.size() && tokens[i].IsPunct(")")) {
                ++i;
                return true;
            }
            break;
        }
        if (t.kind != TokenKind::Identifier || t.text == "__VA_ARGS__") break;
        if (std::find(macro.params.begin(), macro.params.end(), t.text) != macro.params.end()) {
            error = "duplicate parameter '" + t.text + "' in macro '" + macro.name + "'";
            return false;
        }
        macro.params.push_back(t.text);
        ++i;
        if (i < tokens.size() && tokens[i].IsPunct(",")) {
            ++i;
            continue;
        }
        if (i < tokens.size() && tokens[i].IsPunct(")")) {
            ++i;
            return true;
        }
        break;
    }
    error = "invalid parameter list in macro '" + macro.name + "'";
    return false;
}

}  // namespace

bool ParseDefinition(const std::vector<Token>& tokens, Macro& macro, std::string& error) {
    if (tokens.empty()) {
        error = "macro name missing in #define";
        return false;
    }
    if (tokens[0].kind != TokenKind::Identifier) {
        error = "macro name must be an identifier";
        return false;
    }
    macro = Macro{};
    macro.name = tokens[0].text;
    if (macro.name == "defined") {
        error = "'defined' cannot be used as a macro name";
        return false;
    }
    size_t i = 1;
    // A macro is function-like only when "(" follows the name with no whitespace; #define F (x) is
    // object-like with the body "(x)".
    if (i < tokens.size() && tokens[i].IsPunct("(") && !tokens[i].spaceBefore) {
        macro.functionLike = true;
        if (!ParseParameters(tokens, i, macro, error)) return false;
    }
    for (; i < tokens.size(); ++i) {
        Token t = tokens[i];
        // The expander later sets each token's line and hide set when it substitutes.
        t.line = 0;
        t.hideSet = 0;
        t.pasteOperator = t.IsPunct("##");
        int param = -1;
        if (t.kind == TokenKind::Identifier) {
            auto it = std::find(macro.params.begin(), macro.params.end(), t.text);
            if (it != macro.params.end()) param = static_cast<int>(it - macro.params.begin());
        }
        macro.body.push_back(std::move(t));
        macro.bodyParam.push_back(param);
    }
    // The first body token never carries leading space; the expander gives it the call's spacing
    // instead.
    if (!macro.body.empty()) macro.body.front().spaceBefore = false;
    if (!macro.body.empty() && (macro.body.front().pasteOperator || macro.body.back().pasteOperator)) {
        error = "'##' cannot appear at either end of macro '" + macro.name + "'";
        return false;
    }
    if (macro.functionLike) {
        for (size_t k = 0; k < macro.body.size(); ++k) {
            // In function-like macros every # must precede a parameter, so #define S(x) #y is
            // rejected; in object-like macros # is an ordinary token.
            if (macro.body[k].IsPunct("#") && (k + 1 >= macro.body.size() || macro.bodyParam[k + 1] < 0)) {
                error = "'#' is not followed by a macro parameter in macro '" + macro.name + "'";
                return false;
            }
        }
    }
    return true;
}

// Builtins have no body, since the expander replaces them by kind; Undefine and Define can still
// remove or replace them.
MacroTable::MacroTable() {
    Macro line;
    line.name = "__LINE__";
    line.builtin = Macro::Builtin::Line;
    macros_.emplace(line.name, line);
    Macro file;
    file.name = "__FILE__";
    file.builtin = Macro::Builtin::File;
    macros_.emplace(file.name, file);
}

const Macro* MacroTable::Find(const std::string& name) const {
    auto it = macros_.find(name);
    return it == macros_.end() ? nullptr : &it->second;
}

// A new name returns true. An existing entry is always replaced, and the result tells whether the
// old definition was the same.
bool MacroTable::Define(Macro macro) {
    auto it = macros_.find(macro.name);
    if (it == macros_.end()) {
        // The name is copied before `macro` is moved, so the key does not depend on the order in
        // which emplace's arguments are evaluated.
        std::string name = macro.name;
        macros_.emplace(std::move(name), std::move(macro));
        return true;
    }
    const bool same = it->second.SameDefinitionAs(macro);
    it->second = std::move(macro);
    return same;
}

}  // namespace ossiant::d3dx9
