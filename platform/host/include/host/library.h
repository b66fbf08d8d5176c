// Dynamic libraries. Loaded libraries are never unloaded: the objects they
// create live as long as the program.
#pragma once

#include <string>

namespace host {

using LibraryHandle = void*;

// Loads a shared library by its full path; nullptr on failure.
LibraryHandle LoadLibraryFile(const std::string& path);

// Address of an exported symbol, or nullptr.
void* LibrarySymbol(LibraryHandle library, const char* name);

// The loader's last error text, for diagnostics on standard error.
std::string LastLibraryError();

}  // namespace host
