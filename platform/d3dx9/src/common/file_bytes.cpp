#include "common/file_bytes.h"

#include <cstdio>
#include <memory>
#include <new>

#include <sys/stat.h>

namespace ossiant::d3dx9 {

HRESULT ReadFileBytes(const char* path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (path == nullptr) return D3DERR_INVALIDCALL;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) return D3DXERR_FILENOTFOUND;
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return D3DXERR_FILENOTFOUND;
    if (static_cast<uint64_t>(info.st_size) > kMaxInputFileBytes) return D3DXERR_INVALIDDATA;
    try {
        bytes.resize(static_cast<size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        bytes.clear();
        return D3DXERR_INVALIDDATA;
    }
    return D3D_OK;
}

}  // namespace ossiant::d3dx9
