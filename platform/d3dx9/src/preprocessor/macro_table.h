// The macros in force: what #define makes of its tokens, and the table
// #define, #undef, defined() and the expander work on.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "preprocessor/pp_token.h"

namespace ossiant::d3dx9 {

struct Macro {
    enum class Builtin : uint8_t { None, Line, File };

    std::string name;
    bool functionLike = false;
    bool variadic = false;              // the last parameter is __VA_ARGS__
    std::vector<std::string> params;
    std::vector<Token> body;            // hide sets 0, lines 0
    std::vector<int> bodyParam;         // per body token: parameter index or -1
    Builtin builtin = Builtin::None;

    // Same parameters and the same body with the same whitespace separation.
    bool SameDefinitionAs(const Macro& other) const;
};

// Builds a macro from the tokens of a #define after the word "define"
// (ending before the newline). On a malformed definition returns false
// with `error` set.
bool ParseDefinition(const std::vector<Token>& tokens, Macro& macro, std::string& error);

class MacroTable {
public:
    MacroTable();  // with __LINE__ and __FILE__

    const Macro* Find(const std::string& name) const;
    bool Defined(const std::string& name) const { return Find(name) != nullptr; }
    // Adds or replaces; returns false when it replaced a different definition.
    bool Define(Macro macro);
    void Undefine(const std::string& name) { macros_.erase(name); }

private:
    std::unordered_map<std::string, Macro> macros_;
};

}  // namespace ossiant::d3dx9
