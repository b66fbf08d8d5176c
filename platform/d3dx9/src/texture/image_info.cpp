// D3DXGetImageInfoFromFile*: the file's header, read without decoding
// the pixels (but checked to hold them).
#include <vector>

#include "common/file_bytes.h"
#include "d3dx9/status.h"
#include "d3dx9/texture.h"
#include "image/image_file.h"
#include "texture/api_guard.h"

using namespace ossiant::d3dx9;

// Both entry points check their pointers before parsing and return ReadImageFileInfo's result
// unchanged. This one parses the caller's bytes in place.
D3DXAPI HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo) {
    return Guarded([&] {
        if (pSrcData == nullptr || pSrcInfo == nullptr) return D3DERR_INVALIDCALL;
        return ReadImageFileInfo(pSrcData, SrcDataSize, *pSrcInfo);
    });
}

// The whole file is read into memory first, and a read failure's HRESULT is returned before any
// parsing.
D3DXAPI HRESULT D3DXGetImageInfoFromFileA(LPCSTR pSrcFile, D3DXIMAGE_INFO* pSrcInfo) {
    return Guarded([&] {
        if (pSrcFile == nullptr || pSrcInfo == nullptr) return D3DERR_INVALIDCALL;
        std::vector<uint8_t> bytes;
        if (HRESULT hr = ReadFileBytes(pSrcFile, bytes); FAILED(hr)) return hr;
        return ReadImageFileInfo(bytes.data(), bytes.size(), *pSrcInfo);
    });
}
