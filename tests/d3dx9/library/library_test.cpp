// The D3DX library as a module sees it: loaded with dlopen, every function
// its headers declare resolves, and nothing but D3DX functions is exported.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "d3dx9/d3dx9.h"

namespace {

// Names declared with D3DXAPI in the public headers.
std::set<std::string> DeclaredFunctions() {
    std::set<std::string> names;
    const std::regex declaration(R"(D3DXAPI\s+[^;(]*?\b(D3DX\w+)\s*\()");
    for (const auto& entry : std::filesystem::directory_iterator(OSSIANT_D3DX9_HEADERS)) {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

// The library's dynamic symbols that are defined (not imports).
std::set<std::string> ExportedSymbols(void* library) {
    std::set<std::string> names;
    link_map* map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return names;
    const ElfW(Sym)* symbols = nullptr;
    const char* strings = nullptr;
    size_t count = 0;
    for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_SYMTAB) symbols = reinterpret_cast<const ElfW(Sym)*>(d->d_un.d_ptr);
        if (d->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(d->d_un.d_ptr);
        if (d->d_tag == DT_HASH) count = reinterpret_cast<const uint32_t*>(d->d_un.d_ptr)[1];
    }
    if (symbols == nullptr || strings == nullptr) return names;
    // Without a SysV hash table the symbol table ends where the string
    // table starts (the linker lays them out that way).
    if (count == 0) count = static_cast<size_t>(reinterpret_cast<const char*>(strings) -
                                                reinterpret_cast<const char*>(symbols)) / sizeof(ElfW(Sym));
    for (size_t i = 1; i < count; ++i)
        if (symbols[i].st_shndx != SHN_UNDEF && ELF64_ST_BIND(symbols[i].st_info) != STB_LOCAL)
            names.insert(strings + symbols[i].st_name);
    return names;
}

TEST(Library, EveryDeclaredFunctionResolves) {
    void* library = dlopen(OSSIANT_D3DX9_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const std::set<std::string> declared = DeclaredFunctions();
    ASSERT_GT(declared.size(), 50u) << "the header scan found too little to be right";
    for (const std::string& name : declared) EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;

    // And the functions work through the loaded library.
    using Multiply = D3DXMATRIX* (*)(D3DXMATRIX*, const D3DXMATRIX*, const D3DXMATRIX*);
    auto multiply = reinterpret_cast<Multiply>(dlsym(library, "D3DXMatrixMultiply"));
    ASSERT_NE(multiply, nullptr);
    const D3DXMATRIX scale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
    const D3DXMATRIX move(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1);
    D3DXMATRIX product;
    ASSERT_EQ(multiply(&product, &scale, &move), &product);
    EXPECT_EQ(product._11, 2.0f);
    EXPECT_EQ(product._41, 3.0f);
    dlclose(library);
}

TEST(Library, ExportsNothingButD3DXFunctions) {
    void* library = dlopen(OSSIANT_D3DX9_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const std::set<std::string> exported = ExportedSymbols(library);
    ASSERT_FALSE(exported.empty());
    for (const std::string& name : exported) EXPECT_EQ(name.rfind("D3DX", 0), 0u) << name;
    dlclose(library);
}

}  // namespace
