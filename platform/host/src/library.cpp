#include "host/library.h"

#include <dlfcn.h>

namespace host {

LibraryHandle LoadLibraryFile(const std::string& path) {
    // RTLD_LOCAL: every module keeps its own symbols, as separate DLLs do.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* LibrarySymbol(LibraryHandle library, const char* name) {
    if (!library || !name) return nullptr;
    return dlsym(library, name);
}

std::string LastLibraryError() {
    const char* text = dlerror();
    return text ? std::string(text) : std::string();
}

}  // namespace host
