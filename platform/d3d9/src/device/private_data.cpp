/*
 * Keeps GUID-keyed entries in a vector searched front to back. Each entry holds either a copy of
 * the caller's bytes or an interface pointer with one reference taken. Set builds the new entry
 * fully before it changes the vector, then swaps it in for an entry under the same GUID or appends
 * it. Free and Clear take entries out of the vector before releasing their interfaces.
 */
#include "device/private_data.h"

#include <cstring>
#include <new>
#include <utility>

namespace ossiant::d3d9 {

namespace {

bool SameGuid(const GUID& a, const GUID& b)
{
    // GUIDs compare byte for byte.
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

}  // namespace

const PrivateDataStore::Entry* PrivateDataStore::Find(REFGUID id) const
{
    for (const Entry& entry : entries_)
        if (SameGuid(entry.id, id))
            return &entry;
    return nullptr;
}

void PrivateDataStore::Drop(Entry& entry)
{
    // The pointer is nulled before Release, so a re-entered call finds no interface to release
    // again.
    IUnknown* object = std::exchange(entry.object, nullptr);
    if (object != nullptr)
        object->Release();
}

HRESULT PrivateDataStore::Set(REFGUID id, const void* data, DWORD size, DWORD flags)
{
    const bool isInterface = (flags & D3DSPD_IUNKNOWN) != 0;
    if (isInterface && (data == nullptr || size != sizeof(IUnknown*)))
        return D3DERR_INVALIDCALL;
    // Null data with size 0 passes and stores an empty entry, which Get reports as size 0.
    if (data == nullptr && size != 0)
        return D3DERR_INVALIDCALL;

    Entry fresh;
    fresh.id = id;
    try {
        if (!isInterface && size != 0) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            fresh.bytes.assign(bytes, bytes + size);
        }
        // Room for the new entry first, so a failure leaves the old one.
        entries_.reserve(entries_.size() + 1);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (isInterface) {
        // The data is the interface pointer itself, as Direct3D takes it.
        fresh.object = static_cast<IUnknown*>(const_cast<void*>(data));
        // The reference is taken only after both allocations succeeded, so an out-of-memory return
        // holds none.
        fresh.object->AddRef();
    }
    // Swap in before releasing the old entry: its Release may re-enter.
    for (Entry& entry : entries_) {
        if (SameGuid(entry.id, id)) {
            std::swap(entry, fresh);
            Drop(fresh);
            return D3D_OK;
        }
    }
    // Cannot reallocate, thanks to the reserve above.
    entries_.push_back(std::move(fresh));
    return D3D_OK;
}

HRESULT PrivateDataStore::Get(REFGUID id, void* data, DWORD* size) const
{
    if (size == nullptr)
        return D3DERR_INVALIDCALL;
    const Entry* entry = Find(id);
    if (entry == nullptr)
        return D3DERR_NOTFOUND;
    const DWORD needed =
        entry->object != nullptr ? DWORD{sizeof(IUnknown*)} : static_cast<DWORD>(entry->bytes.size());
    // Null data asks for the size only.
    if (data == nullptr) {
        *size = needed;
        return D3D_OK;
    }
    if (*size < needed) {
        *size = needed;
        return D3DERR_MOREDATA;
    }
    *size = needed;
    if (entry->object != nullptr) {
        // Each successful Get hands the caller its own reference.
        entry->object->AddRef();
        IUnknown* object = entry->object;
        std::memcpy(data, &object, sizeof(object));
    } else if (needed != 0) {
        std::memcpy(data, entry->bytes.data(), needed);
    }
    return D3D_OK;
}

HRESULT PrivateDataStore::Free(REFGUID id)
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (SameGuid(entries_[i].id, id)) {
            // Moved out and erased before Drop, so Release runs only once the store no longer
            // lists the entry.
            Entry gone = std::move(entries_[i]);
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            Drop(gone);
            return D3D_OK;
        }
    }
    return D3DERR_NOTFOUND;
}

void PrivateDataStore::Clear()
{
    std::vector<Entry> gone = std::move(entries_);
    // Makes the moved-from vector empty for certain before any Release runs.
    entries_.clear();
    for (Entry& entry : gone)
        Drop(entry);
}

}  // namespace ossiant::d3d9
