/*
 * Evaluates the tokens of a #if condition to true or false with a recursive descent parser.
 * Conditional handles ?:, Binary climbs operator precedence, and Unary handles prefix operators,
 * parentheses and single tokens. Each value is a 64-bit pattern with a signedness flag, and a
 * mixed pair of operands becomes unsigned. A live flag records whether a subexpression's value can
 * matter, so a division by zero in a skipped arm of &&, || or ?: yields 0 instead of failing. Any
 * identifier left in the tokens counts as 0.
 */
#include "preprocessor/if_expression.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace ossiant::d3dx9 {

namespace {

// Values are kept as 64-bit patterns; arithmetic is done unsigned so that
// overflow wraps instead of being undefined.
struct Value {
    uint64_t bits = 0;
    bool isUnsigned = false;

    // The bits are read as two's complement, so all ones reads as -1.
    int64_t Signed() const { return static_cast<int64_t>(bits); }
    bool Nonzero() const { return bits != 0; }
};

Value Make(uint64_t bits, bool isUnsigned) { return Value{bits, isUnsigned}; }
// Comparisons and logical operators give a signed 0 or 1.
Value Bool(bool b) { return Value{b ? 1u : 0u, false}; }

class Parser {
public:
    explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

    // Run fails on an empty list, on a parse error, or on leftover tokens; for "1 2" it parses 1,
    // then stops at "2" and reports "unexpected '2'".
    bool Run(bool& value, std::string& error) {
        Value v;
        if (tokens_.empty()) {
            error = "invalid #if expression: no expression";
            return false;
        }
        if (!Conditional(v, true)) {
            error = error_;
            return false;
        }
        if (pos_ < tokens_.size()) {
            error = "invalid #if expression: unexpected '" + tokens_[pos_].text + "'";
            return false;
        }
        value = v.Nonzero();
        return true;
    }

private:
    static constexpr int kMaxNesting = 256;

    // Only the first message is kept, so failures returned while the recursion unwinds do not
    // overwrite the real cause.
    bool Fail(const std::string& text) {
        if (error_.empty()) error_ = text;
        return false;
    }
    bool Peek(const char* punct) const { return pos_ < tokens_.size() && tokens_[pos_].IsPunct(punct); }
    bool Accept(const char* punct) {
        if (!Peek(punct)) return false;
        ++pos_;
        return true;
    }

    // Guards recursion: parentheses and unary operators nest.
    struct Nest {
        // Because the decrement is in the destructor, the depth drops on every return path,
        // including failures.
        explicit Nest(Parser& p) : parser(p) { ++parser.nesting_; }
        ~Nest() { --parser.nesting_; }
        Parser& parser;
    };

    // When live is false, the value is discarded, but the operands are still fully parsed so
    // syntax errors in skipped parts are reported.
    bool Conditional(Value& v, bool live) {
        Nest nest(*this);
        if (nesting_ > kMaxNesting) return Fail("#if expression nested too deeply");
        if (!Binary(v, 0, live)) return false;
        if (!Accept("?")) return true;
        Value a;
        Value b;
        // Both arms are parsed, but only the chosen arm is live; "0 ? 1/0 : 2" evaluates 1/0 as 0
        // without error and gives 2.
        if (!Conditional(a, live && v.Nonzero())) return false;
        if (!Accept(":")) return Fail("invalid #if expression: missing ':'");
        if (!Conditional(b, live && !v.Nonzero())) return false;
        // The result is unsigned when either arm is unsigned, so "1 ? -1 : 0u" gives all ones
        // marked unsigned.
        const bool isUnsigned = a.isUnsigned || b.isUnsigned;
        v = v.Nonzero() ? a : b;
        v.isUnsigned = isUnsigned;
        return true;
    }

    // Binary operators by precedence, loosest first.
    static int Precedence(const Token& t) {
        // -1 ends Binary's loop at any token that is not a binary operator, such as ')', ':' or
        // '?'.
        if (t.kind != TokenKind::Punct) return -1;
        const std::string& s = t.text;
        if (s == "||") return 1;
        if (s == "&&") return 2;
        if (s == "|") return 3;
        if (s == "^") return 4;
        if (s == "&") return 5;
        if (s == "==" || s == "!=") return 6;
        if (s == "<" || s == ">" || s == "<=" || s == ">=") return 7;
        if (s == "<<" || s == ">>") return 8;
        if (s == "+" || s == "-") return 9;
        if (s == "*" || s == "/" || s == "%") return 10;
        return -1;
    }

    // The right operand is parsed with minPrecedence set to precedence + 1, so operators of one
    // level group to the left: "8 - 3 - 2" becomes (8-3)-2, which is 3.
    bool Binary(Value& left, int minPrecedence, bool live) {
        if (!Unary(left, live)) return false;
        for (;;) {
            if (pos_ >= tokens_.size()) return true;
            const int precedence = Precedence(tokens_[pos_]);
            if (precedence < 0 || precedence < minPrecedence) return true;
            const std::string op = tokens_[pos_].text;
            ++pos_;
            bool rightLive = live;
            // Short-circuiting works through liveness, not by skipping tokens: "0 && 1/0" parses
            // the division as dead and gives 0.
            if (op == "&&") rightLive = live && left.Nonzero();
            if (op == "||") rightLive = live && !left.Nonzero();
            Value right;
            {
                Nest nest(*this);
                if (nesting_ > kMaxNesting) return Fail("#if expression nested too deeply");
                if (!Binary(right, precedence + 1, rightLive)) return false;
            }
            if (!Apply(op, left, right, live)) return false;
        }
    }

    bool Apply(const std::string& op, Value& l, const Value& r, bool live) {
        if (op == "&&") {
            l = Bool(l.Nonzero() && r.Nonzero());
            return true;
        }
        if (op == "||") {
            l = Bool(l.Nonzero() || r.Nonzero());
            return true;
        }
        if (op == "<<" || op == ">>") {
            // The result has the left operand's type; shifts by the width
            // or more (or negative) give 0, or -1 for a negative value
            // shifted right.
            const bool negativeCount = !r.isUnsigned && r.Signed() < 0;
            // A negative signed count reverses the shift direction: for "8 >> -1", amount = 0 -
            // all ones = 1, giving 8 << 1 = 16.
            const uint64_t count = r.bits;
            const bool leftShift = (op == "<<") != negativeCount;
            const uint64_t amount = negativeCount ? 0 - count : count;
            if (leftShift) {
                l.bits = amount >= 64 ? 0 : l.bits << amount;
            } else if (l.isUnsigned || l.Signed() >= 0) {
                l.bits = amount >= 64 ? 0 : l.bits >> amount;
            } else {
                // A negative value shifts arithmetically through its complement: for -8 >> 1,
                // ~(-8) is 7, 7 >> 1 is 3, and ~3 is -4.
                l.bits = amount >= 64 ? ~uint64_t{0} : ~(~l.bits >> amount);
            }
            return true;
        }
        // Shifts have already returned above, so only the remaining operators use the combined
        // signedness; "-1 < 0u" compares all ones with 0 as unsigned and is false.
        const bool isUnsigned = l.isUnsigned || r.isUnsigned;
        uint64_t a = l.bits;
        uint64_t b = r.bits;
        if (op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            bool result;
            if (op == "==") {
                // Equality compares the bit patterns, so signedness does not affect it.
                result = a == b;
            } else if (op == "!=") {
                result = a != b;
            } else {
                const bool less = isUnsigned ? a < b : static_cast<int64_t>(a) < static_cast<int64_t>(b);
                const bool greater = isUnsigned ? a > b : static_cast<int64_t>(a) > static_cast<int64_t>(b);
                if (op == "<") result = less;
                else if (op == ">") result = greater;
                else if (op == "<=") result = !greater;
                else result = !less;
            }
            l = Bool(result);
            return true;
        }
        // +, - and * wrap modulo 2^64, which gives the two's complement result for signed operands
        // too.
        uint64_t result = 0;
        if (op == "|") {
            result = a | b;
        } else if (op == "^") {
            result = a ^ b;
        } else if (op == "&") {
            result = a & b;
        } else if (op == "+") {
            result = a + b;
        } else if (op == "-") {
            result = a - b;
        } else if (op == "*") {
            result = a * b;
        } else if (op == "/" || op == "%") {
            if (b == 0) {
                // A dead division yields 0 so that "1 || 1/0" is accepted.
                if (!live) {
                    l = Make(0, isUnsigned);
                    return true;
                }
                return Fail("division by zero in #if");
            }
            if (isUnsigned) {
                result = op == "/" ? a / b : a % b;
            } else {
                const int64_t sa = static_cast<int64_t>(a);
                const int64_t sb = static_cast<int64_t>(b);
                // INT64_MIN / -1 is undefined in C++, so it is handled here: the quotient is the
                // dividend itself and the remainder is 0.
                if (sa == std::numeric_limits<int64_t>::min() && sb == -1) {
                    result = op == "/" ? a : 0;  // wraps, as the hardware would if it did not trap
                } else {
                    result = static_cast<uint64_t>(op == "/" ? sa / sb : sa % sb);
                }
            }
        }
        l = Make(result, isUnsigned);
        return true;
    }

    bool Unary(Value& v, bool live) {
        // An operator with nothing after it, as in "1 +", fails here.
        if (pos_ >= tokens_.size()) return Fail("invalid #if expression: missing operand");
        const Token& t = tokens_[pos_];
        // Unary + leaves the value and its flag unchanged, - and ~ keep the flag, and ! gives a
        // signed 0 or 1.
        if (t.kind == TokenKind::Punct && (t.text == "+" || t.text == "-" || t.text == "~" || t.text == "!")) {
            ++pos_;
            Nest nest(*this);
            if (nesting_ > kMaxNesting) return Fail("#if expression nested too deeply");
            if (!Unary(v, live)) return false;
            // "-1u" gives all ones and stays unsigned.
            if (t.text == "-") v.bits = 0 - v.bits;
            else if (t.text == "~") v.bits = ~v.bits;
            else if (t.text == "!") v = Bool(!v.Nonzero());
            return true;
        }
        // The contents of the parentheses restart at Conditional, so ?: is allowed inside, and
        // Conditional's own guard counts the depth.
        if (t.IsPunct("(")) {
            ++pos_;
            if (!Conditional(v, live)) return false;
            if (!Accept(")")) return Fail("invalid #if expression: missing ')'");
            return true;
        }
        // The token is consumed before the switch, and the error below quotes its text.
        ++pos_;
        switch (t.kind) {
            case TokenKind::Number: return Number(t.text, v);
            case TokenKind::CharConst: return Character(t.text, v);
            case TokenKind::Identifier: v = Make(0, false); return true;
            default: return Fail("invalid #if expression: unexpected '" + t.text + "'");
        }
    }

    bool Number(const std::string& text, Value& v) {
        size_t i = 0;
        unsigned base = 10;
        // "0x1F" is read in base 16 from index 2. "017" is read in base 8 from index 0, since a
        // leading 0 is a valid octal digit. Anything else is decimal.
        if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            base = 16;
            i = 2;
        } else if (text[0] == '0') {
            base = 8;
        }
        const size_t digitsStart = i;
        uint64_t value = 0;
        bool overflow = false;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            unsigned digit;
            if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
            else break;
            // A digit outside the base ends the digit loop; in "019" the '9' then reaches the
            // suffix loop and is rejected as a bad number.
            if (digit >= base) break;
            // The test is made before multiplying; parsing continues, so a bad suffix is reported
            // ahead of the overflow.
            if (value > (std::numeric_limits<uint64_t>::max() - digit) / base) overflow = true;
            value = value * base + digit;
        }
        // "0x" with no digits is rejected here; a decimal or octal number always starts with a
        // digit.
        if (base == 16 && i == digitsStart) return Fail("invalid #if expression: bad number '" + text + "'");
        bool isUnsigned = false;
        int longs = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            // At most one u and two l's, in any order or case, are accepted: "10uLL" and "10lu"
            // pass, but "10uu" fails.
            if ((c == 'u' || c == 'U') && !isUnsigned) isUnsigned = true;
            else if ((c == 'l' || c == 'L') && longs < 2) ++longs;
            else return Fail("invalid #if expression: bad number '" + text + "'");
        }
        if (overflow) return Fail("integer constant too large in #if: '" + text + "'");
        // Too large for intmax_t: it can only be unsigned.
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) isUnsigned = true;
        v = Make(value, isUnsigned);
        return true;
    }

    bool Character(const std::string& text, Value& v) {
        // 'c', with the simple, octal and hex escapes; several characters
        // pack into one int, the first in the highest byte.
        uint64_t value = 0;
        size_t i = 1;
        // Only the characters between the opening and closing quotes are read.
        const size_t end = text.size() - 1;  // the closing quote
        int count = 0;
        while (i < end) {
            uint64_t c = static_cast<unsigned char>(text[i++]);
            // A backslash just before the closing quote is taken literally.
            if (c == '\\' && i < end) {
                const char e = text[i++];
                switch (e) {
                    case 'n': c = '\n'; break;
                    case 't': c = '\t'; break;
                    case 'r': c = '\r'; break;
                    case 'a': c = '\a'; break;
                    case 'b': c = '\b'; break;
                    case 'f': c = '\f'; break;
                    case 'v': c = '\v'; break;
                    case 'x': {
                        c = 0;
                        while (i < end && std::isxdigit(static_cast<unsigned char>(text[i]))) {
                            const char h = text[i++];
                            // h | 0x20 lowercases A to F; after masking, only the last two hex
                            // digits count, so '\x141' gives 0x41.
                            c = (c << 4) | static_cast<uint64_t>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                        }
                        c &= 0xff;
                        break;
                    }
                    default:
                        if (e >= '0' && e <= '7') {
                            c = static_cast<uint64_t>(e - '0');
                            // At most three octal digits are read: '\101' gives 65.
                            for (int k = 0; k < 2 && i < end && text[i] >= '0' && text[i] <= '7'; ++k) {
                                c = (c << 3) | static_cast<uint64_t>(text[i++] - '0');
                            }
                            c &= 0xff;
                        } else {
                            // Other escapes, such as \\, \' and \?, give the character itself.
                            c = static_cast<unsigned char>(e);
                        }
                        break;
                }
            }
            // Each character shifts in one byte: 'ab' gives 0x6162. With more than eight
            // characters, the earliest bytes fall off the top.
            value = (value << 8) | c;
            ++count;
        }
        if (count == 0) return Fail("invalid #if expression: empty character constant");
        // A single character is a (signed) char widened to int.
        if (count == 1 && value >= 0x80) value |= ~uint64_t{0xff};
        else value = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(value))));
        v = Make(value, false);
        return true;
    }

    const std::vector<Token>& tokens_;
    size_t pos_ = 0;
    int nesting_ = 0;
    std::string error_;
};

}  // namespace

bool EvaluateIfExpression(const std::vector<Token>& tokens, bool& value, std::string& error) {
    // A fresh Parser is made for each call, so no position, depth or error carries over; value is
    // written only on success.
    Parser parser(tokens);
    return parser.Run(value, error);
}

}  // namespace ossiant::d3dx9
