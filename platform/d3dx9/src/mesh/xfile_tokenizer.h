// The tokens of a DirectX .x file, text or binary, one at a time. Binary
// integer and float lists come out as one number token per element, so the
// reader above sees both encodings alike. Separators (commas, semicolons)
// carry no meaning for the reader and are not returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "d3dx9/types.h"

namespace ossiant::d3dx9 {

enum class XToken {
    End,
    Name,      // text: identifier
    String,    // text: quoted string
    Integer,   // number: value
    Float,     // number: value
    Guid,
    OpenBrace,
    CloseBrace,
    Template,  // the "template" keyword
    Other,     // punctuation and keywords found only inside templates
};

class XTokenizer {
public:
    XTokenizer(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Reads the 16-byte header. D3DXERR_INVALIDDATA when it is not a text
    // or binary .x header (compressed files are not read).
    HRESULT ReadHeader();

    // The next token, or D3DXERR_INVALIDDATA for bytes that do not form one.
    HRESULT Next(XToken& token);

    const std::string& text() const { return text_; }
    double value() const { return value_; }

private:
    HRESULT NextText(XToken& token);
    HRESULT NextBinary(XToken& token);
    bool Have(size_t bytes) const { return size_ - position_ >= bytes; }
    uint16_t Word(size_t at) const;
    uint32_t Dword(size_t at) const;

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    bool binary_ = false;
    bool doubles_ = false;
    // What is left of a binary integer or float list.
    uint32_t listLeft_ = 0;
    bool listFloats_ = false;
    std::string text_;
    double value_ = 0.0;
};

}  // namespace ossiant::d3dx9
