// The library's ID3DXBuffer: a reference-counted block of bytes.
#pragma once

#include <string_view>

#include "d3dx9/buffer.h"

namespace ossiant::d3dx9 {

// A zeroed buffer of `size` bytes with one reference, or null when memory
// runs out.
ID3DXBuffer* MakeBuffer(size_t size);

// A buffer holding `text` and a terminating zero byte (counted in its size).
ID3DXBuffer* MakeTextBuffer(std::string_view text);

// Hands `buffer` to an optional out pointer: stored when `out` is given,
// released otherwise. Null `buffer` stores null.
void HandOver(ID3DXBuffer* buffer, ID3DXBuffer** out);

}  // namespace ossiant::d3dx9
