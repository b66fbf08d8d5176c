/*
 * Runs C-style preprocessing over a source file and the files it includes, writing the kept tokens
 * and line origins to a PreprocessedSource, and adding diagnostics to messages as "file(line):
 * error: text". ProcessFile pushes a FileState for each file onto files_; every helper works on
 * files_.back(), and a guard pops the state on every return. Lines that start with '#' go to
 * Directive. Other lines in active groups go through the macro expander and then EmitText, which
 * pads the output so each output line lines up with a source line. DefineMacros can run before Run
 * to add the caller's macros; any error stops processing by returning false.
 */
#include "preprocessor/directive_driver.h"

#include <algorithm>
#include <limits>

#include "preprocessor/if_expression.h"
#include "preprocessor/spliced_source.h"
#include "preprocessor/tokenizer.h"

namespace ossiant::d3dx9 {

namespace {

// Tokens written back as text, one space where there was whitespace.
std::string Spell(const std::vector<Token>& tokens, size_t from = 0) {
    // The first token's space is dropped. For example, a, + and b, where + and b each have
    // spaceBefore, spell "a + b".
    std::string text;
    for (size_t i = from; i < tokens.size(); ++i) {
        if (i > from && tokens[i].spaceBefore) text.push_back(' ');
        text += tokens[i].text;
    }
    return text;
}

// Builds a bare end-of-file token carrying a line number, used to stop the expander.
Token EndOfFileAt(uint32_t line) {
    Token t;
    t.kind = TokenKind::EndOfFile;
    t.line = line;
    return t;
}

}  // namespace

struct DirectiveDriver::FileState {
    // One open #if group.
    struct Group {
        std::string directive;  // "#if", "#ifdef" or "#ifndef"
        uint32_t line = 0;
        bool active = false;     // the lines now being read are kept
        bool taken = false;      // a branch was (or can no longer be) chosen
        bool sawElse = false;
        bool outerSkipped = false;  // inside a group being skipped: nothing here is evaluated
    };

    // The file name used in messages and output origins; #line can change it.
    std::string presumedName;
    int64_t lineDelta = 0;      // presumed line = physical line + lineDelta (#line)
    // Output padding never goes past this count, so tokens reported beyond it add no extra lines.
    uint32_t lineCount = 0;
    uint32_t emitted = 0;       // output lines made for physical lines 1..emitted
    const void* data = nullptr;  // handed to the include handler as the parent
    std::vector<Group> groups;
};

// A file's tokens for the expander, with one token of lookahead.
class DirectiveDriver::FileTokenSource final : public TokenSource {
public:
    explicit FileTokenSource(Tokenizer& tokenizer) : tokenizer_(tokenizer) {}

    // The lookahead is read lazily, only when first asked for. The reference stays good until the
    // next Take.
    Token& Peek() {
        if (!hasAhead_) {
            ahead_ = tokenizer_.Next();
            hasAhead_ = true;
        }
        return ahead_;
    }
    // The lookahead is moved out, and the next Peek reads a fresh token in its place.
    Token Take() {
        Peek();
        hasAhead_ = false;
        return std::move(ahead_);
    }

    Token Next(bool crossLines) override {
        // Without crossLines, the newline is handed back but not consumed, so it stops the
        // expander and ProcessFile still sees it. With crossLines, line breaks are swallowed and
        // the next token gets spaceBefore, so a line break counts as whitespace.
        if (Peek().kind == TokenKind::Newline) {
            if (!crossLines) return ahead_;
            while (Peek().kind == TokenKind::Newline) Take();
            // An argument list does not run into a directive.
            if (Peek().IsPunct("#")) return EndOfFileAt(ahead_.line);
            Token t = Take();
            t.spaceBefore = true;
            return t;
        }
        // End of file is never consumed, so every later call returns it again.
        if (Peek().kind == TokenKind::EndOfFile) return ahead_;
        return Take();
    }

    bool NextIsOpenParen() override {
        // When the lookahead is a newline the tokenizer is already past it, so the scan reads
        // further ahead and then rewinds, leaving the input unchanged.
        if (Peek().kind != TokenKind::Newline) return ahead_.IsPunct("(");
        const size_t saved = tokenizer_.position();
        Token t;
        do {
            t = tokenizer_.Next();
        } while (t.kind == TokenKind::Newline);
        tokenizer_.Rewind(saved);
        return t.IsPunct("(");
    }

private:
    Tokenizer& tokenizer_;
    Token ahead_;
    bool hasAhead_ = false;
};

DirectiveDriver::DirectiveDriver(ID3DXInclude* include, const char* includeDirectory, PreprocessedSource& output,
                                 std::string& messages)
    : include_(include), writer_(output), messages_(messages), expander_(macros_, hideSets_, *this) {
    // The caller's include handler is used when one is given. Otherwise a FileInclude is made for
    // the directory and fileInclude_ owns it. With neither, every #include fails.
    if (include_ == nullptr && includeDirectory != nullptr) {
        fileInclude_ = std::make_unique<FileInclude>(includeDirectory);
        include_ = fileInclude_.get();
    }
}

// ---- messages and line numbers ----

uint32_t DirectiveDriver::PresumedLine(uint32_t physicalLine) const {
    if (files_.empty()) return 0;
    const int64_t line = static_cast<int64_t>(physicalLine) + files_.back()->lineDelta;
    return static_cast<uint32_t>(std::clamp<int64_t>(line, 0, std::numeric_limits<uint32_t>::max()));
}

std::string DirectiveDriver::PresumedFile() const {
    return files_.empty() ? defineListName_ : files_.back()->presumedName;
}

std::string DirectiveDriver::Where(uint32_t physicalLine) const {
    return PresumedFile() + "(" + std::to_string(PresumedLine(physicalLine)) + ")";
}

void DirectiveDriver::Error(uint32_t physicalLine, const std::string& text) {
    messages_ += Where(physicalLine) + ": error: " + text + "\n";
}

void DirectiveDriver::Warning(uint32_t physicalLine, const std::string& text) {
    messages_ += Where(physicalLine) + ": warning: " + text + "\n";
}

// ---- output ----

void DirectiveDriver::EnsureLine(uint32_t line) {
    FileState& file = *files_.back();
    line = std::min(line, file.lineCount);
    while (file.emitted < line) {
        ++file.emitted;
        writer_.NewLine(SourceOrigin{file.presumedName, PresumedLine(file.emitted)});
    }
}

bool DirectiveDriver::EmitText(const std::vector<Token>& tokens) {
    for (const Token& t : tokens) {
        EnsureLine(t.line);
        if (files_.back()->emitted == 0) EnsureLine(1);
        writer_.AppendToken(t);
    }
    // The size is checked after the whole batch, so the output can pass kMaxOutputBytes by up to
    // one batch before this fails.
    if (writer_.size() > kMaxOutputBytes) {
        Error(tokens.empty() ? 0 : tokens.back().line, "preprocessed output is too large");
        return false;
    }
    return true;
}

bool DirectiveDriver::Active() const {
    const FileState& file = *files_.back();
    // Groups are kept per file, so each file starts out active.
    return file.groups.empty() || file.groups.back().active;
}

// ---- the caller's macros ----

bool DirectiveDriver::DefineMacros(const D3DXMACRO* defines, std::string_view fileName) {
    // Stored before anything else so that errors in the list name the file.
    defineListName_ = std::string(fileName);
    if (defines == nullptr) return true;
    // The list ends at the first entry whose Name is null.
    for (const D3DXMACRO* d = defines; d->Name != nullptr; ++d) {
        // "Name Definition" read as the words after #define; a null
        // Definition defines the name as empty, as D3DX does.
        std::string line = d->Name;
        // For example, {"N", "3"} becomes "N 3" and is parsed like "#define N 3".
        line.push_back(' ');
        if (d->Definition != nullptr) line += d->Definition;
        SplicedSource spliced(line);
        Tokenizer tokenizer(spliced);
        std::vector<Token> tokens;
        for (Token t = tokenizer.Next(); t.kind != TokenKind::EndOfFile; t = tokenizer.Next()) {
            if (t.kind == TokenKind::Newline) continue;
            tokens.push_back(std::move(t));
        }
        Macro macro;
        std::string error;
        if (!ParseDefinition(tokens, macro, error)) {
            // A bad entry stops the whole list; entries before it stay defined.
            Error(0, "in the macro list: " + error);
            return false;
        }
        const std::string name = macro.name;
        // A redefinition only warns, and the new definition is passed to the macro table.
        if (!macros_.Define(std::move(macro))) Warning(0, "macro '" + name + "' redefined");
    }
    return true;
}

// ---- files ----

bool DirectiveDriver::Run(std::string_view source, std::string_view fileName) {
    if (source.size() > kMaxSourceBytes) {
        // No file is open yet, so the message is built here instead of through Where.
        messages_ += std::string(fileName) + "(0): error: source is too large\n";
        return false;
    }
    return ProcessFile(source, std::string(fileName), nullptr);
}

bool DirectiveDriver::ProcessFile(std::string_view bytes, const std::string& name, const void* data) {
    SplicedSource spliced(bytes);
    Tokenizer tokenizer(spliced);
    FileTokenSource source(tokenizer);
    // The state lives in this stack frame. Its pointer stays on files_ only while this call runs,
    // and the Pop guard removes it on every return path.
    FileState file;
    file.presumedName = name;
    file.lineCount = spliced.LineCount();
    file.data = data;
    files_.push_back(&file);
    struct Pop {
        std::vector<FileState*>& files;
        ~Pop() { files.pop_back(); }
    } pop{files_};

    for (;;) {
        Token& first = source.Peek();
        if (first.kind == TokenKind::Newline) {
            // Blank lines produce nothing now. EnsureLine later fills in their output lines.
            source.Take();
            continue;
        }
        if (first.kind == TokenKind::EndOfFile) break;
        // A '#' as the first token of a line starts a directive.
        if (first.IsPunct("#")) {
            const Token hash = source.Take();
            if (!Directive(source, hash)) return false;
            continue;
        }
        if (!Active()) {
            // A skipped line is still tokenized, so an unterminated comment inside it is caught.
            while (source.Peek().kind != TokenKind::Newline && source.Peek().kind != TokenKind::EndOfFile) {
                source.Take();
            }
            continue;
        }
        std::vector<Token> tokens;
        if (!expander_.Expand(source, tokens, false)) return false;
        // The expanded tokens keep their source lines, which EmitText uses to add output lines.
        if (!EmitText(tokens)) return false;
    }
    // Checked only after the end is reached, because the tokenizer notes the problem but keeps
    // going.
    if (tokenizer.unterminatedComment()) {
        Error(tokenizer.unterminatedCommentLine(), "unterminated comment");
        return false;
    }
    if (!file.groups.empty()) {
        // Only the innermost open group is reported.
        const FileState::Group& group = file.groups.back();
        Error(group.line, "unterminated " + group.directive);
        return false;
    }
    // Pads the output up to the file's last line, so blank lines at the end are kept too.
    EnsureLine(file.lineCount);
    return true;
}

// ---- directives ----

bool DirectiveDriver::Directive(FileTokenSource& source, const Token& hash) {
    std::vector<Token> tokens;
    // The directive takes the rest of its line. The newline is left in place for ProcessFile to
    // consume.
    while (source.Peek().kind != TokenKind::Newline && source.Peek().kind != TokenKind::EndOfFile) {
        tokens.push_back(source.Take());
    }
    const uint32_t line = hash.line;
    // #include and #line pass endLine on to EnsureLine, which adds output lines up to endLine
    // before they take effect.
    const uint32_t endLine = source.Peek().line;  // the newline's, or the end of the file
    if (tokens.empty()) return true;  // the null directive

    const Token& word = tokens[0];
    std::vector<Token> args(tokens.begin() + 1, tokens.end());
    const std::string& name = word.text;
    if (word.kind == TokenKind::Identifier &&
        (name == "if" || name == "ifdef" || name == "ifndef" || name == "elif" || name == "else" ||
         name == "endif")) {
        // Conditional directives are handled even inside skipped groups, so nesting is still
        // tracked there.
        return ConditionalDirective(name, args, line);
    }
    if (!Active()) return true;  // nothing else counts in a skipped group
    if (word.kind != TokenKind::Identifier) {
        Error(line, "invalid preprocessing directive '#" + Spell(tokens) + "'");
        return false;
    }
    if (name == "define") return Define(args, line);
    if (name == "undef") {
        if (args.empty() || args[0].kind != TokenKind::Identifier) {
            Error(line, "#undef expects a macro name");
            return false;
        }
        macros_.Undefine(args[0].text);
        return true;
    }
    if (name == "include") return Include(args, line, endLine);
    if (name == "line") return LineDirective(args, line, endLine);
    if (name == "error") {
        // #error always fails the run, with the rest of the line as its text.
        Error(line, args.empty() ? "#error" : "#error: " + Spell(args));
        return false;
    }
    if (name == "pragma") return true;
    Error(line, "unknown directive '#" + name + "'");
    return false;
}

bool DirectiveDriver::EvaluateCondition(const std::vector<Token>& args, uint32_t line, bool& value) {
    std::vector<Token> expanded;
    TokenListSource list(args);
    // The condition is macro-expanded before it is evaluated.
    if (!expander_.Expand(list, expanded, true)) return false;
    std::string error;
    if (!EvaluateIfExpression(expanded, value, error)) {
        Error(line, error);
        return false;
    }
    return true;
}

bool DirectiveDriver::ConditionalDirective(const std::string& name, const std::vector<Token>& args, uint32_t line) {
    std::vector<FileState::Group>& groups = files_.back()->groups;
    if (name == "if" || name == "ifdef" || name == "ifndef") {
        FileState::Group group;
        group.directive = "#" + name;
        group.line = line;
        if (!Active()) {
            // A group nested in a skipped group is marked taken, so no #elif or #else can ever
            // turn it on. Its condition is never evaluated, so even a malformed one is accepted.
            group.outerSkipped = true;
            group.taken = true;
        } else {
            bool value = false;
            if (name == "if") {
                if (!EvaluateCondition(args, line, value)) return false;
            } else {
                if (args.empty() || args[0].kind != TokenKind::Identifier) {
                    Error(line, "#" + name + " expects a macro name");
                    return false;
                }
                // For example, "#ifndef X" with X undefined gives false == false, which is true.
                value = macros_.Defined(args[0].text) == (name == "ifdef");
            }
            group.active = value;
            group.taken = value;
        }
        groups.push_back(std::move(group));
        return true;
    }
    // #elif, #else or #endif with no open group in this file.
    if (groups.empty()) {
        Error(line, "unexpected #" + name);
        return false;
    }
    FileState::Group& group = groups.back();
    if (name == "endif") {
        // #endif ignores any words after it.
        groups.pop_back();
        return true;
    }
    // After #else, only #endif may follow; #endif was handled above.
    if (group.sawElse) {
        Error(line, "#" + name + " after #else");
        return false;
    }
    if (name == "else") {
        group.sawElse = true;
        // The #else branch is active only if no earlier branch was chosen: "#if 0 ... #else"
        // activates it, "#if 1 ... #else" does not.
        group.active = !group.taken;
        group.taken = true;
        return true;
    }
    // #elif: evaluated only while no branch of the group has been chosen.
    if (group.taken) {
        // The expression is not evaluated, so errors in it go unreported.
        group.active = false;
        return true;
    }
    bool value = false;
    if (!EvaluateCondition(args, line, value)) return false;
    group.active = value;
    group.taken = value;
    return true;
}

bool DirectiveDriver::Define(const std::vector<Token>& args, uint32_t line) {
    Macro macro;
    std::string error;
    if (!ParseDefinition(args, macro, error)) {
        Error(line, error);
        return false;
    }
    const std::string name = macro.name;
    // A redefinition only warns, as in DefineMacros.
    if (!macros_.Define(std::move(macro))) Warning(line, "macro '" + name + "' redefined");
    return true;
}

bool DirectiveDriver::Include(const std::vector<Token>& args, uint32_t line, uint32_t endLine) {
    std::vector<Token> expanded;
    const std::vector<Token>* operand = &args;
    // Quoted and <...> operands are used as written. Anything else is macro-expanded first and
    // must turn into one of those forms.
    if (!args.empty() && args[0].kind != TokenKind::String && !args[0].IsPunct("<")) {
        TokenListSource list(args);
        if (!expander_.Expand(list, expanded, false)) return false;
        operand = &expanded;
    }
    std::string name;
    D3DXINCLUDE_TYPE type = D3DXINC_LOCAL;
    bool valid = false;
    if (!operand->empty() && (*operand)[0].kind == TokenKind::String && operand->size() == 1) {
        const std::string& quoted = (*operand)[0].text;
        // The surrounding quotes are removed with no escape processing: "a.fxh" gives a.fxh.
        name = quoted.substr(1, quoted.size() - 2);
        valid = true;
    } else if (!operand->empty() && (*operand)[0].IsPunct("<") && operand->back().IsPunct(">") &&
               operand->size() > 2) {
        std::vector<Token> inner(operand->begin() + 1, operand->end() - 1);
        // The name is spelled from the tokens between < and >, with a space wherever the source
        // had whitespace.
        name = Spell(inner);
        type = D3DXINC_SYSTEM;
        valid = true;
    }
    if (!valid || name.empty()) {
        Error(line, "#include expects \"file\" or <file>");
        return false;
    }
    // files_ includes the file doing the include, so at most kMaxIncludeDepth files are open at
    // once.
    if (files_.size() >= kMaxIncludeDepth) {
        Error(line, "#include nested too deeply (more than " + std::to_string(kMaxIncludeDepth) + " levels)");
        return false;
    }
    // includes_ counts every #include reached during the run, including ones that fail afterwards.
    if (++includes_ > kMaxIncludes) {
        Error(line, "too many #include directives");
        return false;
    }
    if (include_ == nullptr) {
        Error(line, "cannot open include file '" + name + "'");
        return false;
    }
    LPCVOID data = nullptr;
    UINT bytes = 0;
    // The parent is the including file's buffer, or null for the top-level file.
    if (FAILED(include_->Open(type, name.c_str(), files_.back()->data, &data, &bytes))) {
        Error(line, "cannot open include file '" + name + "'");
        return false;
    }
    // Every successful Open is closed once, whatever happens next.
    struct Closer {
        ID3DXInclude* include;
        LPCVOID data;
        ~Closer() { include->Close(data); }
    } closer{include_, data};
    // A null buffer with a nonzero size is rejected, while a null buffer with size 0 is read as an
    // empty file.
    if (data == nullptr && bytes != 0) {
        Error(line, "cannot open include file '" + name + "'");
        return false;
    }
    if (bytes > kMaxSourceBytes) {
        Error(line, "include file '" + name + "' is too large");
        return false;
    }
    // The output is padded through the directive's line before the included text starts, so the
    // two files' lines do not mix.
    EnsureLine(endLine);
    const std::string_view text(static_cast<const char*>(data), data == nullptr ? 0 : bytes);
    // This buffer becomes the parent for any nested includes. It stays open until Closer runs,
    // after ProcessFile returns.
    return ProcessFile(text, name, data);
}

bool DirectiveDriver::LineDirective(const std::vector<Token>& args, uint32_t line, uint32_t endLine) {
    std::vector<Token> expanded;
    TokenListSource list(args);
    if (!expander_.Expand(list, expanded, false)) return false;
    const bool digits = !expanded.empty() && expanded[0].kind == TokenKind::Number &&
                        expanded[0].text.find_first_not_of("0123456789") == std::string::npos;
    uint64_t number = 0;
    if (digits) {
        for (char c : expanded[0].text) {
            number = number * 10 + static_cast<uint64_t>(c - '0');
            // Accumulation stops once the value passes the limit, so a long run of digits cannot
            // overflow the uint64.
            if (number > 2147483647u) break;
        }
    }
    // Either the number alone, or the number followed by one string.
    const bool nameOk = expanded.size() == 1 || (expanded.size() == 2 && expanded[1].kind == TokenKind::String);
    if (!digits || number > 2147483647u || !nameOk) {
        Error(line, "invalid #line directive");
        return false;
    }
    EnsureLine(endLine);
    FileState& file = *files_.back();
    file.lineDelta = static_cast<int64_t>(number) - (static_cast<int64_t>(endLine) + 1);
    if (expanded.size() == 2) {
        const std::string& quoted = expanded[1].text;
        std::string fileName;
        for (size_t i = 1; i + 1 < quoted.size(); ++i) {
            if (quoted[i] == '\\' && i + 2 < quoted.size()) ++i;
            fileName.push_back(quoted[i]);
        }
        file.presumedName = fileName;
    }
    return true;
}

}  // namespace ossiant::d3dx9
