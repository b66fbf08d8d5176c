// The include handler used when the caller gives none but names a folder
// (the ...FromFile functions): #include "x" and <x> open x relative to the
// folder of the file that includes it, the main source's folder being the
// one given. Backslashes in names are read as '/'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d3dx9/shader.h"
#include "d3dx9/status.h"

namespace ossiant::d3dx9 {

class FileInclude final : public ID3DXInclude {
public:
    explicit FileInclude(std::string rootDirectory);
    FileInclude(const FileInclude&) = delete;
    FileInclude& operator=(const FileInclude&) = delete;
    ~FileInclude();

    // D3DXERR_FILENOTFOUND (or the reading failure) when the file cannot
    // be read; E_OUTOFMEMORY when memory runs out.
    HRESULT Open(D3DXINCLUDE_TYPE type, LPCSTR fileName, LPCVOID parentData, LPCVOID* data, UINT* bytes) override;
    // E_INVALIDARG for a pointer this handler did not hand out.
    HRESULT Close(LPCVOID data) override;

    // Files opened and not yet closed.
    size_t openCount() const { return open_.size(); }

private:
    struct OpenFile {
        std::vector<uint8_t> bytes;  // the file's bytes and a terminating 0
        std::string directory;
    };

    std::string root_;
    std::vector<std::unique_ptr<OpenFile>> open_;
};

// The folder part of a path ("" for a bare name, "/" for one at the root).
std::string DirectoryOf(const std::string& path);

}  // namespace ossiant::d3dx9
