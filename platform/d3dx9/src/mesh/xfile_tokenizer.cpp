/*
 * Splits a DirectX .x file into tokens, reading either the text or the binary encoding after a
 * 16-byte header. ReadHeader must run first: it checks the header, sets binary_ and doubles_, and
 * moves position_ past the header. Next then sends each call to NextText or NextBinary. A name or
 * string leaves its characters in text_ and a number leaves its value in value_, so the caller
 * must read text() or value() before the next call overwrites them. In binary files, listLeft_ and
 * listFloats_ keep a number list's progress between calls, so one list comes out as many number
 * tokens.
 */
#include "mesh/xfile_tokenizer.h"

#include <charconv>
#include <cstring>

#include "d3dx9/status.h"

namespace ossiant::d3dx9 {
namespace {

// Binary token codes.
enum : uint16_t {
    // Token codes as they are written in binary files. NextBinary accepts only these, plus codes
    // 12..18 and 40..52; it rejects any other code.
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
};

// A name must begin with a letter or an underscore, so "_x" and "Mesh" start names but "3d" does
// not.
bool IsNameStart(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// After the first character, digits, '-' and '.' also continue a name, so "Frame-1.a" is read as
// one name.
bool IsNameChar(uint8_t c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Signs and exponent letters are accepted anywhere in the run. from_chars checks the run
// afterwards, so "1-2" is scanned whole and then rejected.
bool IsNumberChar(uint8_t c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// Longest text number read; longer runs are not numbers a writer makes.
constexpr size_t kMaxNumberLength = 64;

}  // namespace

// Little-endian: the bytes 0x0A 0x00 give 10. The caller must first make sure that at + 1 is
// inside the buffer.
uint16_t XTokenizer::Word(size_t at) const {
    return static_cast<uint16_t>(data_[at] | (data_[at + 1] << 8));
}

// Little-endian 32-bit read. All four bytes must already be known to lie inside the buffer.
uint32_t XTokenizer::Dword(size_t at) const {
    return static_cast<uint32_t>(data_[at]) | (static_cast<uint32_t>(data_[at + 1]) << 8) |
           (static_cast<uint32_t>(data_[at + 2]) << 16) | (static_cast<uint32_t>(data_[at + 3]) << 24);
}

HRESULT XTokenizer::ReadHeader() {
    // The header is 4 bytes of magic, 4 version digits, 4 bytes of format and 4 bytes of float
    // size, so anything shorter than 16 bytes is rejected before memcmp reads it.
    if (data_ == nullptr || size_ < 16) return D3DXERR_INVALIDDATA;
    if (std::memcmp(data_, "xof ", 4) != 0) return D3DXERR_INVALIDDATA;
    // Major and minor version: four digits.
    for (int i = 4; i < 8; ++i)
        if (data_[i] < '0' || data_[i] > '9') return D3DXERR_INVALIDDATA;
    if (std::memcmp(data_ + 8, "txt ", 4) == 0) {
        binary_ = false;
    } else if (std::memcmp(data_ + 8, "bin ", 4) == 0) {
        binary_ = true;
    } else {
        return D3DXERR_INVALIDDATA;
    }
    // "0032" gives 4-byte floats and "0064" gives 8-byte doubles. Only NextBinary uses this, for
    // the elements of float lists.
    if (std::memcmp(data_ + 12, "0032", 4) == 0) {
        doubles_ = false;
    } else if (std::memcmp(data_ + 12, "0064", 4) == 0) {
        doubles_ = true;
    } else {
        return D3DXERR_INVALIDDATA;
    }
    // Tokens begin right after the header.
    position_ = 16;
    return D3D_OK;
}

HRESULT XTokenizer::Next(XToken& token) {
    return binary_ ? NextBinary(token) : NextText(token);
}

HRESULT XTokenizer::NextText(XToken& token) {
    for (;;) {
        if (position_ >= size_) {
            token = XToken::End;
            return D3D_OK;
        }
        const uint8_t c = data_[position_];
        // Commas, semicolons and NUL bytes are treated as whitespace, so separators never reach
        // the caller.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';' || c == 0) {
            ++position_;
            continue;
        }
        // A comment runs up to the newline but does not consume it; the next pass of the loop then
        // skips the newline as whitespace.
        if (c == '#' || (c == '/' && position_ + 1 < size_ && data_[position_ + 1] == '/')) {
            while (position_ < size_ && data_[position_] != '\n') ++position_;
            continue;
        }
        if (c == '{' || c == '}') {
            ++position_;
            token = c == '{' ? XToken::OpenBrace : XToken::CloseBrace;
            return D3D_OK;
        }
        if (c == '<') {
            // A GUID: its digits are of no use to the loader.
            const size_t start = position_;
            while (position_ < size_ && data_[position_] != '>') {
                // The scan stops once it has gone more than 64 bytes past the '<' without finding
                // '>', so a GUID that is never closed cannot make the scan run through the whole
                // file.
                if (position_ - start > 64) return D3DXERR_INVALIDDATA;
                ++position_;
            }
            if (position_ >= size_) return D3DXERR_INVALIDDATA;
            ++position_;
            token = XToken::Guid;
            return D3D_OK;
        }
        if (c == '"') {
            // There are no escapes: the string ends at the next quote, and text_ holds what lies
            // between the quotes. A file that ends before the closing quote is rejected.
            const size_t start = ++position_;
            while (position_ < size_ && data_[position_] != '"') ++position_;
            if (position_ >= size_) return D3DXERR_INVALIDDATA;
            text_.assign(reinterpret_cast<const char*>(data_ + start), position_ - start);
            ++position_;
            token = XToken::String;
            return D3D_OK;
        }
        if (IsNameStart(c)) {
            const size_t start = position_;
            while (position_ < size_ && IsNameChar(data_[position_])) ++position_;
            text_.assign(reinterpret_cast<const char*>(data_ + start), position_ - start);
            // "template" is the only name that becomes a token of its own kind.
            token = text_ == "template" ? XToken::Template : XToken::Name;
            return D3D_OK;
        }
        const bool digitNext = position_ + 1 < size_ && data_[position_ + 1] >= '0' && data_[position_ + 1] <= '9';
        // A number starts with a digit, or with a sign or '.' followed by a digit, or with a sign
        // followed by '.'. So ".5", "-.5" and "+3" are numbers. A lone '.' falls through to
        // punctuation, and a lone '-' is rejected.
        if ((c >= '0' && c <= '9') || ((c == '-' || c == '+' || c == '.') && digitNext) ||
            ((c == '-' || c == '+') && position_ + 1 < size_ && data_[position_ + 1] == '.')) {
            const size_t start = position_;
            while (position_ < size_ && IsNumberChar(data_[position_])) {
                // A run of 64 number characters is accepted, but a 65th makes the whole token
                // invalid; the run is never cut short.
                if (position_ - start >= kMaxNumberLength) return D3DXERR_INVALIDDATA;
                ++position_;
            }
            const char* first = reinterpret_cast<const char*>(data_ + start);
            const char* last = reinterpret_cast<const char*>(data_ + position_);
            // from_chars does not accept a leading '+', so it is skipped here; a leading '-' is
            // left in place.
            if (*first == '+') ++first;
            // A run with no '.', 'e' or 'E' is an integer: "12" gives Integer 12.0, while "1e3"
            // gives Float 1000.
            const bool integral = std::memchr(first, '.', last - first) == nullptr &&
                                  std::memchr(first, 'e', last - first) == nullptr &&
                                  std::memchr(first, 'E', last - first) == nullptr;
            if (integral) {
                long long number = 0;
                const auto result = std::from_chars(first, last, number);
                // A value too large for long long, or characters left over such as in "3-", makes
                // the token invalid.
                if (result.ec != std::errc() || result.ptr != last) return D3DXERR_INVALIDDATA;
                // Integers are stored as double, which is exact up to 2^53.
                value_ = static_cast<double>(number);
                token = XToken::Integer;
            } else {
                double number = 0.0;
                const auto result = std::from_chars(first, last, number);
                if (result.ec != std::errc() || result.ptr != last) return D3DXERR_INVALIDDATA;
                value_ = number;
                token = XToken::Float;
            }
            return D3D_OK;
        }
        // These characters appear only inside templates. They are returned as Other, with no
        // payload.
        if (c == '[' || c == ']' || c == '(' || c == ')' || c == '.' || c == '>') {
            ++position_;
            token = XToken::Other;
            return D3D_OK;
        }
        return D3DXERR_INVALIDDATA;
    }
}

HRESULT XTokenizer::NextBinary(XToken& token) {
    // While a list is in progress, each call returns its next element without reading a token
    // code. No bounds check is needed here, because the whole list was checked against the buffer
    // when its count was read.
    if (listLeft_ > 0) {
        --listLeft_;
        if (listFloats_) {
            if (doubles_) {
                double number;
                std::memcpy(&number, data_ + position_, 8);
                value_ = number;
                position_ += 8;
            } else {
                float number;
                std::memcpy(&number, data_ + position_, 4);
                value_ = number;
                position_ += 4;
            }
            token = XToken::Float;
        } else {
            // Elements of an integer list are read as unsigned 32-bit values.
            value_ = Dword(position_);
            position_ += 4;
            token = XToken::Integer;
        }
        return D3D_OK;
    }
    for (;;) {
        // The stream ends only when position_ is exactly at the end. A single stray byte fails the
        // Have(2) check on the next line.
        if (position_ == size_) {
            token = XToken::End;
            return D3D_OK;
        }
        if (!Have(2)) return D3DXERR_INVALIDDATA;
        const uint16_t code = Word(position_);
        position_ += 2;
        switch (code) {
            case kName:
            case kString: {
                if (!Have(4)) return D3DXERR_INVALIDDATA;
                const uint32_t length = Dword(position_);
                position_ += 4;
                // The length comes from the file and is checked against the bytes that remain, so
                // a huge length is rejected rather than read past the buffer.
                if (!Have(length)) return D3DXERR_INVALIDDATA;
                text_.assign(reinterpret_cast<const char*>(data_ + position_), length);
                position_ += length;
                if (code == kName) {
                    token = XToken::Name;
                    return D3D_OK;
                }
                // A string ends with its separator token, written as a DWORD:
                // the upper half, when present, is zero (no token is 0).
                if (!Have(2)) return D3DXERR_INVALIDDATA;
                const uint16_t terminator = Word(position_);
                if (terminator != kSemicolon && terminator != kComma) return D3DXERR_INVALIDDATA;
                position_ += 2;
                // The zero upper half is optional. If it is missing or not zero, those bytes are
                // left to be read as the next token code.
                if (Have(2) && Word(position_) == 0) position_ += 2;
                token = XToken::String;
                return D3D_OK;
            }
            case kInteger:
                if (!Have(4)) return D3DXERR_INVALIDDATA;
                value_ = Dword(position_);
                position_ += 4;
                token = XToken::Integer;
                return D3D_OK;
            case kGuid:
                if (!Have(16)) return D3DXERR_INVALIDDATA;
                position_ += 16;
                token = XToken::Guid;
                return D3D_OK;
            case kIntegerList:
            case kFloatList: {
                if (!Have(4)) return D3DXERR_INVALIDDATA;
                const uint32_t count = Dword(position_);
                position_ += 4;
                // Float lists take 8 bytes per element only when the header said "0064"; integer
                // lists always take 4.
                const uint64_t elementSize = (code == kFloatList && doubles_) ? 8 : 4;
                // The product is computed in 64 bits, so even a count of 2^32-1 times 8 cannot
                // wrap. For example, 3 floats with 4-byte elements need 12 bytes to remain.
                if (static_cast<uint64_t>(count) * elementSize > size_ - position_) return D3DXERR_INVALIDDATA;
                // An empty list produces no token, and the loop goes on to read the next code.
                if (count == 0) continue;
                listLeft_ = count;
                listFloats_ = code == kFloatList;
                // The recursion goes one level deep: listLeft_ is now above zero, so the call
                // returns the list's first element.
                return NextBinary(token);
            }
            case kOpenBrace:
                token = XToken::OpenBrace;
                return D3D_OK;
            case kCloseBrace:
                token = XToken::CloseBrace;
                return D3D_OK;
            case kComma:
            case kSemicolon:
                // Separator tokens are skipped, matching the text scanner.
                continue;
            case kTemplate:
                token = XToken::Template;
                return D3D_OK;
            default:
                // Punctuation (12..18) and the type keywords of templates.
                if ((code >= 12 && code <= 18) || (code >= 40 && code <= 52)) {
                    token = XToken::Other;
                    return D3D_OK;
                }
                return D3DXERR_INVALIDDATA;
        }
    }
}

}  // namespace ossiant::d3dx9
