// The private data every resource carries for its callers
// (SetPrivateData / GetPrivateData / FreePrivateData), keyed by GUID.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d9/interfaces.h"

namespace ossiant::d3d9 {

class PrivateDataStore {
public:
    PrivateDataStore() = default;
    ~PrivateDataStore() { Clear(); }
    PrivateDataStore(const PrivateDataStore&) = delete;
    PrivateDataStore& operator=(const PrivateDataStore&) = delete;

    // Copies `size` bytes, or with D3DSPD_IUNKNOWN keeps `data` as an
    // interface pointer (size must be a pointer's) with a reference on it.
    // Replaces an entry under the same GUID. D3DERR_INVALIDCALL for null
    // data or a wrong interface size, E_OUTOFMEMORY.
    HRESULT Set(REFGUID id, const void* data, DWORD size, DWORD flags);

    // Copies the entry into `data` (an interface comes out as the pointer,
    // AddRef'd). Null `data` or a too-small *size: *size gets the size
    // needed and D3DERR_MOREDATA (D3D_OK for null data). D3DERR_NOTFOUND
    // for an unknown GUID, D3DERR_INVALIDCALL for a null size.
    HRESULT Get(REFGUID id, void* data, DWORD* size) const;

    // D3DERR_NOTFOUND for an unknown GUID.
    HRESULT Free(REFGUID id);

    // Drops every entry, releasing held interfaces.
    void Clear();

private:
    struct Entry {
        GUID id{};
        std::vector<uint8_t> bytes;
        IUnknown* object = nullptr;  // D3DSPD_IUNKNOWN entries only
    };

    const Entry* Find(REFGUID id) const;
    static void Drop(Entry& entry);

    std::vector<Entry> entries_;
};

}  // namespace ossiant::d3d9
