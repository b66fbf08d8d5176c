// The tests' own writer of binary .x files: it re-encodes a text .x file
// token by token (numbers grouped into integer and float lists), so that
// every text fixture has a binary twin with the same data.
#pragma once

#include <string>

namespace mesh_test {

// The binary form of `text` with 32-bit (or, when `doubles`, 64-bit)
// floats. Empty when the text is not something this writer understands.
std::string TextXToBinary(const std::string& text, bool doubles = false);

// Reads a whole file (empty when it cannot).
std::string ReadWholeFile(const std::string& path);

// The committed text cube.
std::string CubeTextPath();

}  // namespace mesh_test
