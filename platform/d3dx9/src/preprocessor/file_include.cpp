/*
 * Resolves include names against the including file's folder, reads each file whole into a heap
 * buffer it owns, and hands out that buffer's address. The caller passes the address back as
 * parentData for nested includes and to Close. Open matches parentData against the open buffers to
 * pick the folder a relative name joins to. A file's folder is therefore known only while that
 * file stays open.
 */
#include "preprocessor/file_include.h"

#include <algorithm>
#include <new>

#include "common/file_bytes.h"

namespace ossiant::d3dx9 {

// For example, "a/b/c.fx" gives "a/b", "/c.fx" gives "/", and "c.fx" gives "".
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

FileInclude::FileInclude(std::string rootDirectory) : root_(std::move(rootDirectory)) {
    // The root is normalized here so that the joins in Open and DirectoryOf's search for '/' also
    // work on a root written with backslashes.
    std::replace(root_.begin(), root_.end(), '\\', '/');
}

FileInclude::~FileInclude() = default;

HRESULT FileInclude::Open(D3DXINCLUDE_TYPE, LPCSTR fileName, LPCVOID parentData, LPCVOID* data, UINT* bytes) {
    if (fileName == nullptr || data == nullptr || bytes == nullptr) return E_INVALIDARG;
    try {
        std::string name = fileName;
        std::replace(name.begin(), name.end(), '\\', '/');
        if (name.empty()) return D3DXERR_FILENOTFOUND;
        // Nested includes resolve against the folder of the file holding them.
        std::string directory = root_;
        // A parentData that matches no open buffer, such as the main source, which is not read
        // here, leaves the root as the folder.
        for (const auto& file : open_) {
            if (file->bytes.data() == parentData) {
                directory = file->directory;
                break;
            }
        }
        std::string path = name;
        // A name starting with '/' is used unchanged. Otherwise "inc/a.h" under "shaders" becomes
        // "shaders/inc/a.h", and under "/" it becomes "/inc/a.h" with no doubled slash.
        if (name[0] != '/' && !directory.empty()) {
            path = directory.back() == '/' ? directory + name : directory + "/" + name;
        }
        auto file = std::make_unique<OpenFile>();
        const HRESULT hr = ReadFileBytes(path.c_str(), file->bytes);
        if (FAILED(hr)) return hr;
        const size_t size = file->bytes.size();
        // Keeping size at most UINT32_MAX - 1 lets the size fit the UINT out-parameter with room
        // for the terminator.
        if (size > UINT32_MAX - 1) return D3DXERR_INVALIDDATA;
        // The terminator is added after size is taken, so the reported byte count excludes it.
        file->bytes.push_back(0);
        file->directory = DirectoryOf(path);
        *data = file->bytes.data();
        *bytes = static_cast<UINT>(size);
        open_.push_back(std::move(file));
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT FileInclude::Close(LPCVOID data) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if ((*it)->bytes.data() == data) {
            // Erasing destroys the OpenFile and its buffer, so the pointer is invalid after Close
            // and cannot serve again as parentData.
            open_.erase(it);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

}  // namespace ossiant::d3dx9
