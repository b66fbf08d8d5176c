#include "preprocessor/output_writer.h"

#include "preprocessor/tokenizer.h"

namespace ossiant::d3dx9 {

namespace {

bool NeverJoins(char c) { return c == ',' || c == ';' || c == '(' || c == ')' || c == '[' || c == ']'; }

}  // namespace

void OutputWriter::NewLine(SourceOrigin origin) {
    if (!out_.origins.empty()) out_.text.push_back('\n');
    out_.origins.push_back(std::move(origin));
    lineHasText_ = false;
}

void OutputWriter::AppendToken(const Token& token) {
    if (lineHasText_) {
        bool space = token.spaceBefore;
        // Tokens brought together by replacement may run into another
        // token ("-" then "-1", or "-" and "-" around an empty macro):
        // keep them apart. Tokens that were side by side in the source
        // always read back the same, so this only adds spaces there.
        if (!space && !NeverJoins(token.text[0]) && !NeverJoins(last_.text.back())) {
            const std::string joined = last_.text + token.text;
            TokenKind kind;
            space = LexOne(joined, kind) != last_.text.size();
        }
        if (space) out_.text.push_back(' ');
    }
    out_.text += token.text;
    lineHasText_ = true;
    last_.text = token.text;
}

}  // namespace ossiant::d3dx9
